// The tree footprint command.

#include "mapctl/tree_footprint.h"

#include <variant>

#include "mapctl/map_control.h"

namespace velmo {

std::vector<ntt_point> footprint_trees(map_layer& source) {
  std::vector<ntt_point> trees;
  switch (source.recordset()->kind()) {
    case geometry_kind::point:
      trees.reserve(size_t(source.count()));
      for (source.first(); !source.eof(); source.next())
        if (const geometry_value* g = source.current_geometry())
          if (const auto* p = std::get_if<geo_point>(g)) trees.push_back({p->x, p->y});
      break;
    case geometry_kind::multipoint:
    case geometry_kind::line:
      if (const geometry_value* g = source.current_geometry())
        if (const auto* v = std::get_if<vertex_list>(g))
          for (const geo_point& p : v->points) trees.push_back({p.x, p.y});
      break;
    default:
      break;
  }
  return trees;
}

void map_control::tree_footprint(map_layer& source, map_layer& destination) {
  if (!olive_grove.bound()) return;
  const std::vector<ntt_point> trees = footprint_trees(source);
  if (trees.empty()) return;
  const oli_trees input{int32_t(trees.size()), trees.data()};
  double radius = kOliveRadius, area = 0.0;
  int32_t isolated = 0;
  ntt_geometry* result = nullptr;
  olive_grove.get_ntt_ingombro(nullptr, &radius, kOliveHolesRadius, kOliveMinHoleArea,
                               kOliveTreeArea, kOliveLinkDistance, &input, 0, &result, &isolated,
                               &area, kOliveTolerance, kOliveMaxIterations);
  if (!result) return;
  destination.recordset()->add_ntt_geometry(*result);
  olive_grove.free_mem_ntt(result);
}

}  // namespace velmo
