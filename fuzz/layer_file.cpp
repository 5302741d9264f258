// Binary layer files. Input: a byte choosing the target layer (its low
// three bits the geometry kind 0-4, bit 3 a column schema), then the file;
// what loads is saved again.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "mapctl/layer_file.h"
#include "mapctl/map_control.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input in(data, size);
  const uint8_t choice = in.u8();
  const auto kind = geometry_kind((choice & 7) % 5);
  const std::string_view file = in.rest();
  map_control ctl;
  ctl.create_recordset("defs", "N int,X double,T string(20),W wstring(20),B bin,C char");
  map_layer* layer = ctl.add_layer("l", kind, (choice & 8) ? "defs" : "");
  if (layer_load_bytes(*layer, reinterpret_cast<const uint8_t*>(file.data()), file.size()))
    velmo_fuzz::touch(layer_file_bytes(*layer));
  return 0;
}
