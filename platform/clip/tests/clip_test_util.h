// Small polygon builders and measures shared by the clipping kit's tests.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/geometry/geometry_types.h"
#include "platform/clip/clip_ring.h"

namespace platform::test {

// A polygon of the rings, with the given hole flags (0 for the rest).
inline polygon poly(std::vector<vertex_list> rings, std::vector<int32_t> flags = {}) {
  polygon p;
  for (size_t i = 0; i < rings.size(); ++i)
    p.add_contour(std::move(rings[i]), i < flags.size() ? flags[i] : 0);
  return p;
}

// Outer areas less hole areas.
inline double area(const polygon& p) {
  double a = 0;
  for (int32_t i = 0; i < p.count(); ++i) {
    const double r = ring_trapezoid_area(p.contour[i].points.data(), p.contour[i].points.size());
    a += p.hole[i] ? -r : r;
  }
  return a;
}

inline int holes(const polygon& p) {
  int n = 0;
  for (int32_t f : p.hole) n += f != 0;
  return n;
}

}  // namespace platform::test
