#include "mapctl/control_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "mapctl/georef_transform.h"
#include "testsupport/scoped_env.h"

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

// Pairs of a sheet mapped by one affine map, `outliers` of them 40 m off
// (every seventh pair from the fourth on).
struct sheet {
  std::vector<geo_point> sources, targets;
  std::vector<bool> off;
  explicit sheet(int n, int outliers) {
    for (int i = 0; i < n; ++i) {
      const geo_point s{100.0 + 337 * (i % 6) + 11 * i, 80.0 + 291 * (i / 6) + 13 * ((i * i) % 5)};
      geo_point t = target(s);
      const bool bad = i % 7 == 3 && i / 7 < outliers;
      if (bad) t.x += 40;
      sources.push_back(s);
      targets.push_back(t);
      off.push_back(bad);
    }
  }
  static geo_point target(geo_point p) {
    return {kEast + 0.2 * p.x - 0.01 * p.y, kNorth + 0.01 * p.x + 0.2 * p.y};
  }
  // The score the search gives a subset's affine fit.
  double score(const std::vector<int32_t>& subset) const {
    velmo::georef_transform t;
    for (int32_t i : subset)
      t.add_control_point(sources[size_t(i)].x, sources[size_t(i)].y, targets[size_t(i)].x,
                          targets[size_t(i)].y);
    if (!t.solve(velmo::kGeorefAffine)) return INFINITY;
    double sum = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
      const geo_point p = t.transform_direct(sources[i].x, sources[i].y);
      sum += std::hypot(p.x - targets[i].x, p.y - targets[i].y);
    }
    return std::sqrt(sum / double(sources.size()));
  }
};

TEST(ControlPoints, ASearchAboveItsLimitIsCutAndKeepsTheBestItTried) {
  // Eight pairs, one off: 56 subsets of three.
  const sheet s(8, 1);
  std::vector<int32_t> full;
  const velmo::subset_search all = velmo::best_control_point_subset(
      velmo::kGeorefAffine, s.sources, s.targets, 3, &full, nullptr, 1000);
  EXPECT_FALSE(all.cut);
  EXPECT_EQ(all.subsets, 56);
  EXPECT_EQ(all.tried, 56);
  struct Case {
    int64_t limit;
    bool cut;
    int64_t tried;
  };
  for (const Case c :
       {Case{56, false, 56}, Case{55, true, 55}, Case{10, true, 10}, Case{1, true, 1}}) {
    SCOPED_TRACE(c.limit);
    std::vector<int32_t> subset, again;
    const velmo::subset_search r = velmo::best_control_point_subset(
        velmo::kGeorefAffine, s.sources, s.targets, 3, &subset, nullptr, c.limit);
    EXPECT_EQ(r.cut, c.cut);
    EXPECT_EQ(r.tried, c.tried);
    EXPECT_EQ(r.subsets, c.cut ? c.limit + 1 : 56);
    ASSERT_EQ(subset.size(), 3u);
    if (!c.cut) {
      EXPECT_EQ(subset, full);
    }
    // Never worse than the first subset, which is always tried, and the
    // same every time.
    EXPECT_LE(s.score(subset), s.score({0, 1, 2}));
    EXPECT_GE(s.score(subset), s.score(full));
    velmo::best_control_point_subset(velmo::kGeorefAffine, s.sources, s.targets, 3, &again, nullptr,
                                     c.limit);
    EXPECT_EQ(again, subset);
  }
}

TEST(ControlPoints, ThirdOrderOnThirtyPairsIsCutAtTheSetting) {
  // C(30, 10) is 30 million subsets of ten: the search stops at the limit
  // the setting gives, and what it tried still leaves out the two pairs
  // that are off, so the fit holds every other pair.
  velmo::testing::scoped_env limit("VELMO_CONTROL_POINT_SUBSET_LIMIT", "3000");
  const sheet s(30, 2);
  velmo::georef_transform t;
  for (size_t i = 0; i < s.sources.size(); ++i)
    t.add_control_point(s.sources[i].x, s.sources[i].y, s.targets[i].x, s.targets[i].y);
  ASSERT_TRUE(t.solve(velmo::kGeorefThirdOrder));
  const velmo::subset_search& r = t.last_subset_search();
  EXPECT_TRUE(r.cut);
  EXPECT_EQ(r.tried, 3000);
  for (size_t i = 0; i < s.sources.size(); ++i) {
    if (s.off[i]) continue;
    const geo_point p = t.transform_direct(s.sources[i].x, s.sources[i].y);
    EXPECT_NEAR(p.x, s.targets[i].x, 1e-3) << i;
    EXPECT_NEAR(p.y, s.targets[i].y, 1e-3) << i;
  }
  // A transform's own limit comes before the setting.
  t.subset_limit = 50;
  ASSERT_TRUE(t.solve(velmo::kGeorefThirdOrder));
  EXPECT_EQ(t.last_subset_search().tried, 50);
  // Just enough pairs: no search.
  velmo::georef_transform three;
  for (int i = 0; i < 3; ++i)
    three.add_control_point(s.sources[size_t(i)].x, s.sources[size_t(i)].y, s.targets[size_t(i)].x,
                            s.targets[size_t(i)].y);
  ASSERT_TRUE(three.solve(velmo::kGeorefAffine));
  EXPECT_EQ(three.last_subset_search().tried, 0);
}

TEST(ControlPoints, TheLimitSetting) {
  struct Case {
    std::optional<std::string> value;
    int64_t limit;
  };
  const Case cases[] = {
      {std::nullopt, velmo::kDefaultSubsetLimit}, {"5000", 5000},
      {"0", velmo::kDefaultSubsetLimit},          {"-3", velmo::kDefaultSubsetLimit},
      {"many", velmo::kDefaultSubsetLimit},       {"9000000000", 9000000000}};
  for (const Case& c : cases) {
    velmo::testing::scoped_env e("VELMO_CONTROL_POINT_SUBSET_LIMIT", c.value);
    EXPECT_EQ(velmo::control_point_subset_limit(), c.limit) << c.value.value_or("unset");
  }
}

}  // namespace
