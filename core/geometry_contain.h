// Containment tests and the label point of geometry values. Read only;
// pure functions, safe from any thread.
#pragma once

#include "core/extent.h"
#include "core/geometry_values.h"

namespace velmo {

// Crossing-number test: a point on a left edge is inside, on a right edge
// outside; zero-length edges never count.
bool contour_contains_point(const vertex_list& contour, const geo_point& p);
// Every point inside; stops at the first outside; true for an empty list.
bool contour_contains_all(const vertex_list& contour, const vertex_list& points);
// Counts +1 for each outer contour and -1 for each hole that contains the
// point; inside when the count is not 0.
bool polygon_contains_point(const polygon& p, const geo_point& pt);
// The points that pass polygon_contains_point, in order.
vertex_list points_inside_polygon(const polygon& p, const vertex_list& points);

// The centre of `box` (of the polygon's box when null). When an inside point
// is wanted and the centre is outside: the nearest edge point, then with a
// step > 0 the first of the four points one step left, right, below and
// above it that lies inside.
geo_point polygon_label_point(const polygon& p, bool want_inside, const extent* box,
                              double step);

}  // namespace velmo
