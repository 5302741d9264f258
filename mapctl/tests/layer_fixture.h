// A map control with the polygon layer "parcels": three records (ids 1, 2,
// 3) on the national grid with an int, a double, a text, a wide-text and a
// binary column, keyed by their text in the unique index.
#pragma once

#include <string>

#include "core/record_schema.h"
#include "mapctl/map_control.h"

namespace velmo::testing {

inline constexpr const char* kParcelColumns = "N int,X double,T string(20),W wstring(20),B bin";

// A square of `side` metres with its south-west corner at (east, north).
inline polygon grid_square(double east, double north, double side) {
  polygon p;
  p.add_contour(vertex_list{{{east, north}, {east + side, north}, {east + side, north + side},
                             {east, north + side}}},
                0);
  return p;
}

inline map_layer* add_parcels(map_control& ctl) {
  ctl.create_recordset("parcel_def", kParcelColumns);
  map_layer* layer = ctl.add_layer("parcels", geometry_kind::polygon, "parcel_def");
  recordset& rs = *layer->recordset();
  rs.set_index_field(0, "T");
  for (int32_t id = 1; id <= 3; ++id) {
    rs.add_geometry(grid_square(1650000.0 + 100.0 * id, 4810000.0, 10.0 * id), id);
    record& r = *rs.current_record();
    r.set_long_at(0, 10 * id);
    r.set_double_at(1, 0.5 * id);
    r.set_text_at(2, "p" + std::to_string(id));
    r.set_wtext_at(3, u"w\u00E8" + std::u16string(1, char16_t(u'0' + id)));
    const uint8_t bytes[2] = {uint8_t(id), 0xFF};
    r.set_bin_at(4, bytes, 2);
    rs.update_current_indexes();
  }
  rs.set_modified(false);
  return layer;
}

}  // namespace velmo::testing
