#include "mapctl/control_points.h"

#include <gtest/gtest.h>

#include <vector>

#include "mapctl/georef_transform.h"

namespace {

using velmo::geo_point;

constexpr double kEast = 1'720'000, kNorth = 4'910'000;

TEST(ControlPoints, SubsetsComeInLexicographicOrder) {
  struct Case {
    int32_t n, k;
    std::vector<std::vector<int32_t>> want;
  };
  const Case cases[] = {
      {4, 3, {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}},
      {3, 3, {{0, 1, 2}}},
      {3, 1, {{0}, {1}, {2}}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> s;
    for (int32_t i = 0; i < c.k; ++i) s.push_back(i);
    std::vector<std::vector<int32_t>> seen = {s};
    while (velmo::next_control_point_subset(s, c.n)) seen.push_back(s);
    EXPECT_EQ(seen, c.want) << c.n << " choose " << c.k;
  }
}

// Four pairs of an affine sheet calibration: three corners and the centre
// of the sheet, whose target is off by 25 m. Wherever the centre stands in
// the list, the corners are the best subset: a fit through the centre
// misses the corner it leaves out by three times as much.
TEST(ControlPoints, TheSubsetWithoutTheOutlierWins) {
  const std::vector<geo_point> corners = {{150, 220}, {4800, 300}, {2400, 3500}};
  const geo_point centre{(150 + 4800 + 2400) / 3.0, (220 + 300 + 3500) / 3.0};
  auto target = [](geo_point p) {
    return geo_point{kEast + 0.2 * p.x - 0.01 * p.y, kNorth + 0.01 * p.x + 0.2 * p.y};
  };
  const std::vector<std::vector<int32_t>> want = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
  for (size_t outlier = 0; outlier < 4; ++outlier) {
    std::vector<geo_point> sources = corners, targets;
    sources.insert(sources.begin() + ptrdiff_t(outlier), centre);
    for (size_t i = 0; i < sources.size(); ++i) {
      geo_point t = target(sources[i]);
      if (i == outlier) t.y += 25;
      targets.push_back(t);
    }
    std::vector<int32_t> subset;
    velmo::georef_transform fitted;
    velmo::best_control_point_subset(0, sources, targets, 3, &subset, &fitted);
    EXPECT_EQ(subset, want[outlier]) << "outlier " << outlier;
    ASSERT_TRUE(fitted.solved());
    EXPECT_EQ(fitted.type(), velmo::kGeorefAffine);
    EXPECT_EQ(fitted.count(), 3);
    const geo_point p = fitted.transform_direct(2000, 2000);
    EXPECT_NEAR(p.x, target({2000, 2000}).x, 1e-6);
    EXPECT_NEAR(p.y, target({2000, 2000}).y, 1e-6);
  }
}

TEST(ControlPoints, ATieKeepsTheEarlierSubset) {
  // Shifts: pair 0 by (100, 0), pairs 1 and 2 by (100, 3). Subsets {1} and
  // {2} score the same, exactly, and better than {0}.
  const std::vector<geo_point> sources = {
      {kEast, kNorth}, {kEast + 40, kNorth}, {kEast, kNorth + 40}};
  const std::vector<geo_point> targets = {
      {kEast + 100, kNorth}, {kEast + 140, kNorth + 3}, {kEast + 100, kNorth + 43}};
  std::vector<int32_t> subset;
  velmo::best_control_point_subset(velmo::kGeorefShift, sources, targets, 1, &subset, nullptr);
  EXPECT_EQ(subset, (std::vector<int32_t>{1}));
  // Only the first subset for n = k.
  velmo::best_control_point_subset(velmo::kGeorefShift, sources, targets, 3, &subset, nullptr);
  EXPECT_EQ(subset, (std::vector<int32_t>{0, 1, 2}));
}

TEST(ControlPoints, AnUnsolvableSubsetNeverWins) {
  // The first three sources are collinear: the first subset cannot be
  // solved and must not be kept for that.
  const std::vector<geo_point> sources = {{0, 0}, {10, 10}, {20, 20}, {0, 20}};
  std::vector<geo_point> targets;
  for (const geo_point s : sources) targets.push_back({kEast + s.x, kNorth + s.y});
  std::vector<int32_t> subset;
  velmo::best_control_point_subset(velmo::kGeorefAffine, sources, targets, 3, &subset, nullptr);
  EXPECT_EQ(subset, (std::vector<int32_t>{0, 1, 3}));
}

TEST(ControlPoints, GuardsDoNothing) {
  const std::vector<geo_point> two = {{1, 2}, {3, 4}};
  struct Case {
    const char* name;
    std::vector<geo_point> points;
    int32_t k;
  };
  const Case cases[] = {{"n = 0", {}, 1}, {"k > n", two, 3}, {"k = 0", two, 0}, {"k < 0", two, -1}};
  for (const Case& c : cases) {
    std::vector<int32_t> subset = {42};
    velmo::georef_transform t;
    velmo::best_control_point_subset(0, c.points, c.points, c.k, &subset, &t);
    EXPECT_EQ(subset, (std::vector<int32_t>{42})) << c.name;
    EXPECT_EQ(t.count(), 0) << c.name;
  }
}

}  // namespace
