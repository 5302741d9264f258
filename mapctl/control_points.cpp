#include "mapctl/control_points.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "mapctl/georef_transform.h"

namespace velmo {
namespace {

double subset_score(int32_t type, std::span<const geo_point> sources,
                    std::span<const geo_point> targets, const std::vector<int32_t>& subset) {
  georef_transform t;
  for (int32_t i : subset)
    t.add_control_point(sources[size_t(i)].x, sources[size_t(i)].y, targets[size_t(i)].x,
                        targets[size_t(i)].y);
  if (!t.solve(type)) return std::numeric_limits<double>::infinity();
  double sum = 0.0;
  for (size_t i = 0; i < sources.size(); ++i) {
    const geo_point p = t.transform_direct(sources[i].x, sources[i].y);
    sum += std::hypot(p.x - targets[i].x, p.y - targets[i].y);
  }
  const double score = std::sqrt(sum / double(sources.size()));
  return std::isfinite(score) ? score : std::numeric_limits<double>::infinity();
}

// C(n, k), or limit + 1 as soon as it is larger.
int64_t subsets_up_to(int32_t n, int32_t k, int64_t limit) {
  k = std::min(k, n - k);
  // C(n - k + i, i) for i = 1 .. k, each a whole number; the product of the
  // two factors is exact in 128 bits while the count stays at the limit.
  unsigned __int128 c = 1;
  for (int32_t i = 1; i <= k; ++i) {
    c = c * unsigned(n - k + i) / unsigned(i);
    if (c > uint64_t(limit)) return limit + 1;
  }
  return int64_t(c);
}

// splitmix64.
uint64_t next_random(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

bool next_control_point_subset(std::vector<int32_t>& subset, int32_t n) {
  const int32_t k = int32_t(subset.size());
  for (int32_t i = k - 1; i >= 0; --i) {
    if (subset[size_t(i)] < n - k + i) {
      ++subset[size_t(i)];
      for (int32_t j = i + 1; j < k; ++j) subset[size_t(j)] = subset[size_t(j - 1)] + 1;
      return true;
    }
  }
  return false;
}

subset_search best_control_point_subset(int32_t type, std::span<const geo_point> sources,
                                        std::span<const geo_point> targets, int32_t k,
                                        std::vector<int32_t>* subset_out,
                                        georef_transform* transform_out, int64_t limit) {
  subset_search search;
  const int32_t n = int32_t(std::min(sources.size(), targets.size()));
  if (k < 1 || n == 0 || k > n) return search;
  sources = sources.first(size_t(n));
  targets = targets.first(size_t(n));
  if (type == 0) type = georef_default_type(k);
  if (limit < 1) limit = control_point_subset_limit();
  limit = std::min<int64_t>(limit, int64_t(1) << 62);
  search.subsets = subsets_up_to(n, k, limit);
  search.cut = search.subsets > limit;

  std::vector<int32_t> subset(static_cast<size_t>(k));
  std::iota(subset.begin(), subset.end(), 0);
  std::vector<int32_t> best = subset;
  double best_score = subset_score(type, sources, targets, subset);
  search.tried = 1;
  auto consider = [&] {
    const double score = subset_score(type, sources, targets, subset);
    ++search.tried;
    if (score < best_score) {
      best_score = score;
      best = subset;
    }
  };
  if (!search.cut) {
    while (next_control_point_subset(subset, n)) consider();
  } else {
    // Subsets drawn evenly (Floyd's way), from a seed of n and k alone.
    uint64_t state = 0x9E3779B97F4A7C15ull ^ (uint64_t(n) << 32) ^ uint64_t(k);
    std::vector<bool> taken(static_cast<size_t>(n));
    while (search.tried < limit) {
      std::fill(taken.begin(), taken.end(), false);
      subset.clear();
      for (int32_t j = n - k; j < n; ++j) {
        const auto t = int32_t(next_random(state) % uint64_t(j + 1));
        const int32_t pick = taken[size_t(t)] ? j : t;
        taken[size_t(pick)] = true;
      }
      for (int32_t i = 0; i < n; ++i)
        if (taken[size_t(i)]) subset.push_back(i);
      consider();
    }
  }

  if (subset_out) *subset_out = best;
  if (transform_out) {
    for (int32_t i : best)
      transform_out->add_control_point(sources[size_t(i)].x, sources[size_t(i)].y,
                                       targets[size_t(i)].x, targets[size_t(i)].y);
    transform_out->solve(type);
  }
  return search;
}

}  // namespace velmo
