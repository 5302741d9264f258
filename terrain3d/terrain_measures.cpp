#include "terrain3d/terrain_measures.h"

#include <cmath>

#include "core/geometry_measures.h"

namespace terrain3d {
namespace {

float coord(const terrain_point& p, axis a) {
  switch (a) {
    case axis::x: return p.x;
    case axis::y: return p.y;
    case axis::z: return p.z;
  }
  return 0;
}

template <bool with_z>
float ring_length(std::span<const terrain_point> points) {
  const size_t n = points.size();
  if (n < 2) return 0;
  auto dist = [](const terrain_point& a, const terrain_point& b) {
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = with_z ? double(b.z) - a.z : 0.0;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
  };
  float sum = 0;
  for (size_t i = 1; i < n; ++i) sum += dist(points[i - 1], points[i]);
  if (n >= 3) sum += dist(points[n - 1], points[0]);
  return sum;
}

}  // namespace

float polyline_length_2d(std::span<const terrain_point> points) { return ring_length<false>(points); }
float polyline_length_3d(std::span<const terrain_point> points) { return ring_length<true>(points); }

float points_area_2d(std::span<const terrain_point> points) {
  velmo::vertex_list ring;
  ring.points.reserve(points.size());
  for (const terrain_point& p : points) ring.points.push_back({p.x, p.y});
  velmo::polygon poly;
  poly.add_contour(std::move(ring), 0);
  return static_cast<float>(velmo::polygon_area(poly));
}

float points_volume(std::span<const terrain_point> points) {
  return points_area_2d(points) * (points_max_coord(points, axis::z) - points_min_coord(points, axis::z));
}

float points_min_coord(std::span<const terrain_point> points, axis a) {
  if (points.empty()) return 0;
  float m = coord(points[0], a);
  for (const terrain_point& p : points) m = std::fmin(m, coord(p, a));
  return m;
}

float points_max_coord(std::span<const terrain_point> points, axis a) {
  if (points.empty()) return 0;
  float m = coord(points[0], a);
  for (const terrain_point& p : points) m = std::fmax(m, coord(p, a));
  return m;
}

}  // namespace terrain3d
