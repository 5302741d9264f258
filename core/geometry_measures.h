// Measures of geometry values: areas, lengths, boxes and shape ratios.
//
// Contours are closed rings: formulas over edges include the closing edge
// unless said otherwise. Values are read only; nothing is allocated and no
// error is reported. Pure functions, safe from any thread.
#pragma once

#include <cstdint>

#include "core/extent.h"
#include "core/geometry_values.h"

namespace velmo {

// |0.5 * sum (x(i+1) - x(i)) * (y(i+1) + y(i))|.
double contour_area(const vertex_list& v);
// Outer contours minus holes; may be negative when holes are larger.
double polygon_area(const polygon& p);
double contour_length(const vertex_list& v);
// All contours, holes included.
double polygon_perimeter(const polygon& p);
// Without the closing edge; 0 for fewer than 2 points.
double vertex_list_open_length(const vertex_list& v);
// Sum of the open lengths of the contours (a polyline held as a polygon).
double line_length(const polygon& p);

// From the first point; a lower point moves the minimum, else a higher one
// the maximum. An empty list or polygon gives the box 0, 0, 0, 0.
extent vertex_list_bbox(const vertex_list& v);
extent polygon_bbox(const polygon& p);

// Index of the longest contour (the first of equal lengths); -1 for none.
int32_t polygon_longest_contour(const polygon& p);
// Length of the edges whose x or y extent is below the tiny length.
double contour_axis_parallel_length(const vertex_list& v);
double polygon_axis_parallel_length(const polygon& p);
// 100 * box area of the longest contour / its area; 0 without contours.
double polygon_box_ratio(const polygon& p);

// Percentage of right-angle corners of the most rectangular contour:
// corners whose neighbours (the nearest points at least 0.001 away) both lie
// farther than min_edge and whose angle is within angle_tolerance of a
// right angle, over the points of the contour less those next to duplicates.
double polygon_right_angle_share(const polygon& p, double angle_tolerance, double min_edge);

// Overlap percentage of the first pair of parallel sides (edges longer than
// min_edge, sorted into direction classes of angle_step) whose mean
// distance exceeds distance_threshold; at least 1 when found, 0 when none.
double polygon_parallel_sides_share(const polygon& p, double angle_step,
                                    double distance_threshold, double min_edge);

}  // namespace velmo
