#include "core/geometry_measures.h"

#include <cmath>

#include "platform/clip/clip_ring.h"

namespace velmo {
namespace {

double edge_length(const geo_point& a, const geo_point& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// The box of points widened from a first point, x and y side by side in
// one register: a lane keeps the same value as the tests
// `if (p < lo) lo = p; else if (p > hi) hi = p;` would (the box only ever
// widens from a point, so lo <= hi and at most one side moves).
typedef double v2d __attribute__((vector_size(16)));

struct box_acc {
  v2d lo, hi;
  explicit box_acc(const geo_point& first) : lo{first.x, first.y}, hi{first.x, first.y} {}
  void add(const std::vector<geo_point>& pts) {
    v2d l = lo, h = hi;
    for (const geo_point& q : pts) {
      const v2d v{q.x, q.y};
      l = v < l ? v : l;
      h = v > h ? v : h;
    }
    lo = l;
    hi = h;
  }
  extent box() const { return {lo[0], lo[1], hi[0], hi[1]}; }
};

}  // namespace

double contour_area(const vertex_list& v) {
  return platform::ring_trapezoid_area(v.points.data(), v.points.size());
}

double polygon_area(const polygon& p) {
  double a = 0;
  for (int32_t i = 0; i < p.count(); ++i)
    a += p.hole[i] == 0 ? contour_area(p.contour[i]) : -contour_area(p.contour[i]);
  return a;
}

double contour_length(const vertex_list& v) {
  const size_t n = v.points.size();
  double len = 0;
  for (size_t i = 0; i < n; ++i) len += edge_length(v[i], v[i + 1 == n ? 0 : i + 1]);
  return len;
}

double polygon_perimeter(const polygon& p) {
  double len = 0;
  for (const vertex_list& c : p.contour) len += contour_length(c);
  return len;
}

double vertex_list_open_length(const vertex_list& v) {
  double len = 0;
  for (size_t i = 1; i < v.points.size(); ++i) len += edge_length(v[i - 1], v[i]);
  return len;
}

double line_length(const polygon& p) {
  double len = 0;
  for (const vertex_list& c : p.contour) len += vertex_list_open_length(c);
  return len;
}

extent vertex_list_bbox(const vertex_list& v) {
  if (v.empty()) return {};
  box_acc acc(v[0]);
  acc.add(v.points);
  return acc.box();
}

extent polygon_bbox(const polygon& p) {
  const geo_point* first = nullptr;
  for (const vertex_list& c : p.contour)
    if (!c.empty()) {
      first = &c[0];
      break;
    }
  if (!first) return {};
  box_acc acc(*first);
  for (const vertex_list& c : p.contour) acc.add(c.points);
  return acc.box();
}

int32_t polygon_longest_contour(const polygon& p) {
  int32_t best = -1;
  double len = 0;
  for (int32_t i = 0; i < p.count(); ++i) {
    const double l = contour_length(p.contour[i]);
    if (best < 0 || l > len) {
      best = i;
      len = l;
    }
  }
  return best;
}

double contour_axis_parallel_length(const vertex_list& v) {
  const size_t n = v.points.size();
  double len = 0;
  for (size_t i = 0; i < n; ++i) {
    const geo_point& a = v[i];
    const geo_point& b = v[i + 1 == n ? 0 : i + 1];
    if (std::fabs(b.x - a.x) < geo_tiny_length || std::fabs(b.y - a.y) < geo_tiny_length)
      len += edge_length(a, b);
  }
  return len;
}

double polygon_axis_parallel_length(const polygon& p) {
  double len = 0;
  for (const vertex_list& c : p.contour) len += contour_axis_parallel_length(c);
  return len;
}

double polygon_box_ratio(const polygon& p) {
  const int32_t i = polygon_longest_contour(p);
  if (i < 0) return 0.0;
  return 100.0 * vertex_list_bbox(p.contour[i]).area() / contour_area(p.contour[i]);
}

}  // namespace velmo
