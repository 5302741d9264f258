// The control-point subset search of georeferencing: which k of n pairs fit
// a transform best. Every k-subset of 0 ... n - 1 is tried in lexicographic
// order; each is fitted (georef_transform::solve) and scored by the square
// root of the mean distance between the transformed source points
// (transform_direct) and their targets, over all n pairs, so a subset is
// judged by how well it explains every control point and not only its own,
// which it fits exactly. A subset that cannot be solved scores infinite.
// The first subset of the least score wins; an equal score later does not
// replace it.
//
// Every subset is one solve, and C(n, k) grows fast (a third-order fit, ten
// pairs a subset, has 30 million subsets of 30 pairs). When C(n, k) is above
// the limit the search is cut: it tries the first subset and then limit - 1
// others drawn evenly from all of them (a fixed sequence, the same every
// time), and keeps the best of those. Its result says so.
//
// Pure functions over the caller's arrays; control_point_subset_limit reads
// the settings. No shared state.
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

// The subsets one search tries at most: the setting "ControlPointSubsetLimit"
// (environment VELMO_CONTROL_POINT_SUBSET_LIMIT) of the server settings key
// (server/net_settings.h), kDefaultSubsetLimit when unset or below 1. The
// default keeps the whole search up to third-order fits of 20 pairs, about
// a second and a half.
inline constexpr int64_t kDefaultSubsetLimit = 200000;
int64_t control_point_subset_limit();

struct subset_search {
  int64_t subsets = 0;  // C(n, k), or limit + 1 when larger
  int64_t tried = 0;
  bool cut = false;  // C(n, k) was above the limit: not every subset was tried
};

// Fits `type` (0: georef_default_type of k) to the best k-subset of the
// pairs (sources[i] -> targets[i], n = the shorter of the two), trying at
// most `limit` subsets (0: control_point_subset_limit()). Writes its k
// indexes to `subset_out` and adds its pairs to `transform_out`, solved,
// when given. With k < 1, n = 0 or k > n nothing is done (nothing tried).
subset_search best_control_point_subset(int32_t type, std::span<const geo_point> sources,
                                        std::span<const geo_point> targets, int32_t k,
                                        std::vector<int32_t>* subset_out,
                                        georef_transform* transform_out, int64_t limit = 0);

}  // namespace velmo
