// Small polygon builders shared by the geometry tests.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/geometry_values.h"

namespace velmo::test {

// The axis-parallel ring from (x1, y1) to (x2, y2), counter-clockwise when
// x1 < x2 and y1 < y2.
inline vertex_list rect(double x1, double y1, double x2, double y2) {
  return vertex_list{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}};
}

// A polygon of the given rings with their hole flags.
inline polygon with(std::vector<std::pair<vertex_list, int32_t>> rings) {
  polygon p;
  for (auto& [v, f] : rings) p.add_contour(v, f);
  return p;
}

// A one-contour polygon over rect(x1, y1, x2, y2).
inline polygon square(double x1, double y1, double x2, double y2) {
  return with({{rect(x1, y1, x2, y2), 0}});
}

}  // namespace velmo::test
