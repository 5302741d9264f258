// Measures and tests on one closed ring of points, shared by the clipping
// kit and by the geometry code built on it so that both judge areas and
// insideness with the same arithmetic.
//
// A ring is `n` points; the closing edge from the last point back to the
// first is always included, and a repeated first point at the end adds only
// a zero-length edge. Pure functions, safe from any thread.
#pragma once

#include <cstddef>

#include "platform/geometry/geometry_types.h"

namespace platform {

// Twice the signed area: sum of x(i)*y(i+1) - x(i+1)*y(i) over the edges,
// taken relative to the first point so that its sign holds at any offset;
// greater than zero for a counter-clockwise ring in x-right, y-up axes.
// Near zero the products are split into exact parts and summed with their
// rounding carried, so thin slivers and tiny rings keep their sign.
double ring_signed_area2(const geo_point* p, size_t n);

// Absolute area by the trapezoid rule: |0.5 * sum (x(i+1)-x(i))*(y(i+1)+y(i))|.
double ring_trapezoid_area(const geo_point* p, size_t n);

// Crossing-number test. For every edge from point j = i-1 (the last point
// for i = 0) to point i whose end heights lie on both sides of py, the
// edge's x at height py is found; px strictly left of it flips the flag.
// Points on a left edge count as inside, on a right edge as outside; edges
// of zero height never flip.
bool ring_crossing_test(const geo_point* p, size_t n, double px, double py);

}  // namespace platform
