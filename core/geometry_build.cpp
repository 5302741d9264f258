#include "core/geometry_build.h"

#include <cmath>
#include <numbers>

namespace velmo {

void polygon_from_quad(polygon& p, const geo_point& a, const geo_point& b, const geo_point& c,
                       const geo_point& d) {
  p.clear();
  p.add_contour(vertex_list{{a, b, c, d}}, 0);
}

void polygon_from_triangle(polygon& p, const geo_point& a, const geo_point& b,
                           const geo_point& c) {
  p.clear();
  p.add_contour(vertex_list{{a, b, c}}, 0);
}

void polygon_alloc_contour(polygon& p, int32_t n) {
  p.clear();
  vertex_list v;
  vertex_list_alloc(v, n);
  p.add_contour(std::move(v), 0);
}

void polygon_alloc_quad(polygon& p) { polygon_alloc_contour(p, 4); }

void contour_translate(vertex_list& contour, double dx, double dy) {
  for (geo_point& q : contour.points) {
    q.x += dx;
    q.y += dy;
  }
}

void point_grid_rotated(point_grid& g) {
  g.points = {};
  if (g.count_x < 1 || g.count_y < 1) return;
  const double theta = g.angle * std::numbers::pi / 180.0;
  const double c = std::cos(theta), s = std::sin(theta);
  g.points.points.reserve(static_cast<size_t>(g.count_x) * static_cast<size_t>(g.count_y));
  for (int32_t i = 0; i < g.count_x; ++i)
    for (int32_t j = 0; j < g.count_y; ++j) {
      const double dx = i * g.step_x, dy = j * g.step_y;
      g.points.points.push_back({g.origin_x + c * dx - s * dy, g.origin_y + s * dx + c * dy});
    }
}

void point_grid_reset(point_grid& g) {
  g.angle = 0;
  g.origin_x = g.origin_y = 0.0;
  g.count_x = g.count_y = 10;
  g.step_x = g.step_y = 5.0;
  point_grid_rotated(g);
}

void point_grid_destroy(point_grid& g) { g.points = {}; }

}  // namespace velmo
