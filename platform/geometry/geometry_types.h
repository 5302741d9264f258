// The system's own geometry values: a point, a list of points, and a polygon
// made of closed contours each with a hole flag. The clipping kit
// (platform/clip) takes and gives polygons in this form, and the core's
// geometry values (core/geometry_values.h) are these; the header depends on
// nothing but the C++ library, so neither has to include the other.
//
// Values own their arrays and copy deeply. A contour is a closed ring whose
// last point joins its first; the first point may or may not be repeated at
// the end. Contours and holes are not linked: a hole lies inside whichever
// outer contour contains it. `hole` and `contour` always have the same
// length; use add_contour() or keep them in step by hand.
//
// Plain values: no internal locking; share read-only between threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct geo_point {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const geo_point&, const geo_point&) = default;
};

// Point arrays are handed to GEOS as packed x, y doubles.
static_assert(sizeof(geo_point) == 2 * sizeof(double));

struct vertex_list {
  std::vector<geo_point> points;

  int32_t count() const { return static_cast<int32_t>(points.size()); }
  bool empty() const { return points.empty(); }
  geo_point& operator[](size_t i) { return points[i]; }
  const geo_point& operator[](size_t i) const { return points[i]; }
  friend bool operator==(const vertex_list&, const vertex_list&) = default;
};

struct polygon {
  std::vector<int32_t> hole;        // per contour: 0 = outer boundary, else hole
  std::vector<vertex_list> contour;  // same length as `hole`

  int32_t count() const { return static_cast<int32_t>(contour.size()); }
  bool empty() const { return contour.empty(); }
  void add_contour(vertex_list ring, int32_t hole_flag) {
    hole.push_back(hole_flag);
    contour.push_back(std::move(ring));
  }
  void clear() {
    hole.clear();
    contour.clear();
  }
  friend bool operator==(const polygon&, const polygon&) = default;
};

}  // namespace platform
