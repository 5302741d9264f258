#include "mapctl/olive_footprints.h"

#include <variant>
#include <vector>

#include "mapctl/layer_walk.h"
#include "mapctl/map_control.h"

namespace velmo {

bool olive_grove_binding::bind(const std::string& folder) {
  if (bound()) return true;
  if (!library.load("tarnooliar.dll", folder)) return false;
  get_ntt_ingombro =
      reinterpret_cast<oli_get_ntt_ingombro_fn>(library.symbol("oli_get_ntt_ingombro"));
  free_mem_ntt = reinterpret_cast<oli_free_mem_ntt_fn>(library.symbol("oli_free_mem_ntt"));
  if (bound()) return true;
  get_ntt_ingombro = nullptr;
  free_mem_ntt = nullptr;
  library.unload();
  return false;
}

void map_control::build_olive_footprints(map_layer& source, map_layer& target) {
  if (!olive_grove.bound()) return;
  std::vector<ntt_point> trees;
  switch (source.recordset()->kind()) {
    case geometry_kind::point:
      for (int32_t id : walk_ids(source)) {
        const geometry_value* g = source.seek(id) ? source.current_geometry() : nullptr;
        if (const auto* p = g ? std::get_if<geo_point>(g) : nullptr) trees.push_back({p->x, p->y});
      }
      break;
    case geometry_kind::multipoint:
    case geometry_kind::line:
      if (const geometry_value* g = source.current_geometry())
        if (const auto* v = std::get_if<vertex_list>(g))
          for (const geo_point& p : v->points) trees.push_back({p.x, p.y});
      break;
    default:
      return;
  }
  if (trees.empty()) return;
  const oli_trees input{int32_t(trees.size()), trees.data()};
  double radius = kOliveRadius, area = 0.0;
  int32_t isolated = 0;
  ntt_geometry* result = nullptr;
  olive_grove.get_ntt_ingombro(nullptr, &radius, kOliveHolesRadius, kOliveMinHoleArea,
                               kOliveTreeArea, kOliveLinkDistance, &input, 0, &result, &isolated,
                               &area, kOliveTolerance, kOliveMaxIterations);
  if (!result) return;
  target.recordset()->add_ntt_geometry(*result);
  olive_grove.free_mem_ntt(result);
}

}  // namespace velmo
