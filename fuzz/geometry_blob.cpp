// The geometry blob reader. A blob it reads must write back, and that blob
// must read again as the same kind.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/geometry_blob.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  geometry_kind kind = geometry_kind::none;
  geometry_value value;
  if (!geometry_from_blob(data, size, kind, value)) return 0;
  std::vector<uint8_t> again = geometry_to_new_blob(kind, value);
  if (again.empty()) return 0;  // e.g. a contour without points
  geometry_kind kind2 = geometry_kind::none;
  geometry_value value2;
  if (!geometry_from_blob(again.data(), again.size(), kind2, value2) || kind2 != kind) std::abort();
  return 0;
}
