#include "core/geometry_offset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/geometry_clip.h"
#include "core/geometry_contain.h"
#include "core/geometry_measures.h"
#include "core/tests/geometry_test_util.h"

namespace velmo {
namespace {

using test::rect;

void expect_points_near(const vertex_list& v, const std::vector<geo_point>& want) {
  ASSERT_EQ(v.points.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(v[i].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(v[i].y, want[i].y, 1e-9) << i;
  }
}

TEST(ContourOffset, SquareGrowsAndShrinks) {
  const vertex_list sq = rect(0, 0, 10, 10);
  vertex_list out;
  contour_offset(sq, out, 1);
  expect_points_near(out, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}});
  contour_offset(sq, out, -1);
  expect_points_near(out, {{1, 1}, {9, 1}, {9, 9}, {1, 9}});
  vertex_list cw = sq;
  std::reverse(cw.points.begin(), cw.points.end());
  contour_offset(cw, out, 1);
  EXPECT_NEAR(contour_area(out), 144, 1e-9) << "orientation does not matter";
  vertex_list closed = sq;
  closed.points.push_back(sq[0]);
  contour_offset(closed, out, 1);
  expect_points_near(out, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}});
}

TEST(ContourOffset, ProbeFindsCollapseAtMinusFive) {
  vertex_list probe, from;
  contour_offset_step(rect(0, 0, 10, 10), probe, &from, 0.01, -6);
  ASSERT_EQ(probe.count(), 4);
  ASSERT_EQ(from.count(), 4);
  for (int k = 0; k < 4; ++k) {
    const double la = std::hypot(from[(k + 1) % 4].x - from[k].x, from[(k + 1) % 4].y - from[k].y);
    const double lo = std::hypot(probe[(k + 1) % 4].x - probe[k].x, probe[(k + 1) % 4].y - probe[k].y);
    EXPECT_NEAR(-0.01 * la / (lo - la), -5, 1e-9);
  }
}

TEST(ContourOffset, MinusSixCollapsesThroughTheCentre) {
  vertex_list out;
  contour_offset(rect(0, 0, 10, 10), out, -6);
  // At -5 all four edges reach length 0; the last -1 acts on what is left.
  ASSERT_GE(out.count(), 1);
  EXPECT_LT(contour_area(out), 1e-9);
  for (const geo_point& p : out.points) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_NEAR(p.x, 5, 1.5);
    EXPECT_NEAR(p.y, 5, 1.5);
  }
}

TEST(ContourOffset, ShrinkingPastCollapseLeavesNoArea) {
  // Moving the edges of a collapsed contour further would turn them outwards
  // and grow a new shape outside the source.
  const struct {
    const char* name;
    vertex_list src;
    double d;
  } rows[] = {
      {"SquareBySix", rect(0, 0, 10, 10), -6},
      {"SquareBySevenAndAHalf", rect(0, 0, 10, 10), -7.5},
      {"StripByThree", rect(0, 0, 10, 2), -3},
      {"ThinTriangleByTwo", vertex_list{{{0, 0}, {10, 0}, {5, 1}}}, -2},
  };
  for (const auto& r : rows) {
    vertex_list out;
    contour_offset(r.src, out, r.d);
    ASSERT_GE(out.count(), 1) << r.name;
    EXPECT_LT(contour_area(out), 1e-6) << r.name;
    EXPECT_TRUE(contour_contains_all(r.src, out)) << r.name;
  }
  vertex_list out;
  contour_offset(rect(0, 0, 10, 10), out, -6);
  for (const geo_point& p : out.points) {
    EXPECT_NEAR(p.x, 5, 1e-6);
    EXPECT_NEAR(p.y, 5, 1e-6);
  }
  contour_offset(rect(0, 0, 10, 2), out, -3);
  for (const geo_point& p : out.points) EXPECT_NEAR(p.y, 1, 1e-6) << "the strip's middle line";
}

TEST(ContourOffset, GrowingClosesANotchWithoutASpike) {
  // A 30 x 30 C whose notch is 10 wide: growing by 5 closes it, and every
  // larger distance gives the plain square.
  const vertex_list c{{{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 20}, {30, 20}, {30, 30}, {0, 30}}};
  for (double d : {5.0, 6.0, 20.0}) {
    vertex_list out;
    contour_offset(c, out, d);
    EXPECT_EQ(out.count(), 4) << d;
    EXPECT_NEAR(contour_area(out), (30 + 2 * d) * (30 + 2 * d), 1e-6) << d;
  }
  vertex_list out;
  contour_offset(c, out, 4);
  EXPECT_EQ(out.count(), 8) << "the notch still open";
  EXPECT_NEAR(contour_area(out), 38 * 38 - 2 * 20, 1e-6);
}

TEST(ContourOffset, MitreAndBevelCorners) {
  vertex_list out, from;
  // Right angle: the mitre lies about 0.71 from the middle of the moved ends.
  contour_offset_step(rect(0, 0, 10, 10), out, &from, 1, 1);
  EXPECT_EQ(out.count(), 4);
  // A 10-degree tip gets two bevel points instead of a far mitre.
  const double t = std::tan(5 * M_PI / 180);
  const vertex_list tip{{{0, 0}, {100, -100 * t}, {100, 100 * t}}};
  contour_offset_step(tip, out, &from, 1, 1);
  ASSERT_EQ(out.count(), 4);
  EXPECT_EQ(from[0], tip[0]);
  EXPECT_EQ(from[1], tip[0]) << "both bevel points come from the tip";
  EXPECT_LT(out[0].x, 0.5);
  EXPECT_GT(out[0].x, -1.5);
}

TEST(PolygonOffset, HoleGrowsToo) {
  polygon p;
  p.add_contour(rect(0, 0, 10, 10), 0);
  p.add_contour(rect(4, 4, 6, 6), 1);
  polygon_offset(p, 1);
  ASSERT_EQ(p.count(), 2);
  EXPECT_EQ(p.hole, (std::vector<int32_t>{0, 1}));
  EXPECT_NEAR(contour_area(p.contour[0]), 144, 1e-9);
  EXPECT_NEAR(contour_area(p.contour[1]), 16, 1e-9);
}

TEST(LineBuffer, StadiumOfTwoPoints) {
  polygon b;
  line_buffer(vertex_list{{{0, 0}, {10, 0}}}, b, 1);
  ASSERT_EQ(b.count(), 1);
  EXPECT_EQ(b.hole[0], 0);
  // A 10 x 2 rectangle and two halves of a 16-gon of radius 1 (area 8 sin(pi/8) cos(pi/8) * 2).
  const double polygon16 = 8 * std::sin(2 * M_PI / 16);
  EXPECT_NEAR(polygon_area(b), 20 + polygon16, 1e-5);
  EXPECT_EQ(polygon_bbox(b), (extent{-1, -1, 11, 1}));
  EXPECT_TRUE(polygon_contains_point(b, {5, 0.99}));
  EXPECT_FALSE(polygon_contains_point(b, {5, 1.01}));
  EXPECT_EQ(b.contour[0].count(), 18) << "9 points of each end cap";

  line_buffer(vertex_list{{{0, 0}}}, b, 1);
  EXPECT_TRUE(b.empty());
}

TEST(LineBuffer, SlantedSegmentIsCovered) {
  polygon b;
  line_buffer(vertex_list{{{0, 0}, {3, 4}, {6, 0}}}, b, 0.5);
  ASSERT_EQ(b.count(), 1);
  for (const geo_point& p : {geo_point{1.5, 2}, geo_point{4.5, 2}, geo_point{3, 4}})
    EXPECT_TRUE(polygon_contains_point(b, p));
  EXPECT_FALSE(polygon_contains_point(b, {3, 1}));
  // Each slanted rectangle is 5 long and 1 wide.
  EXPECT_GT(polygon_area(b), 10);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

constexpr double kE = 2'440'000, kN = 4'650'000;

vertex_list at(std::vector<geo_point> local) {
  for (geo_point& p : local) p = {kE + p.x, kN + p.y};
  return vertex_list{std::move(local)};
}

vertex_list box(double x1, double y1, double x2, double y2) {
  return at({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

int32_t holes_of(const polygon& p) {
  int32_t n = 0;
  for (int32_t h : p.hole) n += h != 0;
  return n;
}

// A polygon set is valid when the kit reads it (all rings even-odd) as the
// same area and outer rings that its flags give.
void expect_valid(const polygon& p, const char* what) {
  const polygon read = geometry_clip(clip_op::unite, p, polygon{});
  EXPECT_NEAR(polygon_area(read), polygon_area(p), 1e-6 * std::max(1.0, polygon_area(p))) << what;
  EXPECT_EQ(polygon_outer_count(read), polygon_outer_count(p)) << what;
}

// The buffer is one valid polygon set: parts united, holes shrinking as the
// polygon grows and growing as it shrinks, notches narrower than twice the
// distance filled, with the corners of contour_offset_step.
TEST(PolygonBuffer, OneValidPolygonSet) {
  // A 100 m square with a slot 4 m wide and 60 m deep from its south side.
  const vertex_list slotted =
      at({{0, 0}, {48, 0}, {48, 60}, {52, 60}, {52, 0}, {100, 0}, {100, 100}, {0, 100}});
  vertex_list clockwise = box(0, 0, 100, 100);
  std::reverse(clockwise.points.begin(), clockwise.points.end());
  vertex_list hole_ccw = box(40, 40, 60, 60);
  struct Case {
    const char* what;
    polygon p;
    double d;
    double area;
    int32_t outer, holes;
  };
  const Case cases[] = {
      {"a square grown, mitred", test::with({{box(0, 0, 10, 10), 0}}), 1, 144, 1, 0},
      {"a square shrunk", test::with({{box(0, 0, 10, 10), 0}}), -1, 64, 1, 0},
      {"a square shrunk to nothing", test::with({{box(0, 0, 10, 10), 0}}), -6, 0, 0, 0},
      {"a hole shrinks as its polygon grows",
       test::with({{box(0, 0, 100, 100), 0}, {box(40, 40, 60, 60), 1}}), 5, 110 * 110 - 10 * 10, 1,
       1},
      {"a hole closes", test::with({{box(0, 0, 100, 100), 0}, {box(40, 40, 60, 60), 1}}), 12,
       124 * 124, 1, 0},
      {"a hole grows as its polygon shrinks",
       test::with({{box(0, 0, 100, 100), 0}, {box(40, 40, 60, 60), 1}}), -5, 90 * 90 - 30 * 30, 1,
       1},
      {"rings turned either way read by their flags", test::with({{clockwise, 0}, {hole_ccw, 1}}),
       5, 110 * 110 - 10 * 10, 1, 1},
      {"a slot narrower than twice the distance fills", test::with({{slotted, 0}}), 3, 106 * 106, 1,
       0},
      {"a slot wider than twice the distance stays", test::with({{slotted, 0}}), 1,
       102 * 102 - 2 * 60, 1, 0},
      {"parts that come to overlap are united",
       test::with({{box(0, 0, 10, 10), 0}, {box(20, 0, 30, 10), 0}}), 6, 2 * 22 * 22 - 2 * 22, 1,
       0},
      {"parts that stay apart stay two",
       test::with({{box(0, 0, 10, 10), 0}, {box(20, 0, 30, 10), 0}}), 2, 2 * 14 * 14, 2, 0},
      {"overlapping parts are read as their union",
       test::with({{box(0, 0, 10, 10), 0}, {box(5, 0, 15, 10), 0}}), 1, 17 * 12, 1, 0},
      {"a hole alone is nothing", test::with({{box(0, 0, 10, 10), 1}}), 3, 0, 0, 0},
      {"no distance: the polygon made valid", test::with({{clockwise, 0}}), 0, 10000, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    polygon out;
    ASSERT_TRUE(polygon_buffer(c.p, c.d, out));
    EXPECT_NEAR(polygon_area(out), c.area, 1e-6 * std::max(1.0, c.area));
    EXPECT_EQ(polygon_outer_count(out), c.outer);
    EXPECT_EQ(holes_of(out), c.holes);
    if (!out.empty()) expect_valid(out, c.what);
  }
  polygon out;
  EXPECT_FALSE(polygon_buffer(test::with({{box(0, 0, 10, 10), 0}}), NAN, out));
  EXPECT_TRUE(out.empty());
}

// Where moving each edge cannot cross another (convex rings grown), the
// buffer is the per-contour offset itself: same mitres, same bevels at
// corners too sharp for a mitre.
TEST(PolygonBuffer, CornersAsTheContourOffsetMitresThem) {
  const double t = std::tan(5 * M_PI / 180);
  struct Case {
    const char* what;
    vertex_list ring;
    double d;
  };
  const Case cases[] = {
      {"a right-angled triangle", at({{0, 0}, {80, 0}, {0, 60}}), 4},
      {"a tip of 10 degrees", at({{0, 0}, {100, -100 * t}, {100, 100 * t}}), 1},
      {"a tip of 10 degrees, far", at({{0, 0}, {100, -100 * t}, {100, 100 * t}}), 6},
      {"a hexagon", at({{0, 0}, {20, -10}, {40, 0}, {40, 25}, {20, 35}, {0, 25}}), 7.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    polygon own;
    own.add_contour(c.ring, 0);
    polygon_offset(own, c.d);
    polygon out;
    ASSERT_TRUE(polygon_buffer(test::with({{c.ring, 0}}), c.d, out));
    ASSERT_EQ(out.count(), 1);
    const polygon apart = geometry_clip(clip_op::exclusive_or, out, own);
    EXPECT_LT(polygon_area(apart), 1e-6 * polygon_area(own));
    EXPECT_NEAR(polygon_area(out), polygon_area(own), 1e-6 * polygon_area(own));
  }
}

}  // namespace
}  // namespace velmo
