// Filters compiled and evaluated. Input: the filter text; it is evaluated
// over a parcel record with and without its geometry, and over a record of
// another schema.
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/record.h"
#include "core/record_filter.h"
#include "core/record_schema.h"

using namespace velmo;

namespace {

polygon parcel() {
  polygon p;
  vertex_list ring;
  ring.points = {{1520000, 4810000}, {1520100, 4810000}, {1520100, 4810080},
                 {1520000, 4810080}, {1520000, 4810000}};
  polygon_add_contour(p, ring, 0);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static record_schema parcels("FOGLIO LONG,NUMERO STRING(10),SUB CHAR,AREA DOUBLE,NOTE WSTRING");
  static record_schema other("TIPO_ISOLA STRING(3),ANNO LONG");
  static const geometry_value shape = parcel();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto filter = record_filter::compile(text);
  record r(&parcels);
  r.set_long_at(0, 12);
  r.set_text_at(1, "345");
  r.set_long_at(2, 'A');
  r.set_double_at(3, 8000.5);
  r.set_wtext_at(4, u"vigneto");
  filter->rejects(r, &shape, geometry_kind::polygon);
  filter->rejects(r, nullptr, geometry_kind::polygon);
  record empty(&parcels);
  filter->rejects(empty, nullptr, geometry_kind::none);
  record o(&other);
  o.set_text_at(0, "dis");
  filter->rejects(o, &shape, geometry_kind::line);
  return 0;
}
