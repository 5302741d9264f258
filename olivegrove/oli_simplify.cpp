#include "olivegrove/oli_simplify.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmo::olive {

void oli_douglas_peucker(const double* xs, const double* ys, int32_t n, std::vector<char>& keep,
                         double tolerance) {
  keep.assign(size_t(std::max(n, 0)), 0);
  if (n <= 0) return;
  std::vector<std::pair<int32_t, int32_t>> stack{{0, n - 1}};
  while (!stack.empty()) {
    const auto [a, b] = stack.back();
    stack.pop_back();
    const double ux0 = xs[b] - xs[a], uy0 = ys[b] - ys[a];
    const double len = std::hypot(ux0, uy0);
    double best = 0.0;
    int32_t best_i = -1;
    for (int32_t i = a + 1; i < b; ++i) {
      double d;
      if (len == 0.0) {
        d = std::hypot(xs[i] - xs[a], ys[i] - ys[a]);
      } else {
        const double ux = ux0 / len, uy = uy0 / len;
        const double ax = xs[i] - xs[a], ay = ys[i] - ys[a];
        const double bx = xs[i] - xs[b], by = ys[i] - ys[b];
        const double along_b = -(bx * ux + by * uy);
        if (ax * ux + ay * uy < 0) {
          d = std::hypot(ax, ay);
        } else if (along_b < 0) {
          d = std::hypot(bx, by);
        } else {
          d = std::sqrt(std::fabs(bx * bx + by * by - along_b * along_b));
        }
      }
      if (best_i < 0 || d > best) best = d, best_i = i;
    }
    if (best_i < 0 || best <= tolerance) {
      keep[size_t(a)] = keep[size_t(b)] = 1;
    } else {
      stack.push_back({a, best_i});
      stack.push_back({best_i, b});
    }
  }
}

namespace {

double ring_area(const std::vector<oli_point_node>& p) {
  double a = 0.0;
  for (size_t i = 0; i < p.size(); ++i) {
    const oli_point_node& u = p[i];
    const oli_point_node& v = p[(i + 1) % p.size()];
    a += 0.5 * (v.y + u.y) * (v.x - u.x);
  }
  return std::fabs(a);
}

}  // namespace

double oli_simplify_contours(oli_contour_list& list, double min_hole_area,
                             const oli_raster_transform& t) {
  std::vector<double> xs, ys;
  std::vector<char> keep;
  double total = 0.0;
  oli_contour_list kept;
  kept.reserve(list.size());
  for (oli_contour& c : list) {
    for (oli_point_node& p : c.nodes) p = t.to_map(p.x, p.y);
    size_t n = c.nodes.size();
    if (n >= 2 && c.nodes[n - 1].x == c.nodes[0].x && c.nodes[n - 1].y == c.nodes[0].y) --n;
    xs.resize(n);
    ys.resize(n);
    for (size_t i = 0; i < n; ++i) xs[i] = c.nodes[i].x, ys[i] = c.nodes[i].y;
    oli_douglas_peucker(xs.data(), ys.data(), int32_t(n), keep, kSimplifyTolerance);
    std::vector<oli_point_node> nodes;
    for (size_t i = 0; i < n; ++i)
      if (keep[i]) nodes.push_back(c.nodes[i]);
    c.nodes = std::move(nodes);
    const double a = ring_area(c.nodes);
    if (c.kind == kHoleRing) {
      if (a < min_hole_area) continue;
      total -= a;
    } else {
      total += a;
    }
    kept.push_back(std::move(c));
  }
  list = std::move(kept);
  return total;
}

}  // namespace velmo::olive
