#include "mapctl/polygon_repair.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/geometry_contain.h"
#include "core/geometry_measures.h"
#include "core/geometry_overlaps.h"
#include "core/geometry_simplify.h"
#include "mapctl/layer_walk.h"
#include "mapctl/polygon_edit.h"
#include "mapctl/spatial_ops.h"

namespace velmo {

polygon polygon_keep_contours(const polygon& p, double min_area, double min_ratio) {
  std::vector<bool> pass(size_t(p.count()));
  for (int32_t i = 0; i < p.count(); ++i) {
    const double area = contour_area(p.contour[i]);
    const double length = contour_length(p.contour[i]);
    pass[i] = (!(min_area > 0) || area >= min_area) &&
              (!(min_ratio > 0) || (length > 0 && area / length >= min_ratio));
  }
  polygon kept;
  for (int32_t i = 0; i < p.count(); ++i) {
    if (!pass[i]) continue;
    if (p.hole[i] != 0 && !p.contour[i].empty()) {
      bool held = false;
      for (int32_t o = 0; o < p.count() && !held; ++o)
        held = pass[o] && p.hole[o] == 0 && contour_contains_point(p.contour[o], p.contour[i][0]);
      if (!held) continue;
    }
    kept.add_contour(p.contour[i], p.hole[i]);
  }
  return kept;
}

int32_t layer_rectify(map_layer& layer, double tolerance) {
  recordset& rs = *layer.recordset();
  std::set<int32_t> done, removal;
  int32_t changed = 0;
  for (int32_t id : walk_ids(layer)) {
    const polygon* own = layer.seek(id) ? current_polygon(layer) : nullptr;
    if (!own) continue;
    polygon source = *own, simplified;
    if (!polygon_simplify(source, simplified, tolerance)) continue;
    ++changed;
    // Its region as the kit reads it: a contour that simplification made
    // cross itself is stored as the area it encloses, not as a bow tie.
    polygon s = geometry_clip(clip_op::unite, simplified, simplified);
    if (!s.empty()) {
      for (int32_t other : recordset_ids_in_box(rs, polygon_bbox(s))) {
        if (!done.count(other)) continue;
        if (const polygon* op = polygon_of(rs, other))
          s = geometry_clip(clip_op::difference, s, *op);
        if (s.empty()) break;
      }
    }
    if (s.empty()) {
      removal.insert(id);
      continue;
    }
    done.insert(id);
    replace_geometry(rs, id, std::move(s));
  }
  remove_marked(rs, removal);
  layer.notify();
  return changed;
}

int32_t layer_min_allowed(map_layer& layer, double min_area, double min_ratio) {
  recordset& rs = *layer.recordset();
  std::set<int32_t> removal;
  int32_t changed = 0;
  for (int32_t id : walk_ids(layer)) {
    const polygon* own = layer.seek(id) ? current_polygon(layer) : nullptr;
    if (!own) continue;
    polygon kept = polygon_keep_contours(*own, min_area, min_ratio);
    if (kept.count() == own->count()) continue;
    ++changed;
    if (kept.empty()) {
      removal.insert(id);
    } else {
      replace_geometry(rs, id, std::move(kept));
    }
  }
  remove_marked(rs, removal);
  layer.notify();
  return changed;
}

int32_t layer_resolve_intersections(map_layer& layer) {
  recordset& rs = *layer.recordset();
  std::set<int32_t> marked;
  for (int32_t id : walk_ids(layer)) {
    if (marked.count(id)) continue;
    const polygon* own = layer.seek(id) ? current_polygon(layer) : nullptr;
    extent box;
    if (!own || !record_box(rs, id, box)) continue;
    std::vector<polygon_overlap> found;
    polygon_overlaps(rs, layer.pick_set(), *own, box, id, &found);
    for (const polygon_overlap& o : found) marked.insert(o.id);
  }
  rs.suspend_notify();
  rs.subtract_records(marked);
  rs.resume_notify();
  return 0;
}

namespace {

// Unites one connected group (ascending ids) in batches.
void unite_group(map_layer& layer, const std::set<int32_t>& group, std::set<int32_t>& done) {
  recordset& rs = *layer.recordset();
  const int32_t last_before = int32_t(rs.last_id());
  int32_t unused = 0;
  std::vector<int32_t> batch;
  for (int32_t id : group) {
    batch.push_back(id);
    if (batch.size() > kUnionBatchLimit) {
      layer_union_records(&done, layer, layer, batch, false, nullptr, unused,
                          kDefaultClipTolerance);
      batch.clear();
    }
  }
  for (auto it = rs.id_map().upper_bound(last_before); it != rs.id_map().end(); ++it)
    batch.push_back(it->first);
  if (batch.size() >= 2)
    layer_union_records(&done, layer, layer, batch, batch.size() == 2, nullptr, unused,
                        kDefaultClipTolerance);
}

}  // namespace

void layer_union_same_value(map_layer& layer, std::string_view key_expression) {
  recordset& rs = *layer.recordset();
  std::map<std::string, std::set<int32_t>> keys;
  int32_t total = 0;
  for (int32_t id : walk_ids(layer)) {
    if (!layer.seek(id)) continue;
    keys[layer.eval_expression(key_expression)].insert(id);
    ++total;
  }
  std::set<int32_t> done;
  int32_t handled = 0;
  for (auto& [key, remaining] : keys) {
    while (!remaining.empty()) {
      std::set<int32_t> group{*remaining.begin()}, expanded;
      remaining.erase(remaining.begin());
      for (auto it = group.begin(); it != group.end();) {
        if (expanded.count(*it)) {
          ++it;
          continue;
        }
        expanded.insert(*it);
        extent box;
        std::vector<int32_t> touching;
        if (record_box(rs, *it, box)) layer.ids_in_box(box, touching);
        bool grew_below = false;
        for (int32_t t : touching) {
          if (!remaining.erase(t)) continue;
          group.insert(t);
          grew_below = grew_below || t < *it;
        }
        // A member below the one just expanded is taken next.
        it = grew_below ? group.begin() : std::next(it);
      }
      handled += int32_t(group.size());
      if (group.size() >= 2) unite_group(layer, group, done);
      layer.report_progress(total, handled);
    }
  }
  remove_marked(rs, done);
  layer.notify();
}

}  // namespace velmo
