// Repository server lists. Input: the whole text of one "*.config" file;
// every server read is looked at field by field.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "console/repository/server_repository.h"
#include "fuzz/fuzz_input.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<server_config> servers;
  read_server_list(in, "fuzz.config", servers);
  for (const server_config& s : servers) {
    velmo_fuzz::touch(s.name);
    velmo_fuzz::touch(s.address);
    velmo_fuzz::touch(s.resource);
    velmo_fuzz::touch(s.default_user_name);
    for (const auto& [k, v] : s.connection_auth) {
      velmo_fuzz::touch(k);
      velmo_fuzz::touch(v);
    }
    for (const std::string& a : s.applications) velmo_fuzz::touch(a);
  }
  return 0;
}
