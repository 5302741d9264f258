// Command catalogues of the repository. Input: the whole text of one
// "client.<application>.config" file; every record read is looked at, and
// every index a record holds must name a record of the catalogue.
#include <cstdint>
#include <sstream>
#include <string>

#include "console/repository/command_catalogue.h"
#include "fuzz/fuzz_input.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  command_catalogue c;
  read_command_catalogue(in, c);
  for (const catalogue_group& g : c.groups) {
    velmo_fuzz::touch(g.name);
    velmo_fuzz::touch(g.description);
    for (uint32_t i : g.commands)
      if (i >= c.commands.size()) __builtin_trap();
  }
  for (const catalogue_client& k : c.clients) {
    velmo_fuzz::touch(k.name);
    velmo_fuzz::touch(k.description);
    velmo_fuzz::touch(k.file);
  }
  for (const catalogue_command& m : c.commands) {
    velmo_fuzz::touch(m.name);
    velmo_fuzz::touch(m.description);
    velmo_fuzz::touch(m.function);
    if (m.group < 0 || (m.group > 0 && size_t(m.group) >= c.groups.size())) __builtin_trap();
    if (m.client < 0 || (m.client > 0 && size_t(m.client) >= c.clients.size())) __builtin_trap();
    for (const std::string& s : m.steps) velmo_fuzz::touch(s);
    for (const catalogue_requirement& r : m.requirements) {
      velmo_fuzz::touch(r.type);
      velmo_fuzz::touch(r.description);
    }
  }
  return 0;
}
