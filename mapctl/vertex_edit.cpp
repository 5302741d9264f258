// The vertex edit of the vertex modes: the hits of the last vertex search
// move to the mouse point, or an edge hit gains a vertex there; moved
// polygons are then cut back to their neighbours.

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/geometry_simplify.h"
#include "mapctl/layer_walk.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace {

bool same_point(const geo_point& a, const geo_point& b) {
  return std::fabs(a.x - b.x) <= geo_box_slack && std::fabs(a.y - b.y) <= geo_box_slack;
}

// Moves vertex i of the ring; a ring whose last point repeats its first
// keeps it repeated, so moving either end moves both.
void move_vertex(vertex_list& ring, int32_t i, const geo_point& to) {
  const int32_t n = ring.count();
  if (i < 0 || i >= n) return;
  const bool closed = n > 3 && same_point(ring[0], ring[size_t(n - 1)]);
  ring[size_t(i)] = to;
  if (closed && i == 0) ring[size_t(n - 1)] = to;
  if (closed && i == n - 1) ring[0] = to;
}

}  // namespace

int32_t map_control::apply_vertex_edit() {
  vertex_edit_ids.clear();
  if (snap_hits.empty() || !mode.layer) return 0;
  map_dirty = true;
  recordset& rs = *mode.layer->recordset();
  const geo_point to = mouse_point;
  std::vector<int32_t> moved_polygons;
  int32_t applied = 0;
  for (const snap_candidate& hit : snap_hits) {
    const int32_t id = int32_t(hit.id);
    const int32_t slot = rs.slot_of(id);
    const geometry_value* old = slot < 0 ? nullptr : rs.geometry_at(slot);
    if (!old) continue;
    geometry_value g = *old;
    if (std::holds_alternative<geo_point>(g)) {
      if (hit.kind != 1) continue;
      g = to;
    } else if (polygon* p = std::get_if<polygon>(&g)) {
      if (hit.contour < 0 || hit.contour >= p->count()) continue;
      vertex_list& ring = p->contour[size_t(hit.contour)];
      if (hit.kind == 1) {
        move_vertex(ring, hit.index, to);
      } else if (hit.kind == 2 && hit.index >= 0 && hit.index < ring.count()) {
        ring.points.insert(ring.points.begin() + hit.index + 1, to);
      } else {
        continue;
      }
      if (std::find(moved_polygons.begin(), moved_polygons.end(), id) == moved_polygons.end())
        moved_polygons.push_back(id);
    } else {
      continue;
    }
    replace_geometry(rs, id, std::move(g));
    vertex_edit_ids.push_back(id);
    ++applied;
  }
  // A vertex moved into a neighbour is cut back to the neighbour's edge.
  for (const int32_t id : moved_polygons) {
    const polygon* p = polygon_of(rs, id);
    if (!p) continue;
    polygon rest;
    rs.polygon_minus_records(*p, id, rest);
    if (rest.empty()) continue;
    polygon simple;
    polygon_simplify(rest, simple, 0.0);
    replace_geometry(rs, id, std::move(simple));
  }
  return applied;
}

}  // namespace velmo
