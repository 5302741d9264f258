// Binary layer files (core/layer_file.h). Input: a byte choosing the target
// recordset (its low three bits the geometry kind 0-4, bit 3 a column
// schema), then the file; what loads is saved again.
#include <cstdint>
#include <string>

#include "core/layer_file.h"
#include "core/recordset.h"
#include "fuzz/fuzz_input.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input in(data, size);
  const uint8_t choice = in.u8();
  const auto kind = geometry_kind((choice & 7) % 5);
  const std::string_view file = in.rest();
  recordset rs(kind, "l",
               (choice & 8) ? "N int,X double,T string(20),W wstring(20),B bin,C char" : "");
  if (layer_file_load_bytes(rs, reinterpret_cast<const uint8_t*>(file.data()), file.size()))
    velmo_fuzz::touch(layer_file_bytes(rs));
  return 0;
}
