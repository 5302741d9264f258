// Test helper: the exact sign of a ring's signed area, for checking ring
// orientation at national-grid magnitudes where double products cancel.
//
// Coordinates are taken relative to the first point and scaled by 2^33 to
// integers (exact for points of magnitude 2^19 and more within 2^20 of the
// first point, which covers the grid's east and north ranges); the cross
// products are summed in 128-bit integers. Pure function, header only.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/geometry/geometry_types.h"

namespace platform::test {

// +1 counter-clockwise, -1 clockwise, 0 no area; nothing when a coordinate
// difference is not a whole number of 2^-33 steps or too large.
inline std::optional<int> exact_orientation(const geo_point* p, size_t n) {
  if (n < 3) return 0;
  auto scaled = [](double v, double o) -> std::optional<int64_t> {
    const long double d = std::ldexp(static_cast<long double>(v) - o, 33);
    if (!(std::fabs(d) < 0x1p53L) || d != std::trunc(d)) return std::nullopt;
    return static_cast<int64_t>(d);
  };
  __int128 sum = 0;
  for (size_t i = 1; i + 1 < n; ++i) {
    const auto ax = scaled(p[i].x, p[0].x), ay = scaled(p[i].y, p[0].y);
    const auto bx = scaled(p[i + 1].x, p[0].x), by = scaled(p[i + 1].y, p[0].y);
    if (!ax || !ay || !bx || !by) return std::nullopt;
    sum += static_cast<__int128>(*ax) * *by - static_cast<__int128>(*bx) * *ay;
  }
  return sum > 0 ? 1 : sum < 0 ? -1 : 0;
}

inline std::optional<int> exact_orientation(const vertex_list& v) {
  return exact_orientation(v.points.data(), v.points.size());
}

}  // namespace platform::test
