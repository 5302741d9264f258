#include "mapctl/polygon_holes.h"

#include <vector>

#include "core/geometry_contain.h"
#include "core/geometry_measures.h"
#include "core/geometry_parts.h"
#include "core/geometry_simplify.h"
#include "mapctl/layer_walk.h"
#include "mapctl/polygon_edit.h"
#include "mapctl/spatial_ops.h"

namespace velmo {

namespace {

// The union of the polygons of the layer's loop.
polygon loop_union(const map_layer& layer) {
  const recordset& rs = *layer.recordset();
  std::vector<polygon> parts;
  for (int32_t id : walk_ids(layer))
    if (const polygon* p = polygon_of(rs, id)) parts.push_back(*p);
  return unite_polygons(std::move(parts), kDefaultClipTolerance);
}

// h minus every polygon of rs whose box overlaps h's box and for which
// `cuts` holds.
template <class Pred>
void subtract_overlapping(polygon& h, recordset& rs, Pred cuts) {
  for (int32_t id : recordset_ids_in_box(rs, polygon_bbox(h))) {
    if (h.empty()) return;
    const polygon* p = polygon_of(rs, id);
    if (p && cuts(id)) h = geometry_clip(clip_op::difference, h, *p);
  }
}

}  // namespace

int32_t layer_fill_holes(map_layer& source, map_layer& target, bool split) {
  polygon u = loop_union(source);
  const recordset& trs = *target.recordset();
  for (int32_t id : walk_ids(target)) {
    if (u.empty()) break;
    if (const polygon* p = polygon_of(trs, id)) u = geometry_clip(clip_op::difference, u, *p);
  }
  int32_t parts_found = 0;
  if (!u.empty()) {
    if (split) {
      for (const polygon& part : polygon_split_parts(u)) {
        ++parts_found;
        if (!part.empty()) target.recordset()->add_geometry(part, 0);
      }
    } else {
      target.recordset()->add_geometry(u, 0);
    }
  }
  target.notify();
  return parts_found;
}

int32_t layer_create_holes(map_layer& layer) {
  recordset& rs = *layer.recordset();
  int32_t found = 0;
  for (int32_t id : walk_ids(layer)) {
    extent box;
    if (!polygon_of(rs, id) || !record_box(rs, id, box)) continue;
    for (int32_t inner : recordset_ids_in_box(rs, box)) {
      extent ib;
      if (inner == id || !record_box(rs, inner, ib)) continue;
      if (ib.x1 < box.x1 || ib.y1 < box.y1 || ib.x2 > box.x2 || ib.y2 > box.y2) continue;
      ++found;
      const polygon* inner_polygon = polygon_of(rs, inner);
      if (!inner_polygon) continue;
      polygon d = geometry_clip(clip_op::difference, *polygon_of(rs, id), *inner_polygon);
      if (d.empty()) continue;
      replace_geometry(rs, id, std::move(d));
      record_box(rs, id, box);
    }
  }
  layer.notify();
  return found;
}

int32_t layer_clear_holes(map_layer& layer, map_layer* other, double max_area, double max_ratio) {
  recordset& rs = *layer.recordset();
  const polygon u = loop_union(layer);
  int32_t added = 0;
  if (!u.empty()) {
    polygon outline;
    polygon_from_contour(outline, u, polygon_longest_contour(u));
    polygon h;
    polygon_convex_hull(u, h);
    if (other) subtract_overlapping(h, *other->recordset(), [](int32_t) { return true; });
    if (const pick_set* picks = layer.pick_set())
      subtract_overlapping(h, rs, [picks](int32_t id) { return !picks->contains(id); });
    h = geometry_clip(clip_op::difference, h, u);
    for (const polygon& part : polygon_split_parts(h)) {
      if (part.empty()) continue;
      const geo_point inside = polygon_label_point(part, true, nullptr, kHoleLabelStep);
      const double area = polygon_area(part);
      const bool keep = polygon_contains_point(outline, inside) || area <= max_area ||
                        (max_ratio > 0 && area / polygon_perimeter(part) <= max_ratio);
      if (!keep) continue;
      rs.add_geometry(part, 0);
      ++added;
    }
  }
  layer.notify();
  return added;
}

}  // namespace velmo
