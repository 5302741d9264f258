// The municipality's work files as the upload reads them, and the
// download's record of the parcels (plugins/common/work_file_layouts.h,
// plugins/common/parcel_digests.h). Input: a byte choosing the layout,
// then the file; what loads is written again.
#include <cstdint>
#include <iterator>
#include <string>

#include "core/layer_file.h"
#include "core/recordset.h"
#include "fuzz/fuzz_input.h"
#include "plugins/common/parcel_digests.h"
#include "plugins/common/work_file_layouts.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input in(data, size);
  const size_t files = std::size(kCaricaWorkFiles);
  const size_t choice = in.u8() % (files + 2);
  geometry_kind kind = geometry_kind::none;
  std::string_view columns = kCaricaWorkColumns;
  if (choice < files) {
    kind = kCaricaWorkFiles[choice].kind;
    columns = kCaricaWorkFiles[choice].columns;
  } else if (choice == files + 1) {
    columns = kDigestColumns;
  }
  const std::string_view file = in.rest();
  recordset rs(kind, "f", columns);
  if (layer_file_load_bytes(rs, reinterpret_cast<const uint8_t*>(file.data()), file.size()))
    velmo_fuzz::touch(layer_file_bytes(rs));
  return 0;
}
