// The hello and open answers as a session reads them: the input is a list
// of answers, each led by its u16 length; every exchange of open() and
// close() takes the next one, and once they are spent an exchange fails.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/base/env.h"
#include "platform/base/temp_dir.h"
#include "server/server_session.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // No registry file: the settings and keys take their defaults.
  static platform::temp_dir scratch("velmo-fuzz");
  static const bool env = platform::env_set("VELMO_REGISTRY", scratch.file("registry"));
  (void)env;
  velmo_fuzz::fuzz_input in(data, size);
  server_session s;
  s.address = "127.0.0.1";
  s.port = 9;
  s.exchange = [&in](std::string_view, std::string& answer) {
    if (in.left() == 0) return false;
    answer.assign(in.long_piece());
    return true;
  };
  s.open();
  s.close();
  velmo_fuzz::touch(s.hello_text);
  return 0;
}
