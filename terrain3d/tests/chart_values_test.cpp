#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "terrain3d/chart_profile.h"
#include "terrain3d/chart_slope.h"

namespace terrain3d {
namespace {

TEST(SlopePanel, BoxesAndNeedles) {
  struct Case {
    int32_t slope, direction;
    const char *degrees, *percent, *shown_direction;
    chart_point slope_end, direction_end;
  } cases[] = {
      // Nothing yet: the compass shows 358 and its needle points up.
      {0, 0, "0", "0", "358", {70, 160}, {164, 120}},
      // The grade is truncated, not rounded (57.7, 173.2).
      {30, 90, "30", "57", "88", {63, 135}, {179, 134}},
      {60, 180, "60", "173", "178", {45, 116}, {165, 149}},
      {45, 270, "45", "99", "268", {55, 124}, {150, 135}},  // tan 45 falls just below 1
      {10, -90, "10", "17", "268", {69, 151}, {150, 135}},
      // Vertical: the percent is held at the 32-bit limit.
      {90, 1, "90", "2147483647", "359", {20, 110}, {164, 120}},
  };
  for (const Case& c : cases) {
    slope_panel p = slope_panel_values("0\xB0 0' 0''", "0\xB0 0' 0''", 1234, c.slope, c.direction);
    EXPECT_EQ(p.longitude, "0\xB0 0' 0''");
    EXPECT_EQ(p.altitude, "1234");
    EXPECT_EQ(p.degrees, c.degrees);
    EXPECT_EQ(p.percent, c.percent) << c.slope;
    EXPECT_EQ(p.direction, c.shown_direction) << c.direction;
    EXPECT_EQ(p.slope_needle_end, c.slope_end) << c.slope;
    EXPECT_EQ(p.direction_needle_end, c.direction_end) << c.direction;
  }
}

std::vector<std::string> texts(const profile_chart& c) {
  std::vector<std::string> t;
  for (const scale_label& l : c.labels) t.push_back(l.text);
  return t;
}

TEST(Profile, ExamplePathLengthsClimbsGradesAndScale) {
  const std::vector<terrain_point> path = {{1600000, 4800000, 100, 0},
                                           {1600030, 4800040, 110, 0},
                                           {1600060, 4800080, 100, 0}};
  const profile_chart c = profile_chart_values(path, 500, 270);
  EXPECT_FLOAT_EQ(c.length_2d, 100);
  EXPECT_NEAR(c.length_3d, 2 * std::sqrt(2600.0), 1e-4);
  EXPECT_EQ(c.height_difference, 10);
  EXPECT_EQ(c.total_climb, 10);
  EXPECT_EQ(c.total_descent, 10);
  EXPECT_EQ(c.max_climb_grade, 20);
  EXPECT_EQ(c.max_descent_grade, 20);
  EXPECT_EQ(c.summary_lengths, "Lunghezza 2D: 100m,  Lunghezza 3D: 102m,  Dislivello: 10m;");
  EXPECT_EQ(c.summary_climbs, "Tot.Salita: 10m,  Tot.Discesa: 10m;  Max.Pendenza: Salita: 20% Discesa: 20%");
  EXPECT_EQ(texts(c), (std::vector<std::string>{"110", "105", "100"}));
  EXPECT_EQ(c.labels[0].y, 0);
  EXPECT_EQ(c.labels[1].y, 75);
  EXPECT_EQ(c.labels[2].y, 150);

  // Screen points: x from 50 to 490 by distance, y from 40 (top) to 190.
  using P = platform::gfx::PointF;
  EXPECT_EQ(c.outline, (std::vector<P>{{50, 190}, {270, 40}, {490, 190}, {490, 200}, {50, 200}, {50, 190}}));
}

TEST(Profile, DescendingPathHasNegativeDifference) {
  const std::vector<terrain_point> path = {{0, 0, 250, 0}, {0, 40, 240, 0}, {30, 40, 200, 0}};
  const profile_chart c = profile_chart_values(path, 500, 270);
  EXPECT_EQ(c.height_difference, -50);
  EXPECT_EQ(c.total_climb, 0);
  EXPECT_EQ(c.total_descent, 50);
  EXPECT_EQ(c.max_climb_grade, 0);
  EXPECT_NEAR(c.max_descent_grade, 100.0 * 40 / 30, 1e-9);
  EXPECT_EQ(c.summary_lengths, "Lunghezza 2D: 70m,  Lunghezza 3D: 91m,  Dislivello: -50m;");
}

TEST(Profile, AtMostFiveScaleLabels) {
  std::vector<terrain_point> path;
  for (int i = 0; i < 9; ++i) path.push_back({1600000.0f + 10 * i, 4800000, float(100 + (i % 3) * 10), 0});
  const profile_chart c = profile_chart_values(path, 500, 270);
  EXPECT_EQ(texts(c), (std::vector<std::string>{"120", "115", "110", "105", "100"}));
  EXPECT_EQ(c.labels.back().y, 150);
  EXPECT_EQ(c.outline.size(), path.size() + 3);
  for (size_t k = 2; k <= 4; ++k)
    EXPECT_EQ(profile_chart_values(std::span(path).first(k), 500, 270).labels.size(), k);
}

TEST(Profile, DegeneratePathsStayFinite) {
  struct Case {
    const char* what;
    std::vector<terrain_point> path;
    std::string lengths;
  } cases[] = {
      {"one point", {{1600000, 4800000, 100, 0}}, "Lunghezza 2D: 0m,  Lunghezza 3D: 0m,  Dislivello: 0m;"},
      {"two points at the origin", {{0, 0, 0, 0}, {0, 0, 0, 0}},
       "Lunghezza 2D: 0m,  Lunghezza 3D: 0m,  Dislivello: 0m;"},
      {"level path", {{1600000, 4800000, 100, 0}, {1600040, 4800030, 100, 0}, {1600080, 4800060, 100, 0}},
       "Lunghezza 2D: 100m,  Lunghezza 3D: 100m,  Dislivello: 0m;"},
      {"one place, two heights", {{1600000, 4800000, 100, 0}, {1600000, 4800000, 130, 0}},
       "Lunghezza 2D: 0m,  Lunghezza 3D: 30m,  Dislivello: 30m;"},
  };
  for (const Case& k : cases) {
    const profile_chart c = profile_chart_values(k.path, 500, 270);
    EXPECT_EQ(c.summary_lengths, k.lengths) << k.what;
    ASSERT_EQ(c.outline.size(), k.path.size() + 3) << k.what;
    for (const auto& p : c.outline) {
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << k.what;
      EXPECT_TRUE(p.x >= 50 && p.x <= 490 && p.y >= 40 && p.y <= 200) << k.what;
    }
    EXPECT_EQ(c.summary_climbs.find("inf"), std::string::npos) << k.what;
    EXPECT_EQ(c.summary_climbs.find("nan"), std::string::npos) << k.what;
  }
  // A level path is one label at the line it draws.
  const profile_chart level = profile_chart_values(cases[2].path, 500, 270);
  ASSERT_EQ(level.labels.size(), 1u);
  EXPECT_EQ(level.labels[0].text, "100");
  EXPECT_EQ(level.labels[0].y + 40, level.outline[0].y);
  // A single point stands in the middle; points at one place spread evenly.
  EXPECT_EQ(profile_chart_values(cases[0].path, 500, 270).outline[0].x, 270);
  EXPECT_EQ(profile_chart_values(cases[3].path, 500, 270).outline[1].x, 490);

  EXPECT_TRUE(profile_chart_values({}, 500, 270).outline.empty());
}

}  // namespace
}  // namespace terrain3d
