// Parcels as a cadastral sheet has them: a grid of adjacent quadrilaterals
// on the national grid whose shared corners are jittered (so no edge is
// axis-parallel), every third cell split in two at the midpoints of its
// lower and upper edges, which leaves a T-junction in the edges of the
// cells below and above. Neighbours share their borders vertex for vertex
// except at those T-junctions. Deterministic for a seed. Used by the
// layer-command tests and by the benchmarks.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "core/geometry_values.h"

namespace velmo::testing {

inline constexpr double kParcelEast = 1650000.0, kParcelNorth = 4810000.0;
inline constexpr double kParcelWidth = 30.0, kParcelHeight = 40.0;

// The parcels of a cols x rows grid, row by row from the south-west, at
// most `limit` of them (0: all).
inline std::vector<polygon> parcel_grid(int32_t cols, int32_t rows, uint32_t seed,
                                        size_t limit = 0) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> jitter(-4.0, 4.0);
  std::vector<geo_point> nodes(size_t((cols + 1) * (rows + 1)));
  for (int32_t j = 0; j <= rows; ++j)
    for (int32_t i = 0; i <= cols; ++i)
      nodes[size_t(j * (cols + 1) + i)] = {kParcelEast + i * kParcelWidth + jitter(rng),
                                           kParcelNorth + j * kParcelHeight + jitter(rng)};
  auto node = [&](int32_t i, int32_t j) { return nodes[size_t(j * (cols + 1) + i)]; };
  auto mid = [](const geo_point& a, const geo_point& b) {
    return geo_point{(a.x + b.x) / 2, (a.y + b.y) / 2};
  };
  auto ring = [](std::vector<geo_point> pts) {
    polygon p;
    p.add_contour(vertex_list{std::move(pts)}, 0);
    return p;
  };
  std::vector<polygon> out;
  for (int32_t j = 0; j < rows; ++j) {
    for (int32_t i = 0; i < cols; ++i) {
      const geo_point a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1),
                      d = node(i, j + 1);
      if ((i + j) % 3 == 0) {
        const geo_point lower = mid(a, b), upper = mid(d, c);
        out.push_back(ring({a, lower, upper, d}));
        out.push_back(ring({lower, b, c, upper}));
      } else {
        out.push_back(ring({a, b, c, d}));
      }
    }
  }
  if (limit && out.size() > limit) out.resize(limit);
  return out;
}

}  // namespace velmo::testing
