// Nearest vertices, perpendicular feet, distances and angles on geometry
// values. Read only; pure functions, safe from any thread.
#pragma once

#include <cstdint>

#include "core/geometry_values.h"

namespace velmo {

struct nearest_point {
  geo_point point;
  int32_t contour = -1;  // -1 when the value has no points
  int32_t index = -1;    // vertex index, or the edge's first vertex index
};

struct segment_foot_result {
  geo_point foot;
  bool on_segment = false;
};

// The nearest point by squared distance; a later point wins only when
// strictly nearer. An empty list gives the query point and index -1.
nearest_point vertex_list_nearest_vertex(const vertex_list& v, double x, double y);
nearest_point polygon_nearest_vertex(const polygon& p, double x, double y);

// Foot of the perpendicular from (px, py) on the line through the two
// points; on_segment when it lies within their x and y ranges widened by
// the tiny length.
segment_foot_result segment_foot(double px, double py, double x1, double y1, double x2,
                                 double y2);
// The foot, also accepted within the segment's box widened by t, or moved
// to an endpoint lying within t of the point.
segment_foot_result segment_foot_within(double px, double py, double x1, double y1,
                                        double x2, double y2, double t);
// Nearest on-segment perpendicular foot on any edge, starting from the first
// point of the first contour; the index is the edge's first vertex.
nearest_point polygon_nearest_edge_point(const polygon& p, double x, double y);

// i >= n loses n, i < 0 gains n.
int32_t index_wrap(int32_t i, int32_t n);
// Distance between points i and j, each index wrapped.
double vertex_list_distance(const vertex_list& v, int32_t i, int32_t j);

// Direction of the vector from `from` to `to` in [0, 2*pi); -1 when the
// vector is shorter than the tiny length.
double vector_angle(const geo_point& to, const geo_point& from);
double vector_angle(const geo_point* pts, int32_t i, int32_t j);
double vector_angle(const vertex_list& v, int32_t i, int32_t j);
// Angle at `at` between the directions to `a` and to `b`, in [0, pi];
// -1 when a direction is undefined.
double vertex_angle(const geo_point& a, const geo_point& at, const geo_point& b);
double vertex_angle(const geo_point* pts, int32_t i, int32_t j, int32_t k);
// atan2(a.y - b.y, a.x - b.x).
double direction_angle(const geo_point& a, const geo_point& b);
// Its sign tells on which side of p0->p1 the point p2 lies (> 0: left).
double turn_test(const geo_point& p0, const geo_point& p1, const geo_point& p2);
inline bool y_less(const geo_point& a, const geo_point& b) { return a.y < b.y; }

}  // namespace velmo
