// Small polygons from given corners, contour moves, and the rotated point
// grid of the tree editing tools.
//
// point_grid is owned by its user (a document or view); plain value, no
// locking.
#pragma once

#include <cstdint>

#include "core/geometry_values.h"

namespace velmo {

// The polygon becomes one outer contour of these points in the given order.
void polygon_from_quad(polygon& p, const geo_point& a, const geo_point& b, const geo_point& c,
                       const geo_point& d);
void polygon_from_triangle(polygon& p, const geo_point& a, const geo_point& b,
                           const geo_point& c);
// One outer contour of n points (none when n < 1) for the caller to fill.
void polygon_alloc_contour(polygon& p, int32_t n);
// One outer contour of four points for the caller to fill.
void polygon_alloc_quad(polygon& p);
// Moves every point of the contour by (dx, dy).
void contour_translate(vertex_list& contour, double dx, double dy);

struct point_grid {
  int32_t angle = 0;  // whole degrees, counter-clockwise about the origin
  double origin_x = 0.0, origin_y = 0.0;
  int32_t count_x = 0, count_y = 0;
  double step_x = 0.0, step_y = 0.0;
  vertex_list points;  // rebuilt by point_grid_rotated
};

// Rebuilds the points column by column (x outer, y inner), rotated about
// the origin. A count below 1 gives no points.
void point_grid_rotated(point_grid& g);
// Angle 0, origin (0, 0), 10 x 10 points 5.0 apart, then rebuilt.
void point_grid_reset(point_grid& g);
// Releases the points.
void point_grid_destroy(point_grid& g);

}  // namespace velmo
