// Inside the footprint library: building and releasing its result record
// (layout in core/ntt_geometry.h). Every block comes from malloc and is
// released only by oli_free_geometry. No shared state.
#pragma once

#include <vector>

#include "core/ntt_geometry.h"
#include "olivegrove/oli_raster.h"
#include "olivegrove/oli_trace.h"

namespace velmo::olive {

inline constexpr int32_t kTenGonPoints = 10;

// The radius of the ten-sided ring of a tree: the circle of 1.068 times
// `tree_area`, so that the inscribed ten-gon has about `tree_area`.
double oli_tree_radius(double tree_area);

// A polygon record: one part per contour in list order (kind 2 for holes,
// 1 otherwise), then a ten-sided ring round every tree without a link, in
// input order. Throws std::bad_alloc when memory runs out.
ntt_geometry* oli_build_record(const oli_contour_list& list,
                               const std::vector<oli_tree_entry>& trees,
                               const oli_raster_transform& t, double tree_area);

// Null is ignored.
void oli_free_geometry(ntt_geometry* g);

}  // namespace velmo::olive
