// Shape ratios of polygon_right_angle_share and polygon_parallel_sides_share
// (declared in geometry_measures.h).
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/geometry_measures.h"
#include "core/geometry_proximity.h"
#include "core/geometry_segments.h"

namespace velmo {
namespace {

// Points closer than this are duplicates when looking for a corner's sides.
constexpr double duplicate_distance = 0.001;

struct neighbour {
  int32_t index = -1;  // -1: every other point is a duplicate
  double distance = 0;
  bool skipped = false;
};

neighbour find_neighbour(const vertex_list& v, int32_t i, int32_t dir) {
  const int32_t n = v.count();
  neighbour nb;
  for (int32_t step = 1; step < n; ++step) {
    const int32_t j = ((i + dir * step) % n + n) % n;
    const double d = std::hypot(v[j].x - v[i].x, v[j].y - v[i].y);
    if (d >= duplicate_distance) {
      nb.index = j;
      nb.distance = d;
      return nb;
    }
    nb.skipped = true;
  }
  return nb;
}

}  // namespace

double polygon_right_angle_share(const polygon& p, double angle_tolerance, double min_edge) {
  double best = 0;
  for (const vertex_list& v : p.contour) {
    const int32_t n = v.count();
    int32_t usable = n, corners = 0;
    for (int32_t i = 0; i < n; ++i) {
      const neighbour next = find_neighbour(v, i, +1);
      bool skipped = next.skipped;
      if (next.index >= 0 && next.distance > min_edge) {
        const neighbour prev = find_neighbour(v, i, -1);
        skipped = skipped || prev.skipped;
        if (prev.index >= 0 && prev.distance > min_edge &&
            std::fabs(vertex_angle(v[prev.index], v[i], v[next.index]) - 1.570796) <
                angle_tolerance)
          ++corners;
      }
      if (skipped) --usable;
    }
    if (usable > 0) best = std::max(best, double(corners) / usable);
  }
  return 100.0 * best;
}

double polygon_parallel_sides_share(const polygon& p, double angle_step,
                                    double distance_threshold, double min_edge) {
  if (!(angle_step > 0) || !std::isfinite(angle_step)) return 0.0;
  const double classes = std::floor(6.283184 / angle_step);
  for (const vertex_list& v : p.contour) {
    const int32_t n = v.count();
    if (n <= 3) continue;
    std::map<long long, std::vector<int32_t>> by_class;  // class order, then edge order
    std::vector<double> length(n);
    for (int32_t k = 0; k < n; ++k) {
      geo_point a = v[k], b = v[k + 1 < n ? k + 1 : 0];
      if (b.x < a.x) std::swap(a, b);
      length[k] = std::hypot(b.x - a.x, b.y - a.y);
      if (!(length[k] > min_edge)) continue;
      double theta = std::asin(std::clamp((b.y - a.y) / length[k], -1.0, 1.0));
      if (theta < 0) theta += 3.141592;
      if (theta > 3.141592) theta -= 3.141592;
      by_class[static_cast<long long>(std::ceil(theta * classes))].push_back(k);
    }
    for (const auto& [cls, edges] : by_class)
      for (size_t j = 0; j < edges.size(); ++j)
        for (size_t k = j + 1; k < edges.size(); ++k) {
          const segment_gap_result g = vertex_list_segment_gap(v, edges[j], edges[k]);
          if (g.mean_distance > distance_threshold) {
            const double shorter = std::min(length[edges[j]], length[edges[k]]);
            return std::max(1.0, 100.0 * std::fabs(g.overlap_or_gap) / shorter);
          }
        }
  }
  return 0.0;
}

}  // namespace velmo
