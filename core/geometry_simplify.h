// Outline simplification (Douglas-Peucker) and the convex hull.
//
// Pure functions over the values passed; those that change a value say so.
#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry_values.h"

namespace velmo {

// Marks in `keep` (n bytes, all 0 on entry) the points that the
// Douglas-Peucker simplification of the open line pts[0..n-1] keeps with the
// given tolerance (>= 0); returns their number. The ends are always kept. A
// range whose ends coincide measures its points from that end point.
int32_t douglas_peucker_marks(int32_t n, const geo_point* pts, uint8_t* keep, double tolerance);

// Simplifies a contour of more than 3 points in place (trailing repeats of
// the first point are left out of the range and disappear when points are
// removed). True when points were removed.
bool contour_simplify(vertex_list& v, double tolerance);

// dst gets every contour of src, simplified when it has 4 points or more.
// src first loses trailing repeats of its first points (src changes).
// True when any contour changed.
bool polygon_simplify(polygon& src, polygon& dst, double tolerance);

// Andrew's monotone chain over points sorted by x, then y: the hull
// counter-clockwise without collinear points, its first point repeated at
// the end. Returns the points written.
std::vector<geo_point> convex_hull_chain(const geo_point* sorted, int32_t n);

// dst becomes one outer contour holding the hull of every point of src,
// holes included.
void polygon_convex_hull(const polygon& src, polygon& dst);

}  // namespace velmo
