#include "mapctl/polygon_edit.h"

#include <utility>

namespace velmo {

std::vector<int32_t> recordset_ids_in_box(recordset& rs, const extent& box) {
  extent b = box;
  rtree_search_box(b, &rs.rtree());
  std::vector<int32_t> ids;
  for (int32_t slot : rs.rtree().result)
    if (slot >= 0 && slot < rs.count()) ids.push_back(rs.id_of_slot(slot));
  return ids;
}

bool record_box(const recordset& rs, int32_t id, extent& box) {
  const int32_t slot = rs.slot_of(id);
  const double* b = slot >= 0 ? rs.record_at(slot)->bbox() : nullptr;
  if (!b) return false;
  box = {b[0], b[1], b[2], b[3]};
  return true;
}

int32_t add_copy_of(recordset& rs, polygon part, int32_t from) {
  const int32_t id = rs.insert_geometry(0, std::move(part));
  if (id == 0) return 0;
  const int32_t source = rs.slot_of(from);
  if (rs.schema() && source >= 0) {
    rs.record_at(rs.slot_of(id))->assign(*rs.record_at(source));
    rs.update_indexes(false, id);
  }
  rs.notify();
  return id;
}

void carry_selection(std::span<pick_set* const> views, const origin_map& origins) {
  for (pick_set* picks : views)
    for (const auto& [split, made] : origins)
      if (made != 0 && picks->contains(split)) picks->add(made);
  for (pick_set* picks : views)
    for (const auto& [split, made] : origins)
      if (made == 0) picks->remove_id(split);
}

}  // namespace velmo
