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

void best_control_point_subset(int32_t type, std::span<const geo_point> sources,
                               std::span<const geo_point> targets, int32_t k,
                               std::vector<int32_t>* subset_out, georef_transform* transform_out) {
  const int32_t n = int32_t(std::min(sources.size(), targets.size()));
  if (k < 1 || n == 0 || k > n) return;
  sources = sources.first(size_t(n));
  targets = targets.first(size_t(n));
  if (type == 0) type = georef_default_type(k);

  std::vector<int32_t> subset(static_cast<size_t>(k));
  std::iota(subset.begin(), subset.end(), 0);
  std::vector<int32_t> best = subset;
  double best_score = subset_score(type, sources, targets, subset);
  while (next_control_point_subset(subset, n)) {
    const double score = subset_score(type, sources, targets, subset);
    if (score < best_score) {
      best_score = score;
      best = subset;
    }
  }

  if (subset_out) *subset_out = best;
  if (transform_out) {
    for (int32_t i : best)
      transform_out->add_control_point(sources[size_t(i)].x, sources[size_t(i)].y,
                                       targets[size_t(i)].x, targets[size_t(i)].y);
    transform_out->solve(type);
  }
}

}  // namespace velmo
