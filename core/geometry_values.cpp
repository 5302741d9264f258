#include "core/geometry_values.h"

#include <cmath>

#include "platform/clip/clip_ring.h"

namespace velmo {

void geometry_free(geometry_kind kind, geometry_value& value) {
  switch (kind) {
    case geometry_kind::point:
    case geometry_kind::multipoint:
    case geometry_kind::line:
    case geometry_kind::polygon:
      value = std::monostate{};
      break;
    default:
      break;
  }
}

void polygon_free(polygon& p) {
  p.hole = {};
  p.contour = {};
}

void polygon_array_free(int32_t n, polygon* array) {
  for (int32_t i = 0; i < n; ++i) polygon_free(array[i]);
}

void vertex_list_free(vertex_list& v) { v.points = {}; }

vertex_list& vertex_list_copy(vertex_list& dst, const vertex_list& src) {
  dst.points = src.points;
  return dst;
}

void vertex_list_alloc(vertex_list& v, int32_t n) {
  v.points.assign(n > 0 ? static_cast<size_t>(n) : 0, geo_point{});
}

void polygon_copy(polygon& dst, const polygon& src) {
  if (&dst == &src) return;
  dst.hole = src.hole;
  dst.contour = src.contour;
}

void polygon_add_contour(polygon& p, const vertex_list& v, int32_t hole_flag) {
  p.add_contour(v, hole_flag);
}

void polygon_from_contour(polygon& dst, const polygon& src, int32_t i) {
  if (i < 0 || i >= src.count()) {
    dst.clear();
    return;
  }
  vertex_list ring = src.contour[i];  // src may be dst
  dst.clear();
  dst.add_contour(std::move(ring), 0);
}

void polygon_drop_closing_points(polygon& p) {
  for (vertex_list& c : p.contour) {
    auto& pts = c.points;
    while (pts.size() > 3 && std::fabs(pts.back().x - pts.front().x) <= geo_box_slack &&
           std::fabs(pts.back().y - pts.front().y) <= geo_box_slack)
      pts.pop_back();
  }
}

double ring_signed_area2(const vertex_list& v) {
  return platform::ring_signed_area2(v.points.data(), v.points.size());
}

bool ring_is_clockwise(const vertex_list& v) { return ring_signed_area2(v) < 0; }

int32_t polygon_outer_count(const polygon& p) {
  int32_t n = 0;
  for (int32_t f : p.hole) n += f == 0;
  return n;
}

}  // namespace velmo
