// tolmview-settings: sets values of the main program's user settings
// (section USER of software\velmo\TolmviewV2) as the program itself saves
// them, only what is named changing:
//
//   tolmview-settings port=8123 server=127.0.0.1 proxy=
//
// Names and values are UTF-8 on the command line, Windows-1252 in the
// store. Exit code 0, 1 when the registry could not be written, 2 for a bad
// argument.
#include <iostream>
#include <string>

#include "client/user_settings.h"
#include "core/settings_store.h"
#include "platform/base/codepage.h"

int main(int argc, char** argv) {
  using namespace velmo;
  if (argc < 2) {
    std::cerr << "usage: tolmview-settings NAME=VALUE...\n";
    return 2;
  }
  settings_store now;
  load_user_settings(now);
  const settings_store at_load = now;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('=');
    if (eq == 0 || eq == std::string::npos) {
      std::cerr << "tolmview-settings: " << arg << " is not NAME=VALUE\n";
      return 2;
    }
    now.set(platform::utf8_to_cp1252(arg.substr(0, eq)),
            platform::utf8_to_cp1252(arg.substr(eq + 1)), kUserSection);
  }
  if (!save_user_settings(now, at_load)) {
    std::cerr << "tolmview-settings: the settings could not be written\n";
    return 1;
  }
  return 0;
}
