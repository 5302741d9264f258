// Hover snapping over every snapping layer, and the vertex search of the
// vertex modes on the mode layer.

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/geometry_proximity.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace {

double squared(const geo_point& a, const geo_point& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// A recordset's style is the style of the data layer that holds it.
bool recordset_has_style(const map_control::layer_table& layers, const recordset* rs) {
  for (const auto& [name, slot] : layers)
    if (slot.layer && !slot.layer->is_selection() && slot.layer->recordset() == rs)
      return slot.layer->style != nullptr;
  return false;
}

bool takes_part_in_snapping(const map_control::layer_table& layers, const map_layer& layer) {
  const recordset* rs = layer.recordset();
  if (!recordset_has_style(layers, rs)) return false;
  return rs->snap || (layer.pick_set() && layer.pick_set()->snap);
}

}  // namespace

double map_control::snap_tolerance() const {
  if (options.snap_coords_map) return options.snap_range;
  const extent& win = window_rect();
  return std::fabs(window_to_map(win.x1 + options.snap_range, win.y1).x -
                   window_to_map(win.x1, win.y1).x);
}

void map_control::snap_search(bool alt_down) {
  snap.found = false;
  if (alt_down) return;
  const double t = snap_tolerance();
  const extent box{mouse_point.x - t, mouse_point.y - t, mouse_point.x + t, mouse_point.y + t};
  // Vertices first; edge points only when no vertex is near.
  for (uint8_t kind = 0; kind < 2; ++kind) {
    double best = t * t + 5;
    for (const auto& [name, slot] : layers_) {
      const map_layer& layer = *slot.layer;
      if (!takes_part_in_snapping(layers_, layer)) continue;
      const recordset& rs = *layer.recordset();
      std::vector<int32_t> ids;
      layer.ids_in_box(box, ids);
      for (const int32_t id : ids) {
        const geometry_value* g = rs.geometry_at(rs.slot_of(id));
        geo_point candidate;
        if (const geo_point* pt = g ? std::get_if<geo_point>(g) : nullptr) {
          candidate = *pt;
        } else if (const polygon* p = g ? std::get_if<polygon>(g) : nullptr) {
          const nearest_point n = kind == 0 ? polygon_nearest_vertex(*p, mouse_point.x, mouse_point.y)
                                            : polygon_nearest_edge_point(*p, mouse_point.x,
                                                                         mouse_point.y);
          if (n.contour < 0) continue;
          candidate = n.point;
        } else {
          continue;
        }
        const double d2 = squared(candidate, mouse_point);
        if (d2 < best) {
          best = d2;
          snap.point = candidate;
          snap.kind = kind;
        }
      }
    }
    if (best < t * t) {
      snap.found = true;
      return;
    }
  }
}

void map_control::vertex_search(bool all_vertices) {
  snap.found = false;
  if (!mode.layer) return;
  snap_hits.clear();
  const double t = snap_tolerance();
  const extent box{mouse_point.x - t, mouse_point.y - t, mouse_point.x + t, mouse_point.y + t};
  mode.layer->find_snap_points(box, all_vertices, snap_hits);
  if (mode.layer->recordset()->kind() == geometry_kind::point && !all_vertices &&
      !snap_hits.empty()) {
    const auto nearest = std::min_element(
        snap_hits.begin(), snap_hits.end(),
        [](const snap_candidate& a, const snap_candidate& b) { return a.distance2 < b.distance2; });
    const snap_candidate keep = *nearest;
    snap_hits.assign(1, keep);
  }
}

}  // namespace velmo
