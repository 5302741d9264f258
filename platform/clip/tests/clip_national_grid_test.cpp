// The kit at national-grid magnitudes (east 1.5e6-2.6e6, north 4.0e6-5.2e6
// metres): result rings keep their orientation against an exact signed
// area, and neighbours whose shared border has T-junctions stay apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/clip/clip.h"
#include "platform/clip/tests/clip_test_util.h"
#include "platform/clip/tests/exact_orientation.h"

namespace platform {
namespace {

using test::area;
using test::exact_orientation;
using test::holes;
using test::poly;

const double kEps = 2.220446049250313e-16;  // counts as the tolerance floor

// The shifts added to the small fixtures below.
const std::vector<geo_point> kShifts = {{1.5e6, 4.6e6}, {2.6e6, 5.2e6}};

vertex_list shifted(std::vector<geo_point> pts, geo_point by) {
  for (geo_point& p : pts) p = {p.x + by.x, p.y + by.y};
  return vertex_list{std::move(pts)};
}

vertex_list box(double x1, double y1, double x2, double y2, geo_point by = {}) {
  return shifted({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, by);
}


// Every outer ring runs counter-clockwise and every hole clockwise by the
// exact signed area of its points.
void expect_exact_orientation(const polygon& r, const std::string& what) {
  for (int32_t i = 0; i < r.count(); ++i) {
    const std::optional<int> sign = exact_orientation(r.contour[i]);
    ASSERT_TRUE(sign.has_value()) << what << ": coordinates out of the helper's range";
    EXPECT_EQ(*sign, r.hole[i] ? -1 : 1) << what << ": contour " << i << " flag " << r.hole[i];
  }
}

struct orientation_case {
  std::string name;
  clip_op op;
  // The fixtures, given the shift.
  polygon (*a)(geo_point);
  polygon (*b)(geo_point);
  int contours;
  int hole_count;
  double area;
};

void PrintTo(const orientation_case& c, std::ostream* os) { *os << c.name; }

// Twice the signed area is +0.0001996: a needle of 11.5 m with a height of
// 17 micrometres, given counter-clockwise.
polygon needle(geo_point by) {
  return poly({shifted({{-7.3716207743, -7.8403990269},
                        {-0.974208951, 1.7413278818},
                        {-4.172929287, -3.0495259762}},
                       by)});
}
polygon needle_cw(geo_point by) {
  polygon p = needle(by);
  std::swap(p.contour[0].points[0], p.contour[0].points[1]);
  return p;
}
polygon around_needle(geo_point by) { return poly({box(-19, -19, 11, 11, by)}); }

// A strip 40 m long and 0.1 mm wide, at an angle.
polygon strip(geo_point by) {
  const double c = std::cos(0.7), s = std::sin(0.7), w = 1e-4;
  return poly({shifted({{0, 0}, {40 * c, 40 * s}, {40 * c - w * s, 40 * s + w * c}, {-w * s, w * c}},
                       by)});
}
polygon around_strip(geo_point by) { return poly({box(-5, -5, 45, 45, by)}); }
polygon half_of_strip(geo_point by) { return poly({box(-5, -5, 20, 45, by)}); }

// A field of 100 x 80 m with a pond of 10 x 5, both rings given the wrong
// way round.
polygon field(geo_point by) {
  polygon p = poly({box(0, 0, 100, 80, by), box(40, 30, 50, 35, by)}, {0, 1});
  std::reverse(p.contour[0].points.begin(), p.contour[0].points.end());
  std::reverse(p.contour[1].points.begin(), p.contour[1].points.end());
  return p;
}
polygon west_of_field(geo_point by) { return poly({box(-10, -10, 55, 90, by)}); }
polygon east_of_field(geo_point by) { return poly({box(90, -10, 150, 90, by)}); }

class ClipOrientationAtGrid : public ::testing::TestWithParam<orientation_case> {};

TEST_P(ClipOrientationAtGrid, RingsAgreeWithExactArea) {
  const orientation_case& c = GetParam();
  for (const geo_point& by : kShifts) {
    const std::string what = c.name + " at " + std::to_string(by.x) + "," + std::to_string(by.y);
    polygon r;
    ASSERT_TRUE(clip(c.op, c.a(by), c.b(by), r, kEps)) << what;
    EXPECT_EQ(r.count(), c.contours) << what;
    EXPECT_EQ(holes(r), c.hole_count) << what;
    EXPECT_NEAR(area(r), c.area, 1e-6 + 1e-9 * c.area) << what;
    expect_exact_orientation(r, what);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClipOrientationAtGrid,
    ::testing::Values(
        orientation_case{"NeedleInBox", clip_op::intersection, needle, around_needle, 1, 0,
                         0.0000998},
        orientation_case{"ClockwiseNeedleInBox", clip_op::intersection, needle_cw, around_needle,
                         1, 0, 0.0000998},
        orientation_case{"BoxLessNeedleHasHole", clip_op::difference, around_needle, needle, 2, 1,
                         900 - 0.0000998},
        orientation_case{"NeedleXorBox", clip_op::exclusive_or, needle_cw, around_needle, 2, 1,
                         900 - 0.0000998},
        orientation_case{"StripInBox", clip_op::intersection, strip, around_strip, 1, 0, 0.004},
        orientation_case{"HalfStrip", clip_op::intersection, strip, half_of_strip, 1, 0,
                         0.004 * (20 / std::cos(0.7)) / 40},
        orientation_case{"BoxLessStripHasHole", clip_op::difference, around_strip, strip, 2, 1,
                         2500 - 0.004},
        orientation_case{"FieldAndPond", clip_op::intersection, field, west_of_field, 2, 1,
                         55 * 80 - 50},
        orientation_case{"UnionKeepsPond", clip_op::unite, field, east_of_field, 2, 1,
                         8000 - 50 + 60 * 100 - 10 * 80},
        orientation_case{"FieldLessStrip", clip_op::difference, field, strip, 2, 1,
                         8000 - 50 - 0.004}),
    [](const auto& info) { return info.param.name; });

TEST(ClipOrientationAtGrid, ReportedNeedleComesBackCounterClockwise) {
  // The case as found: the needle itself, away from the grid's ranges.
  const polygon tri = poly({vertex_list{{{-3486007.3716207743, -796737.8403990269},
                                         {-3486000.974208951, -796728.2586721182},
                                         {-3486004.172929287, -796733.0495259762}}}});
  const polygon around =
      poly({box(-3486019, -796749, -3485989, -796719)});
  polygon r;
  ASSERT_TRUE(clip(clip_op::intersection, tri, around, r, kEps));
  ASSERT_EQ(r.count(), 1);
  EXPECT_EQ(r.hole[0], 0);
  expect_exact_orientation(r, "reported needle");
}

TEST(ClipOrientationAtGrid, ManyNeedlesKeepOrientationAndHoleFlags) {
  // 400 needles of 5-15 m with twice their area 1e-4 to 1e-3, each way round.
  std::mt19937_64 rng(13);
  std::uniform_real_distribution<double> place(0, 1000), turn(0, 2 * M_PI), length(5, 15),
      twice_area(1e-4, 1e-3);
  for (int i = 0; i < 400; ++i) {
    const geo_point by = kShifts[i % kShifts.size()];
    const geo_point o{by.x + place(rng), by.y + place(rng)};
    const double a = turn(rng), d = length(rng), h = twice_area(rng) / d;
    const double ux = std::cos(a), uy = std::sin(a);
    vertex_list tri{{o,
                     {o.x + d * ux, o.y + d * uy},
                     {o.x + 0.5 * d * ux - h * uy, o.y + 0.5 * d * uy + h * ux}}};
    if (rng() % 2) std::reverse(tri.points.begin(), tri.points.end());
    const polygon needle_poly = poly({tri});
    const polygon around = poly({box(o.x - 20, o.y - 20, o.x + 20, o.y + 20)});
    const std::string what = "needle " + std::to_string(i);
    polygon r;
    ASSERT_TRUE(clip(clip_op::intersection, needle_poly, around, r, kEps)) << what;
    ASSERT_EQ(r.count(), 1) << what;
    EXPECT_EQ(r.hole[0], 0) << what;
    expect_exact_orientation(r, what);
    ASSERT_TRUE(clip(clip_op::difference, around, needle_poly, r, kEps)) << what;
    ASSERT_EQ(r.count(), 2) << what;
    EXPECT_EQ(holes(r), 1) << what;
    expect_exact_orientation(r, what);
  }
}

// Two neighbours along the border from a1 to a2 (relative to the shift): the
// first lies to the left of it, the second to the right, each `depth` deep.
// Each side's ring has vertices on the border at its own fractions of it, so
// every such vertex of one side lies on an edge of the other: T-junctions.
struct neighbours_case {
  std::string name;
  geo_point a1, a2;
  double depth;
  std::vector<double> first_on_border, second_on_border;
};

void PrintTo(const neighbours_case& c, std::ostream* os) { *os << c.name; }

struct neighbours {
  polygon first, second;
  std::vector<geo_point> junctions;  // every vertex strictly inside the border
  double first_perimeter = 0;
};

neighbours build(const neighbours_case& c, geo_point by) {
  const geo_point p{by.x + c.a1.x, by.y + c.a1.y}, q{by.x + c.a2.x, by.y + c.a2.y};
  const double len = std::hypot(q.x - p.x, q.y - p.y);
  const double nx = -(q.y - p.y) / len * c.depth, ny = (q.x - p.x) / len * c.depth;
  auto at = [&](double t) { return geo_point{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)}; };
  neighbours n;
  vertex_list a{{p}};
  for (double t : c.first_on_border) a.points.push_back(at(t));
  a.points.insert(a.points.end(), {q, {q.x + nx, q.y + ny}, {p.x + nx, p.y + ny}});
  vertex_list b{{q}};
  for (auto t = c.second_on_border.rbegin(); t != c.second_on_border.rend(); ++t)
    b.points.push_back(at(*t));
  b.points.insert(b.points.end(), {p, {p.x - nx, p.y - ny}, {q.x - nx, q.y - ny}});
  for (double t : c.first_on_border) n.junctions.push_back(at(t));
  for (double t : c.second_on_border) n.junctions.push_back(at(t));
  n.first_perimeter = 2 * (len + c.depth);
  n.first = poly({a});
  n.second = poly({b});
  return n;
}

class ClipNeighboursAtGrid : public ::testing::TestWithParam<neighbours_case> {};

TEST_P(ClipNeighboursAtGrid, SharedBorderStaysShared) {
  const neighbours_case& c = GetParam();
  for (const geo_point& by : kShifts) {
    const std::string what = c.name + " at " + std::to_string(by.x) + "," + std::to_string(by.y);
    const neighbours n = build(c, by);
    const double first_area = area(n.first), second_area = area(n.second);
    // Snap rounding moves a vertex by at most half the grid on each axis.
    const double slack = n.first_perimeter * clip_tolerance_floor;

    polygon r;
    ASSERT_TRUE(clip(clip_op::intersection, n.first, n.second, r, kEps)) << what;
    EXPECT_TRUE(r.empty()) << what << ": overlap of " << area(r);

    ASSERT_TRUE(clip(clip_op::unite, n.first, n.second, r, kEps)) << what;
    EXPECT_EQ(r.count(), 1) << what;
    EXPECT_EQ(holes(r), 0) << what;
    EXPECT_NEAR(area(r), first_area + second_area, 2 * slack) << what;
    expect_exact_orientation(r, what);
    for (const vertex_list& k : r.contour)
      for (const geo_point& v : k.points)
        for (const geo_point& j : n.junctions)
          EXPECT_GT(std::hypot(v.x - j.x, v.y - j.y), 1e-3) << what << ": slit at a junction";

    ASSERT_TRUE(clip(clip_op::difference, n.first, n.second, r, kEps)) << what;
    EXPECT_EQ(r.count(), 1) << what;
    EXPECT_EQ(holes(r), 0) << what;
    EXPECT_NEAR(area(r), first_area, slack) << what;
    expect_exact_orientation(r, what);
    polygon again;
    ASSERT_TRUE(clip(clip_op::intersection, r, n.second, again, kEps)) << what;
    EXPECT_TRUE(again.empty()) << what << ": the remainder still overlaps by " << area(again);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClipNeighboursAtGrid,
    ::testing::Values(
        neighbours_case{"OneJunction", {0, 0}, {1732.0508, 1000.3}, 50, {}, {0.37}},
        neighbours_case{"JunctionsOnBothSides",
                        {3.25, -7.5},
                        {2413.77, 861.2},
                        80,
                        {0.4, 0.6667},
                        {0.2, 0.55, 0.81}},
        neighbours_case{"SteepBorder", {0, 0}, {123.4567, 2345.678}, 30, {0.5}, {0.1, 0.3, 0.9}},
        neighbours_case{"FallingBorder", {0, 0}, {1987.65, -1234.5}, 40, {0.123, 0.789},
                        {0.333, 0.5}},
        neighbours_case{"ShortBorder", {10, 10}, {45.3, -11.7}, 20, {0.71}, {0.29}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform
