// Id lists of a layer: by box through the R-tree, and all of them.

#include "mapctl/map_layer.h"

namespace velmo {

int32_t map_layer::ids_in_box(const extent& rect, std::vector<int32_t>& ids) const {
  const size_t before = ids.size();
  extent box = rect;
  RTree& tree = recordset_->rtree();
  rtree_search_box(box, &tree);
  // The tree holds slots; the result list is the tree's and is reused by
  // the next search, so it is read through at once.
  for (int32_t slot : tree.result) {
    if (slot < 0 || slot >= recordset_->count()) continue;
    const int32_t id = recordset_->id_of_slot(slot);
    if (pick_set_ && !pick_set_->contains(id)) continue;
    ids.push_back(id);
  }
  tree.result.clear();
  return int32_t(ids.size() - before);
}

int32_t map_layer::all_ids(std::vector<int32_t>& ids) const {
  const size_t before = ids.size();
  if (pick_set_) {
    ids.insert(ids.end(), pick_set_->ids().begin(), pick_set_->ids().end());
  } else {
    for (const auto& [id, slot] : recordset_->id_map()) ids.push_back(id);
  }
  return int32_t(ids.size() - before);
}

}  // namespace velmo
