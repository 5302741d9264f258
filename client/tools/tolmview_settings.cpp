// tolmview-settings: sets values of the main program's user settings
// (section USER of software\velmo\TolmviewV2) as the program itself saves
// them, only what is named changing:
//
//   tolmview-settings port=8123 server=127.0.0.1 proxy=
//
// Only the names below are taken (any case), each value checked for its
// kind: a mistyped name or value would be stored and silently ignored by
// the program. Names and values are UTF-8 on the command line, Windows-1252
// in the store. Exit code 0, 1 when the registry could not be written, 2
// for a bad argument (nothing is written then).
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "client/user_settings.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "platform/base/codepage.h"

namespace {

enum class kind { host, port, text, record };

struct setting {
  const char* name;
  kind what;
  const char* meaning;
};

// The USER values the program reads that a person may want to set by hand.
constexpr setting kSettings[] = {
    {"server", kind::host, "the GIS server's address (default 127.0.0.1)"},
    {"port", kind::port, "its port, 1 to 65535 (default 8080)"},
    {"proxy", kind::text, "its resource path, empty for the root path"},
    {"conn", kind::text, "the application the login dialog shows (default tolmviewv2)"},
    {"SERVER_RASTER", kind::record,
     "the raster connection, ADDRESS;LABEL;PATH;PORT (default: the main server's)"},
    {"PROV_RIF", kind::text, "the reference province"},
};

constexpr const char* kUsage =
    "usage: tolmview-settings NAME=VALUE...\n"
    "Sets the main program's user settings (software\\velmo\\TolmviewV2, USER);\n"
    "what is not named stays as it is. NAME is one of:\n";

void usage(std::ostream& out) {
  out << kUsage;
  for (const setting& s : kSettings)
    out << "  " << s.name << std::string(15 - std::strlen(s.name), ' ') << s.meaning << "\n";
}

const setting* find_setting(const std::string& name) {
  for (const setting& s : kSettings)
    if (velmo::compare_nocase(name, s.name) == 0) return &s;
  return nullptr;
}

bool is_port(const std::string& v) {
  if (v.empty() || v.size() > 5 || v.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int n = std::stoi(v);
  return n >= 1 && n <= 65535;
}

// Why the value does not fit, or "".
std::string refusal(const setting& s, const std::string& v) {
  // The program joins these into one record text at ";".
  if (s.what != kind::record && v.find(';') != std::string::npos) return "holds a \";\"";
  if (v.find_first_of("\r\n") != std::string::npos) return "holds a line break";
  switch (s.what) {
    case kind::host:
      if (v.empty() || v.find_first_of(" /:") != std::string::npos) return "is no address";
      break;
    case kind::port:
      if (!is_port(v)) return "is no port (1 to 65535)";
      break;
    case kind::record: {
      const std::vector<std::string> parts = velmo::split(v, ";");
      if (!v.empty() && (parts.size() != 4 || !is_port(parts[3])))
        return "is not ADDRESS;LABEL;PATH;PORT";
      break;
    }
    case kind::text:
      break;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmo;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    usage(std::cout);
    return 0;
  }
  if (argc < 2) {
    usage(std::cerr);
    return 2;
  }
  settings_store now;
  load_user_settings(now);
  const settings_store at_load = now;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('=');
    if (eq == 0 || eq == std::string::npos) {
      std::cerr << "tolmview-settings: " << arg << " is not NAME=VALUE\n\n";
      usage(std::cerr);
      return 2;
    }
    const std::string name = arg.substr(0, eq), value = arg.substr(eq + 1);
    const setting* s = find_setting(name);
    if (s == nullptr) {
      std::cerr << "tolmview-settings: unknown name " << name << "\n\n";
      usage(std::cerr);
      return 2;
    }
    const std::string why = refusal(*s, value);
    if (!why.empty()) {
      std::cerr << "tolmview-settings: " << s->name << "=" << value << ": the value " << why
                << "\n";
      return 2;
    }
    now.set(s->name, platform::utf8_to_cp1252(value), kUserSection);
  }
  if (!save_user_settings(now, at_load)) {
    std::cerr << "tolmview-settings: the settings could not be written\n";
    return 1;
  }
  return 0;
}
