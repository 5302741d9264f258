// Geometry values: the kinds, the point, vertex-list and polygon forms (the
// system's own, platform/geometry/geometry_types.h, which the clipping kit
// takes too, so polygons pass to it and back unchanged), and the small
// operations that build, copy and release them.
//
// A record's geometry is a geometry_value whose alternative follows the
// kind: point -> geo_point, multipoint and line -> vertex_list, polygon ->
// polygon, none -> empty. The value does not carry the kind; its holder
// (the recordset, or a caller for temporaries) knows it. Values own their
// arrays and copy deeply.
//
// A contour is a closed ring. Values built here hold each point once; values
// read from a blob keep the repeated first point at the end. Every geometry
// operation accepts both forms.
//
// Plain values and pure functions: no locking; share read-only.
#pragma once

#include <cstdint>
#include <variant>

#include "platform/geometry/geometry_types.h"

namespace velmo {

using platform::geo_point;
using platform::polygon;
using platform::vertex_list;

enum class geometry_kind : int32_t {
  point = 0,
  multipoint = 1,
  line = 2,
  polygon = 3,
  none = 4,
};

using geometry_value = std::variant<std::monostate, geo_point, vertex_list, polygon>;

// The three fixed tolerances of the geometry code.
// Zero lengths, axis-parallel edges and the slack of on-segment tests.
inline constexpr double geo_tiny_length = 1.1920928955078125e-07;
// Vertical segments and parallel slopes.
inline constexpr double geo_steep_threshold = 1.1920928955078125e-05;
// The tolerance argument of every clipping call of the geometry code (the
// kit raises it to its floor).
inline constexpr double geo_clip_tolerance = 2.220446049250313e-16;
// Slack of the on-segment test of a segment intersection, and of the
// equality of a closing point with the first (the same DBL_EPSILON).
inline constexpr double geo_box_slack = 2.220446049250313e-16;
// Projection tolerance of segment_gap.
inline constexpr double geo_comparison_tolerance = 0.01;

// Releases the value (it becomes empty). Kind none or unknown: nothing.
void geometry_free(geometry_kind kind, geometry_value& value);

// Releases every contour; the polygon is left without contours.
void polygon_free(polygon& p);
void polygon_array_free(int32_t n, polygon* array);
void vertex_list_free(vertex_list& v);

vertex_list& vertex_list_copy(vertex_list& dst, const vertex_list& src);
// Count n, points value-initialised (the caller fills them).
void vertex_list_alloc(vertex_list& v, int32_t n);
void polygon_copy(polygon& dst, const polygon& src);
void polygon_add_contour(polygon& p, const vertex_list& v, int32_t hole_flag);
// dst becomes one outer contour holding a copy of contour i of src; an
// index out of range leaves dst without contours.
void polygon_from_contour(polygon& dst, const polygon& src, int32_t i);

// For every contour of more than 3 points: while it has more than 3 points
// and its last point equals its first within DBL_EPSILON on x and on y,
// the last point is dropped.
void polygon_drop_closing_points(polygon& p);

// Twice the signed area (> 0 counter-clockwise, x right and y up), taken
// relative to a vertex so that its sign holds at national-grid magnitudes.
double ring_signed_area2(const vertex_list& v);
bool ring_is_clockwise(const vertex_list& v);
int32_t polygon_outer_count(const polygon& p);

}  // namespace velmo
