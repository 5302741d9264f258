// Intersection and comparison of two segments. Pure functions.
#pragma once

#include <cstdint>

#include "core/geometry_values.h"

namespace velmo {

struct segment_intersection_result {
  geo_point point;
  bool within = false;  // the point lies on both segments
};

// Intersection of the lines of segments a and b. Vertical segments (x
// extent below the steep threshold) and near-equal slopes are handled as
// the contract says: both vertical or parallel give the point a2 and false.
// Otherwise the lines' intersection, with `within` when it lies in the x and
// y ranges of both segments widened by DBL_EPSILON.
segment_intersection_result segment_intersection(const geo_point& a1, const geo_point& a2,
                                                 const geo_point& b1, const geo_point& b2);

struct segment_gap_result {
  double mean_distance = 0.0;
  // The length along which the segments face each other; negative (minus
  // the gap between their nearest ends) when they do not.
  double overlap_or_gap = 0.0;
};

// Compares two nearly parallel segments with the comparison tolerance 0.01.
// Each segment's endpoints are first put in order of x in place.
segment_gap_result segment_gap(geo_point& a1, geo_point& a2, geo_point& b1, geo_point& b2);
// segment_gap on copies of the edges i -> i+1 and j -> j+1 (indexes wrapped).
segment_gap_result vertex_list_segment_gap(const vertex_list& v, int32_t i, int32_t j);

}  // namespace velmo
