#include "core/geometry_overlaps.h"

#include "core/geometry_clip.h"
#include "core/geometry_measures.h"
#include "core/pick_set.h"
#include "core/recordset.h"

namespace velmo {

int32_t polygon_overlaps(recordset& layer, const pick_set* selection, const polygon& query,
                         const extent& search_box, int32_t skipped_id,
                         std::vector<polygon_overlap>* out) {
  double query_area = polygon_area(query);
  if (query_area == 0) query_area = 0.0001;
  double x1 = search_box.x1, y1 = search_box.y1, x2 = search_box.x2, y2 = search_box.y2;
  rtree_search_box(x1, y1, x2, y2, &layer.rtree());
  const std::vector<int32_t> slots = layer.rtree().result;
  int32_t count = 0;
  for (int32_t slot : slots) {
    if (slot < 0 || slot >= layer.count()) continue;
    const int32_t id = layer.id_of_slot(slot);
    if (id == skipped_id || (selection && !selection->contains(id))) continue;
    const polygon* candidate = std::get_if<polygon>(layer.geometry_at(slot));
    if (!candidate) continue;
    const polygon r = geometry_clip(clip_op::intersection, query, *candidate);
    if (r.empty()) continue;
    ++count;
    if (out) out->push_back({id, polygon_area(r) / query_area});
  }
  return count;
}

}  // namespace velmo
