#include "core/geometry_parts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/geometry_clip.h"
#include "core/geometry_contain.h"
#include "core/geometry_measures.h"
#include "core/geometry_predicates.h"
#include "core/geometry_proximity.h"

namespace velmo {
namespace {

// Ratio of the shared boundary used to choose a merge neighbour.
constexpr double merge_touch_tolerance = 0.001;

bool hole_box_inside(const extent& h, const extent& o) {
  return h.x1 >= o.x1 && h.x1 < o.x2 && h.x2 >= o.x1 && h.x2 < o.x2 && h.y1 >= o.y1 &&
         h.y1 < o.y2 && h.y2 >= o.y1 && h.y2 < o.y2;
}

// Index of the first point from i (exclusive) in direction dir, going round
// at most once, at least d from point i; -1 when there is none.
int32_t neighbour_at_least(const vertex_list& v, int32_t i, int32_t dir, double d,
                           double& distance) {
  const int32_t n = v.count();
  for (int32_t step = 1; step < n; ++step) {
    const int32_t j = ((i + dir * step) % n + n) % n;
    distance = std::hypot(v[j].x - v[i].x, v[j].y - v[i].y);
    if (distance >= d) return j;
  }
  return -1;
}

}  // namespace

std::vector<polygon> polygon_split_parts(const polygon& p) {
  std::vector<polygon> parts;
  const int32_t n = p.count();
  if (n == 0) return parts;
  std::vector<double> size(n);
  std::vector<extent> box(n);
  for (int32_t i = 0; i < n; ++i) {
    box[i] = vertex_list_bbox(p.contour[i]);
    size[i] = n < 4 ? box[i].area() : contour_length(p.contour[i]);
  }
  std::vector<int32_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return size[a] < size[b]; });
  std::vector<bool> used(n, false);
  for (int32_t o : order) {
    if (p.hole[o] != 0 || used[o]) continue;
    used[o] = true;
    polygon part;
    part.add_contour(p.contour[o], p.hole[o]);
    for (int32_t h : order) {
      if (used[h] || p.hole[h] != 1) continue;
      if (!hole_box_inside(box[h], box[o]) || !contour_contains_all(p.contour[o], p.contour[h]))
        continue;
      used[h] = true;
      part.add_contour(p.contour[h], p.hole[h]);
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

void polygon_merge_into_neighbour(std::span<polygon> neighbours, const polygon& piece) {
  polygon* chosen = nullptr;
  double best = 0;
  for (polygon& n : neighbours) {
    if (n.empty()) continue;
    const double r = polygon_shared_boundary_ratio(piece, n, merge_touch_tolerance);
    if (!chosen || r > best) {
      chosen = &n;
      best = r;
    }
  }
  if (!chosen) return;
  *chosen = geometry_clip(clip_op::unite, *chosen, piece);
}

bool polygon_remove_small_contours(polygon& p, double area_threshold) {
  std::vector<bool> small(p.count());
  int32_t marked = 0;
  for (int32_t i = 0; i < p.count(); ++i) {
    small[i] = contour_area(p.contour[i]) < area_threshold;
    marked += small[i];
  }
  if (marked == 0 || marked == p.count()) return false;
  polygon kept;
  for (int32_t i = 0; i < p.count(); ++i)
    if (!small[i]) kept.add_contour(std::move(p.contour[i]), p.hole[i]);
  p = std::move(kept);
  return true;
}

bool polygon_sharp_corners(const polygon& p, double angle, double min_distance,
                           std::vector<sharp_corner>* out) {
  bool found = false;
  for (const vertex_list& v : p.contour) {
    for (int32_t i = 0; i < v.count(); ++i) {
      double dn = 0, dp = 0;
      const int32_t next = neighbour_at_least(v, i, +1, min_distance, dn);
      const int32_t prev = neighbour_at_least(v, i, -1, min_distance, dp);
      if (next < 0 || prev < 0 || std::min(dn, dp) < min_distance) continue;
      // An undefined angle (-1: a neighbour on the corner itself) is no corner.
      const double a = vertex_angle(v[prev], v[i], v[next]);
      if (a < 0 || !(a < angle)) continue;
      found = true;
      if (out) out->push_back({v[i], v[prev], v[next]});
    }
    if (found && !out) break;
  }
  return found;
}

}  // namespace velmo
