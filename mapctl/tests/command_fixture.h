// Layers for the layer-command tests: polygon, point and multipoint layers
// filled from given geometries (ids 1, 2, ... in order), each record with
// N = 10 * id and T = "p" + id (T keyed in the unique index, N in the
// duplicate one); rectangles on the national grid.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "core/geometry_measures.h"
#include "mapctl/layer_walk.h"
#include "mapctl/map_control.h"

namespace velmo::testing {

inline constexpr double kEast = 1650000.0, kNorth = 4810000.0;

// The rectangle (x1, y1)-(x2, y2) in metres from (kEast, kNorth).
inline polygon rect(double x1, double y1, double x2, double y2) {
  polygon p;
  p.add_contour(vertex_list{{{kEast + x1, kNorth + y1},
                             {kEast + x2, kNorth + y1},
                             {kEast + x2, kNorth + y2},
                             {kEast + x1, kNorth + y2}}},
                0);
  return p;
}

inline geo_point at(double x, double y) { return {kEast + x, kNorth + y}; }

inline map_layer* fill_layer(map_control& ctl, const std::string& name, geometry_kind kind,
                             const std::vector<geometry_value>& values,
                             const std::string& columns = "N int,T string(20)") {
  ctl.create_recordset(name + "_def", columns);
  map_layer* layer = ctl.add_layer(name, kind, name + "_def");
  recordset& rs = *layer->recordset();
  rs.set_index_field(0, "T");
  rs.set_index_field(1, "N");
  for (const geometry_value& g : values) {
    const int32_t id = rs.add_geometry(g, 0);
    record& r = *rs.current_record();
    r.set_long_at(0, 10 * id);
    r.set_text_at(1, "p" + std::to_string(id));
    rs.update_current_indexes();
  }
  return layer;
}

inline map_layer* polygon_layer(map_control& ctl, const std::string& name,
                                const std::vector<polygon>& polygons,
                                const std::string& columns = "N int,T string(20)") {
  return fill_layer(ctl, name, geometry_kind::polygon,
                    std::vector<geometry_value>(polygons.begin(), polygons.end()), columns);
}

inline const polygon& polygon_at(map_layer& layer, int32_t id) {
  layer.seek(id);
  return std::get<polygon>(*layer.current_geometry());
}

}  // namespace velmo::testing
