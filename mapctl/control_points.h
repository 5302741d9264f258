// The control-point subset search of georeferencing: which k of n pairs fit
// a transform best. Every k-subset of 0 ... n - 1 is tried in lexicographic
// order; each is fitted (georef_transform::solve) and scored by the square
// root of the mean distance between the transformed source points
// (transform_direct) and their targets, over all n pairs, so a subset is
// judged by how well it explains every control point and not only its own,
// which it fits exactly. A subset that cannot be solved scores infinite.
// The first subset of the least score wins; an equal score later does not
// replace it. Callers keep C(n, k) small: every subset is one solve.
//
// Pure functions over the caller's arrays; no shared state.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/geometry_values.h"

namespace velmo {

class georef_transform;

// The next k-subset of 0 ... n - 1 (ascending indexes) in lexicographic
// order; false, the subset unchanged, after the last.
bool next_control_point_subset(std::vector<int32_t>& subset, int32_t n);

// Fits `type` (0: georef_default_type of k) to the best k-subset of the
// pairs (sources[i] -> targets[i], n = the shorter of the two). Writes its
// k indexes to `subset_out` and adds its pairs to `transform_out`, solved,
// when given. With k < 1, n = 0 or k > n nothing is done.
void best_control_point_subset(int32_t type, std::span<const geo_point> sources,
                               std::span<const geo_point> targets, int32_t k,
                               std::vector<int32_t>* subset_out, georef_transform* transform_out);

}  // namespace velmo
