// Inside the footprint library: rings back to map units, simplified, and
// the footprint area. Pure functions over their arguments.
#pragma once

#include <cstdint>
#include <vector>

#include "olivegrove/oli_raster.h"
#include "olivegrove/oli_trace.h"

namespace velmo::olive {

inline constexpr double kSimplifyTolerance = 0.5;  // map units

// Marks in `keep` the points of the open chain 0 .. n - 1 that Douglas-
// Peucker keeps at `tolerance`: the two ends always, and a point farthest
// from a kept range's segment (the first on ties) while it lies more than
// `tolerance` from it. `keep` is resized to n.
void oli_douglas_peucker(const double* xs, const double* ys, int32_t n, std::vector<char>& keep,
                         double tolerance);

// Converts every node to map units, drops each ring's closing repeat and
// simplifies the rest at kSimplifyTolerance; removes the holes whose area is
// below `min_hole_area`. Returns the area: outer rings add theirs, holes
// kept subtract theirs.
double oli_simplify_contours(oli_contour_list& list, double min_hole_area,
                             const oli_raster_transform& t);

}  // namespace velmo::olive
