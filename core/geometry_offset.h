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
// stay. Each contour is moved on its own: the result may cross itself, and
// parts that come to overlap are not united (see polygon_buffer).
void polygon_offset(polygon& p, double d);

// The buffer of the polygon as one valid polygon set: for d > 0 the polygon
// grown by d (its parts united, its holes shrunk or closed), for d < 0
// shrunk by -d (holes grown, narrow parts gone, possibly to nothing). The
// polygon is read as the union of its outer contours less the union of its
// holes. Corners are mitred as contour_offset_step mitres them: a mitre
// point farther than 2 |d| from the middle of the two moved edge ends gives
// way to the bevel between those ends. Built as the clipping kit's union
// of the polygon with a strip of width |d| along every edge and a mitre or
// bevel piece at every corner that opens (subtracted from the polygon for
// d < 0), so self-crossings never arise. False (and `out` empty) for a
// distance that is not finite or when the kit failed.
bool polygon_buffer(const polygon& p, double d, polygon& out);

// dst = the union of a rectangle of half-width r around every segment and a
// 16-sided circle of radius r around every vertex; empty for fewer than 2
// points. The cost grows with the square of the number of segments.
void line_buffer(const vertex_list& line, polygon& dst, double r);

}  // namespace velmo
