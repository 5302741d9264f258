#include "mapctl/polygon_compose.h"

#include <set>
#include <vector>

#include "core/geometry_measures.h"
#include "core/geometry_parts.h"
#include "core/geometry_predicates.h"
#include "core/record_filter.h"
#include "mapctl/layer_walk.h"
#include "mapctl/polygon_edit.h"

namespace velmo {

namespace {

bool is_candidate(const map_layer& layer, const polygon& p, double max_area,
                  const record_filter* filter) {
  if (max_area >= 0 && polygon_area(p) < max_area) return true;
  return filter && !filter->rejects(*layer.current_record(), layer.current_geometry(),
                                    layer.recordset()->kind());
}

bool mode_allows(int32_t mode, double share_sum) {
  if (mode == 1) return share_sum <= kComposeEnclosedShare;
  if (mode == 9) return share_sum >= kComposeEnclosedShare;
  return true;
}

}  // namespace

int32_t layer_compose(map_layer& layer, double max_area, const record_filter* filter,
                      int32_t mode) {
  recordset& rs = *layer.recordset();
  std::set<int32_t> removal;
  for (int32_t id : walk_ids(layer)) {
    if (!layer.seek(id)) continue;
    const polygon* own = current_polygon(layer);
    extent box;
    if (!own || !record_box(rs, id, box) || !is_candidate(layer, *own, max_area, filter)) continue;
    const polygon piece = *own;
    int32_t best_id = 0;
    double best = 0.0, sum = 0.0;
    for (int32_t n : recordset_ids_in_box(rs, box)) {
      if (n == id || removal.count(n)) continue;
      const polygon* np = polygon_of(rs, n);
      if (!np) continue;
      const double share = polygon_shared_boundary_ratio(piece, *np, kComposeTouchTolerance);
      if (!(share > 0)) continue;
      sum += share;
      if (share > best) best = share, best_id = n;
    }
    if (best_id == 0 || !mode_allows(mode, sum)) continue;
    polygon merged = geometry_clip(clip_op::unite, piece, *polygon_of(rs, best_id));
    if (merged.empty()) continue;
    replace_geometry(rs, best_id, std::move(merged));
    removal.insert(id);
  }
  remove_marked(rs, removal);
  layer.notify();
  return 0;
}

int32_t layer_decompose(map_layer& layer, double min_area, std::span<pick_set* const> views) {
  recordset& rs = *layer.recordset();
  const std::vector<int32_t> ids = walk_ids(layer);
  const int32_t total = int32_t(ids.size());
  layer.report_progress(total, 0);
  std::set<int32_t> removal;
  origin_map origins;
  int32_t split = 0, done = 0;
  for (int32_t id : ids) {
    const polygon* own = layer.seek(id) ? current_polygon(layer) : nullptr;
    if (own && own->count() > 1) {
      polygon p = *own;
      const bool reduced = min_area > 0.0001 && polygon_remove_small_contours(p, min_area);
      std::vector<polygon> parts;
      if (p.count() > 1) parts = polygon_split_parts(p);
      if (p.count() > 1 && parts.size() != 1) {
        ++split;
        removal.insert(id);
        origins.emplace(id, 0);
        for (polygon& part : parts)
          if (!part.empty()) origins.emplace(id, add_copy_of(rs, std::move(part), id));
      } else if (reduced) {
        replace_geometry(rs, id, std::move(p));
      }
    }
    layer.report_progress(total, ++done);
  }
  carry_selection(views, origins);
  remove_marked(rs, removal);
  layer.notify();
  return split;
}

int32_t layer_split_by_polygon(map_layer& layer, const polygon& cut,
                               std::span<pick_set* const> views) {
  recordset& rs = *layer.recordset();
  std::vector<int32_t> ids;
  if (!cut.empty()) layer.ids_in_box(polygon_bbox(cut), ids);
  std::set<int32_t> removal;
  origin_map origins;
  int32_t split = 0;
  for (int32_t id : ids) {
    const polygon* own = polygon_of(rs, id);
    if (!own) continue;
    const polygon d = geometry_clip(clip_op::difference, *own, cut);
    if (d.empty()) continue;
    std::vector<polygon> parts = polygon_split_parts(d);
    if (int32_t(parts.size()) == polygon_outer_count(*own)) continue;
    ++split;
    removal.insert(id);
    origins.emplace(id, 0);
    const polygon strip = geometry_clip(clip_op::intersection, *own, cut);
    for (const polygon& piece : polygon_split_parts(strip))
      polygon_merge_into_neighbour(parts, piece);
    for (polygon& part : parts)
      if (!part.empty()) origins.emplace(id, add_copy_of(rs, std::move(part), id));
  }
  carry_selection(views, origins);
  remove_marked(rs, removal);
  layer.notify();
  return split;
}

}  // namespace velmo
