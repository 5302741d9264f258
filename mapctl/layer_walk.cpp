#include "mapctl/layer_walk.h"

#include <variant>

namespace velmo {

std::vector<int32_t> walk_ids(const map_layer& layer) {
  std::vector<int32_t> ids;
  layer.all_ids(ids);
  return ids;
}

const polygon* current_polygon(const map_layer& layer) {
  const geometry_value* g = layer.current_geometry();
  return g ? std::get_if<polygon>(g) : nullptr;
}

const polygon* polygon_of(const recordset& rs, int32_t id) {
  const int32_t slot = rs.slot_of(id);
  if (slot < 0) return nullptr;
  const geometry_value* g = rs.geometry_at(slot);
  return g ? std::get_if<polygon>(g) : nullptr;
}

std::vector<int32_t> record_candidates(const map_layer& dest, const recordset& source, int32_t id,
                                       const double* box) {
  std::vector<int32_t> ids;
  if (!box) return ids;
  dest.ids_in_box({box[0], box[1], box[2], box[3]}, ids);
  if (dest.recordset() == &source) std::erase(ids, id);
  return ids;
}

void replace_geometry(recordset& rs, int32_t id, geometry_value geometry) {
  const int32_t slot = rs.slot_of(id);
  if (slot < 0) return;
  rs.remove_from_rtree(slot);
  rs.set_geometry(slot, &geometry);
}

int32_t remove_marked(recordset& rs, const std::set<int32_t>& marked) {
  if (marked.empty()) return 0;
  const int32_t before = rs.count();
  rs.remove(0, &marked);
  return before - rs.count();
}

}  // namespace velmo
