// Growing and shrinking contours by a distance, and the buffer polygon of a
// polyline.
//
// Sign: a distance above zero moves every edge away from the interior of
// its own contour (an outer ring grows, and so does a hole ring); below
// zero, towards it. The offset runs in stages that stop where an edge would
// shrink to nothing, re-simplifying the contour (tolerance |d| / 10) between
// stages. Thread-safe over distinct values.
#pragma once

#include "core/geometry_values.h"

namespace velmo {

// `out` gets the contour with every edge moved by `step` along its outward
// normal and the corners rebuilt (mitre points, or two bevel points where
// the mitre lies farther than 2 |total| away); `origin`, when given, gets
// for every point of `out` the point of `c` it comes from.
void contour_offset_step(const vertex_list& c, vertex_list& out, vertex_list* origin,
                         double step, double total);

// dst = src offset by d in stages. A contour shrunk beyond its collapse
// stays collapsed (a line or a point inside src); it never grows back.
// Zero-width spikes left where an edge collapsed are removed between stages.
void contour_offset(const vertex_list& src, vertex_list& dst, double d);

// Every contour, holes included, replaced by its offset; flags and order
// stay.
void polygon_offset(polygon& p, double d);

// dst = the union of a rectangle of half-width r around every segment and a
// 16-sided circle of radius r around every vertex; empty for fewer than 2
// points. The cost grows with the square of the number of segments.
void line_buffer(const vertex_list& line, polygon& dst, double r);

}  // namespace velmo
