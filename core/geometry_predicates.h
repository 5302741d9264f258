// Named spatial relations between two polygons, the shared-boundary measure
// and the rectangle test.
//
// The polygon predicates decide from the clipping kit's result (see
// core/geometry_clip.h): its contour count and area compared with the
// tolerance t (square map units; map units for "touches"). Pure functions
// over read-only values, safe from any thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/geometry_values.h"

namespace velmo {

inline constexpr int32_t predicate_contains = 1;
inline constexpr int32_t predicate_crosses = 2;
inline constexpr int32_t predicate_disjoint = 3;
inline constexpr int32_t predicate_equal = 4;
inline constexpr int32_t predicate_intersects = 5;
inline constexpr int32_t predicate_touches = 6;
inline constexpr int32_t predicate_within = 7;
inline constexpr int32_t predicate_unknown = 9999;

// "contains" 1, "crosses" 2, "disjoint" 3, "equal" 4, "intersects" 5,
// "touches" 6, "within" 7, compared ignoring ASCII case; anything else 9999.
int32_t spatial_predicate_code(std::string_view name);

// The polygon predicate of `code` on A and B; false for an unknown code.
//   contains:   B minus A is empty or of area below t
//   crosses:    A and B overlap and the overlap differs from each by more than t
//   disjoint:   A intersect B is empty or of area below t
//   equal:      A intersect B is non-empty and within t of both areas
//   intersects: A intersect B is non-empty, or t < 0
//   touches:    polygon_shared_boundary_ratio(A, B, t) > 0
//   within:     A minus B is empty or of area below t
bool spatial_predicate(int32_t code, const polygon& a, const polygon& b, double t);

// "equal" for multipoint layers: same count and every point of A within t
// of every point of B; two empty lists are equal.
bool multipoint_equal(const vertex_list& a, const vertex_list& b, double t);

// Length of the stretch along which segments a and b run together within t.
double segment_overlap_length(const geo_point& a1, const geo_point& a2, const geo_point& b1,
                              const geo_point& b2, double t);
// Sum over every pair of edges (closing edges included) of two contours.
double contour_shared_length(const vertex_list& a, const vertex_list& b, double t);
// Shared length over every pair of contours divided by A's perimeter; not
// symmetric; not a number when A has no contours.
double polygon_shared_boundary_ratio(const polygon& a, const polygon& b, double t);

// True when the polygon's intersection with the rectangle has a contour.
bool polygon_intersects_rect(const polygon& p, double x1, double y1, double x2, double y2);

}  // namespace velmo
