#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/geometry_build.h"
#include "core/geometry_measures.h"
#include "core/geometry_parts.h"
#include "core/geometry_simplify.h"
#include "core/tests/geometry_test_util.h"

namespace velmo {
namespace {

using test::rect;
using test::with;

TEST(DouglasPeucker, CollinearPointsKeepOnlyTheEnds) {
  std::vector<geo_point> pts;
  for (int i = 0; i < 10; ++i) pts.push_back({double(i), 0});
  std::vector<uint8_t> keep(10, 0);
  EXPECT_EQ(douglas_peucker_marks(10, pts.data(), keep.data(), 0), 2);
  EXPECT_EQ(keep, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(DouglasPeucker, FarPointsKeptAndCoincidentEndsMeasuredFromTheEnd) {
  // Open line out and back: its ends coincide, and the far point must stay.
  const std::vector<geo_point> pts = {{0, 0}, {5, 0.05}, {10, 0}, {5, -0.05}, {0, 0}};
  std::vector<uint8_t> keep(pts.size(), 0);
  EXPECT_EQ(douglas_peucker_marks(int32_t(pts.size()), pts.data(), keep.data(), 0.1), 3);
  EXPECT_EQ(keep, (std::vector<uint8_t>{1, 0, 1, 0, 1}));
}

TEST(Simplify, ContourAndPolygon) {
  vertex_list sq{{{0, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0, 1}, {0, 0}}};
  EXPECT_TRUE(contour_simplify(sq, 0.1));
  EXPECT_EQ(sq.points, rect(0, 0, 1, 1).points);
  vertex_list plain = rect(0, 0, 1, 1);
  EXPECT_FALSE(contour_simplify(plain, 0.1));
  vertex_list tri{{{0, 0}, {1, 0}, {0.5, 0.01}}};
  EXPECT_FALSE(contour_simplify(tri, 5));
  EXPECT_EQ(tri.count(), 3);

  polygon src = with({{vertex_list{{{0, 0}, {2, 0}, {4, 0.01}, {4, 4}, {0, 4}, {0, 0}}}, 0},
                      {vertex_list{{{1, 1}, {2, 1}, {1, 2}}}, 1}});
  polygon dst;
  EXPECT_TRUE(polygon_simplify(src, dst, 0.1));
  EXPECT_EQ(src.contour[0].count(), 5) << "the source lost its closing repeat";
  ASSERT_EQ(dst.count(), 2);
  EXPECT_EQ(dst.contour[0].points, (std::vector<geo_point>{{0, 0}, {4, 0.01}, {4, 4}, {0, 4}}));
  EXPECT_EQ(dst.contour[1], src.contour[1]) << "3 points stay whatever the tolerance";
  EXPECT_EQ(dst.hole, src.hole);
  polygon again;
  EXPECT_FALSE(polygon_simplify(dst, again, 0.1));
}

TEST(ConvexHull, MonotoneChain) {
  const polygon p = with({{vertex_list{{{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}}}, 0}});
  polygon hull;
  polygon_convex_hull(p, hull);
  ASSERT_EQ(hull.count(), 1);
  EXPECT_EQ(hull.hole[0], 0);
  EXPECT_EQ(hull.contour[0].points,
            (std::vector<geo_point>{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}));
  const geo_point vertical[] = {{1, 0}, {1, 1}, {1, 3}};
  EXPECT_EQ(convex_hull_chain(vertical, 3), (std::vector<geo_point>{{1, 0}, {1, 3}, {1, 0}}));
  const geo_point single[] = {{1, 1}};
  EXPECT_EQ(convex_hull_chain(single, 1), (std::vector<geo_point>{{1, 1}, {1, 1}}));
  const geo_point collinear[] = {{0, 0}, {1, 1}, {2, 2}};
  EXPECT_EQ(convex_hull_chain(collinear, 3), (std::vector<geo_point>{{0, 0}, {2, 2}, {0, 0}}));
}

TEST(SplitParts, HolesGoToTheirOuterRing) {
  const polygon p = with({{rect(10, 0, 20, 10), 0},
                          {rect(0, 0, 5, 5), 0},
                          {rect(12, 2, 14, 4), 1},
                          {rect(50, 50, 51, 51), 1}});
  const std::vector<polygon> parts = polygon_split_parts(p);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].contour[0], p.contour[1]) << "smaller outer ring first";
  EXPECT_EQ(parts[0].count(), 1);
  ASSERT_EQ(parts[1].count(), 2);
  EXPECT_EQ(parts[1].contour[0], p.contour[0]);
  EXPECT_EQ(parts[1].contour[1], p.contour[2]);
  EXPECT_EQ(parts[1].hole, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(polygon_split_parts(polygon{}).empty());
}

TEST(SplitParts, SmallerRingClaimsNestedHoleFirst) {
  // An island with its own pond inside a lake of a big field: the pond
  // belongs to the island, the lake to the field.
  const polygon p = with({{rect(0, 0, 100, 100), 0},
                          {rect(10, 10, 90, 90), 1},
                          {rect(20, 20, 80, 80), 0},
                          {rect(40, 40, 60, 60), 1}});
  const std::vector<polygon> parts = polygon_split_parts(p);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].contour[0], p.contour[2]);
  ASSERT_EQ(parts[0].count(), 2);
  EXPECT_EQ(parts[0].contour[1], p.contour[3]);
  ASSERT_EQ(parts[1].count(), 2);
  EXPECT_EQ(parts[1].contour[1], p.contour[1]);
}

TEST(MergeIntoNeighbour, ChoosesMostSharedBoundary) {
  const polygon piece = with({{rect(0, 0, 1, 1), 0}});
  std::array<polygon, 3> n = {polygon{}, with({{rect(1, 0, 3, 0.5), 0}}),
                              with({{rect(-2, -2, 3, 0), 0}})};
  polygon_merge_into_neighbour(n, piece);
  EXPECT_TRUE(n[0].empty());
  EXPECT_NEAR(polygon_area(n[1]), 1, 1e-12) << "shares only half an edge";
  EXPECT_NEAR(polygon_area(n[2]), 11, 1e-9);
  EXPECT_EQ(n[2].count(), 1);

  std::array<polygon, 2> far = {with({{rect(10, 10, 11, 11), 0}}), with({{rect(20, 20, 21, 21), 0}})};
  polygon_merge_into_neighbour(far, piece);
  EXPECT_NEAR(polygon_area(far[0]), 2, 1e-9) << "no shared boundary: the first neighbour";
  EXPECT_EQ(far[0].count(), 2);
  EXPECT_NEAR(polygon_area(far[1]), 1, 1e-12);

  std::array<polygon, 1> none = {polygon{}};
  polygon_merge_into_neighbour(none, piece);
  EXPECT_TRUE(none[0].empty());
}

TEST(RemoveSmallContours, NoneOrAllLeaveThePolygon) {
  polygon p = with({{rect(0, 0, 10, 10), 0}, {rect(1, 1, 1.1, 1.1), 1}, {rect(20, 20, 20.1, 20.1), 0}});
  polygon q = p;
  EXPECT_FALSE(polygon_remove_small_contours(q, 1000));
  EXPECT_EQ(q, p);
  EXPECT_FALSE(polygon_remove_small_contours(q, 0.001));
  EXPECT_EQ(q, p);
  EXPECT_TRUE(polygon_remove_small_contours(q, 1));
  ASSERT_EQ(q.count(), 1);
  EXPECT_EQ(q.contour[0], p.contour[0]);
}

TEST(SharpCorners, RightAngleAgainstThreshold) {
  const polygon sq = with({{rect(0, 0, 1, 1), 0}});
  EXPECT_TRUE(polygon_sharp_corners(sq, 1.6, 0.1, nullptr));
  EXPECT_FALSE(polygon_sharp_corners(sq, 1.5, 0.1, nullptr));
  std::vector<sharp_corner> found;
  EXPECT_TRUE(polygon_sharp_corners(sq, 1.6, 0.1, &found));
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].corner, (geo_point{0, 0}));
  EXPECT_EQ(found[0].preceding, (geo_point{0, 1}));
  EXPECT_EQ(found[0].following, (geo_point{1, 0}));
  // A spike whose neighbours lie closer than the minimum distance is
  // measured against the farther points.
  const polygon spike = with({{vertex_list{{{0, 0}, {10, 0}, {10, 0.001}, {10.0005, 5}, {0, 5}}}, 0}});
  found.clear();
  polygon_sharp_corners(spike, 0.2, 0.01, &found);
  for (const sharp_corner& c : found) EXPECT_GE(std::hypot(c.corner.x - c.following.x, c.corner.y - c.following.y), 0.01);
  // Coincident points with no minimum distance make no corner.
  const polygon dup = with({{vertex_list{{{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 4}}}, 0}});
  EXPECT_FALSE(polygon_sharp_corners(dup, 1.0, 0.0, nullptr));
}

TEST(BuildShapes, QuadTriangleAndGrid) {
  polygon p = with({{rect(0, 0, 1, 1), 1}, {rect(2, 2, 3, 3), 0}});
  polygon_from_triangle(p, {0, 0}, {1, 0}, {0, 1});
  ASSERT_EQ(p.count(), 1);
  EXPECT_EQ(p.hole[0], 0);
  EXPECT_EQ(p.contour[0].count(), 3);
  polygon_from_quad(p, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  EXPECT_EQ(p.contour[0], rect(0, 0, 1, 1));
  struct Alloc {
    int32_t n;
    int32_t points;
  } allocs[] = {{4, 4}, {7, 7}, {1, 1}, {0, 0}, {-2, 0}};
  for (const Alloc& a : allocs) {
    p = with({{rect(0, 0, 1, 1), 0}, {rect(2, 2, 3, 3), 1}});
    polygon_alloc_contour(p, a.n);
    ASSERT_EQ(p.count(), 1) << a.n;
    EXPECT_EQ(p.hole[0], 0) << a.n;
    EXPECT_EQ(p.contour[0].count(), a.points) << a.n;
  }
  polygon_alloc_quad(p);
  ASSERT_EQ(p.count(), 1);
  EXPECT_EQ(p.contour[0].count(), 4);

  // A parcel ring moved by a shift of the national grid, and back.
  vertex_list ring = rect(1520000, 4810000, 1520040, 4810025);
  contour_translate(ring, 12.5, -7.25);
  EXPECT_EQ(ring, rect(1520012.5, 4809992.75, 1520052.5, 4810017.75));
  contour_translate(ring, -12.5, 7.25);
  EXPECT_EQ(ring, rect(1520000, 4810000, 1520040, 4810025));
  vertex_list none;
  contour_translate(none, 1, 1);
  EXPECT_TRUE(none.empty());

  point_grid g;
  point_grid_reset(g);
  ASSERT_EQ(g.points.count(), 100);
  EXPECT_EQ(g.points[0], (geo_point{0, 0}));
  EXPECT_EQ(g.points[1], (geo_point{0, 5})) << "column by column";
  EXPECT_EQ(g.points[10], (geo_point{5, 0}));
  EXPECT_EQ(g.points[99], (geo_point{45, 45}));
  g.angle = 90;
  g.count_x = 2;
  g.count_y = 1;
  g.origin_x = 1;
  g.origin_y = 1;
  point_grid_rotated(g);
  ASSERT_EQ(g.points.count(), 2);
  EXPECT_NEAR(g.points[1].x, 1, 1e-12);
  EXPECT_NEAR(g.points[1].y, 6, 1e-12);
  g.count_x = -3;
  point_grid_rotated(g);
  EXPECT_EQ(g.points.count(), 0);
}

}  // namespace
}  // namespace velmo
