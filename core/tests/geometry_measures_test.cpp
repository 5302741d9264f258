#include "core/geometry_measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/geometry_contain.h"
#include "core/geometry_proximity.h"
#include "core/geometry_segments.h"
#include "core/tests/geometry_test_util.h"

namespace velmo {
namespace {

using test::rect;
using test::with;

// A C shape: a 3 x 3 square without its middle-right notch (1..3, 1..2).
const vertex_list kC{{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {3, 2}, {3, 3}, {0, 3}}};

TEST(GeometryMeasures, SquareWithHole) {
  const vertex_list sq = rect(0, 0, 1, 1);
  vertex_list cw = sq;
  std::reverse(cw.points.begin(), cw.points.end());
  EXPECT_EQ(contour_area(sq), 1);
  EXPECT_EQ(contour_area(cw), 1);
  EXPECT_EQ(contour_length(cw), 4);
  EXPECT_EQ(vertex_list_open_length(sq), 3);
  const polygon p = with({{sq, 0}, {rect(0.25, 0.25, 0.75, 0.75), 1}});
  EXPECT_EQ(polygon_area(p), 0.75);
  EXPECT_EQ(polygon_perimeter(p), 6);
  EXPECT_EQ(line_length(p), 4.5);
  EXPECT_LT(polygon_area(with({{rect(0, 0, 1, 1), 0}, {rect(0, 0, 2, 2), 1}})), 0);
  EXPECT_EQ(polygon_area(polygon{}), 0);
  EXPECT_EQ(polygon_bbox(p), (extent{0, 0, 1, 1}));
  EXPECT_EQ(polygon_bbox(polygon{}), (extent{}));
  EXPECT_EQ(polygon_longest_contour(p), 0);
  EXPECT_EQ(polygon_longest_contour(polygon{}), -1);
  EXPECT_EQ(polygon_box_ratio(p), 100);
  EXPECT_EQ(polygon_axis_parallel_length(p), 6);
}

TEST(GeometryMeasures, CoincidentPoints) {
  const vertex_list same{{{2, 2}, {2, 2}, {2, 2}}};
  EXPECT_EQ(contour_area(same), 0);
  EXPECT_EQ(contour_length(same), 0);
  EXPECT_FALSE(contour_contains_point(same, {2, 2}));
  EXPECT_EQ(vector_angle(same, 0, 1), -1);
  const geo_point pts[] = {{0, 0}, {1, 0}, {1, 0}};
  EXPECT_EQ(vertex_angle(pts, 0, 1, 2), -1);
}

TEST(GeometryMeasures, CShape) {
  const polygon c = with({{kC, 0}});
  EXPECT_EQ(contour_area(kC), 7);
  EXPECT_EQ(contour_length(kC), 16);
  EXPECT_NEAR(polygon_box_ratio(c), 100.0 * 9 / 7, 1e-12);
  EXPECT_FALSE(polygon_contains_point(c, {2, 1.5})) << "the notch";
  // The box centre (1.5, 1.5) lies in the notch.
  const geo_point edge = polygon_label_point(c, true, nullptr, 0);
  EXPECT_EQ(edge, (geo_point{1.5, 1})) << "the first of the equally near edges";
  // One step left or right stays on the notch's edge (outside by the
  // crossing test); one step down is inside.
  const geo_point inside = polygon_label_point(c, true, nullptr, 0.1);
  EXPECT_TRUE(polygon_contains_point(c, inside));
  EXPECT_EQ(inside.x, 1.5);
  EXPECT_NEAR(inside.y, 0.9, 1e-12);
  EXPECT_EQ(polygon_label_point(c, false, nullptr, 0.1), (geo_point{1.5, 1.5}));
  const extent box{0, 0, 1, 1};
  EXPECT_EQ(polygon_label_point(c, true, &box, 0), (geo_point{0.5, 0.5}));
  EXPECT_EQ(polygon_right_angle_share(c, 0.01, 0.5), 100);
}

TEST(GeometryContain, CrossingTestEdgesAndCounter) {
  const vertex_list sq = rect(0, 0, 1, 1);
  EXPECT_TRUE(contour_contains_point(sq, {0, 0.5})) << "left edge";
  EXPECT_FALSE(contour_contains_point(sq, {1, 0.5})) << "right edge";
  const polygon holed = with({{rect(0, 0, 4, 4), 0}, {rect(1, 1, 2, 2), 1}});
  EXPECT_FALSE(polygon_contains_point(holed, {1.5, 1.5}));
  EXPECT_TRUE(polygon_contains_point(holed, {3, 3}));
  const polygon overlapping = with({{rect(0, 0, 2, 2), 0}, {rect(1, 0, 3, 2), 0}});
  EXPECT_TRUE(polygon_contains_point(overlapping, {1.5, 1})) << "two outer rings";
  const vertex_list pts{{{0.5, 0.5}, {3, 3}, {1.5, 1.5}, {-1, 0}}};
  EXPECT_EQ(points_inside_polygon(holed, pts).points, (std::vector<geo_point>{{0.5, 0.5}, {3, 3}}));
  EXPECT_TRUE(contour_contains_all(sq, vertex_list{}));
  EXPECT_FALSE(contour_contains_all(sq, pts));
}

TEST(GeometryProximity, NearestVertexAndEdge) {
  const polygon p = with({{rect(0, 0, 2, 2), 0}, {rect(10, 0, 12, 2), 0}});
  nearest_point v = polygon_nearest_vertex(p, 6, 1);  // (2,1)... equally near (2,0),(2,2),(10,0),(10,2)
  EXPECT_EQ(v.point, (geo_point{2, 0}));
  EXPECT_EQ(v.contour, 0);
  EXPECT_EQ(v.index, 1);
  v = polygon_nearest_vertex(p, 11.9, 0.1);
  EXPECT_EQ(v.contour, 1);
  EXPECT_EQ(v.index, 1);
  nearest_point e = polygon_nearest_edge_point(p, 1, -0.5);
  EXPECT_EQ(e.point, (geo_point{1, 0}));
  EXPECT_EQ(e.index, 0);
  e = polygon_nearest_edge_point(p, -0.5, 1);
  EXPECT_EQ(e.point, (geo_point{0, 1}));
  EXPECT_EQ(e.index, 3) << "the closing edge";
  EXPECT_EQ(index_wrap(5, 4), 1);
  EXPECT_EQ(index_wrap(-1, 4), 3);
  EXPECT_EQ(vertex_list_distance(p.contour[0], 0, 6), std::hypot(2.0, 2.0));
}

TEST(GeometryProximity, FeetAndAngles) {
  segment_foot_result f = segment_foot(1, 5, 0, 0, 2, 2);
  EXPECT_NEAR(f.foot.x, 3, 1e-12);
  EXPECT_FALSE(f.on_segment);
  f = segment_foot_within(2.05, 2.0, 0, 0, 2, 2, 0.1);
  EXPECT_TRUE(f.on_segment) << "within the widened box";
  f = segment_foot_within(-0.05, -0.05, 0, 0, 2, 0, 0.1);
  EXPECT_TRUE(f.on_segment);
  f = segment_foot_within(5, 5, 0, 0, 2, 0, 0.1);
  EXPECT_FALSE(f.on_segment);
  const geo_point o{0, 0};
  EXPECT_DOUBLE_EQ(vector_angle(geo_point{0, -1}, o), 1.5 * std::numbers::pi);
  EXPECT_DOUBLE_EQ(vertex_angle(geo_point{1, 0}, o, geo_point{0, 1}), std::numbers::pi / 2);
  EXPECT_NEAR(vertex_angle(geo_point{1, 0.1}, o, geo_point{1, -0.1}), 2 * std::atan(0.1), 1e-12)
      << "measured across the 0 direction";
  EXPECT_GT(turn_test({0, 0}, {1, 0}, {0, 1}), 0);
  EXPECT_DOUBLE_EQ(direction_angle({0, 1}, {0, 0}), std::numbers::pi / 2);
}

TEST(GeometrySegments, IntersectionCases) {
  struct row {
    const char* name;
    geo_point a1, a2, b1, b2;
    geo_point point;
    bool within;
  } rows[] = {
      {"Crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, {1, 1}, true},
      {"VerticalA", {1, -1}, {1, 1}, {0, 0}, {2, 0}, {1, 0}, true},
      {"VerticalB", {0, 0}, {2, 0}, {1, -1}, {1, 1}, {1, 0}, true},
      {"BothVertical", {0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}, false},
      {"Parallel", {0, 0}, {2, 1}, {0, 1}, {2, 2}, {2, 1}, false},
      {"Collinear", {0, 0}, {2, 0}, {1, 0}, {3, 0}, {2, 0}, false},
      {"BeyondTheEnd", {0, 0}, {1, 1}, {3, 0}, {4, -1}, {1.5, 1.5}, false},
      {"MeetAtEndpoint", {0, 0}, {1, 1}, {1, 1}, {2, 0}, {1, 1}, true},
  };
  for (const row& r : rows) {
    const segment_intersection_result s = segment_intersection(r.a1, r.a2, r.b1, r.b2);
    EXPECT_NEAR(s.point.x, r.point.x, 1e-12) << r.name;
    EXPECT_NEAR(s.point.y, r.point.y, 1e-12) << r.name;
    EXPECT_EQ(s.within, r.within) << r.name;
  }
}

TEST(GeometrySegments, GapOfNearlyParallelSegments) {
  geo_point a1{10, 0}, a2{0, 0}, b1{2, 0.005}, b2{5, 0.005};
  segment_gap_result g = segment_gap(a1, a2, b1, b2);
  EXPECT_EQ(a1, (geo_point{0, 0})) << "endpoints put in order of x";
  EXPECT_NEAR(g.overlap_or_gap, 3, 1e-12);
  EXPECT_NEAR(g.mean_distance, 0.005, 1e-3);
  geo_point c1{0, 0}, c2{4, 0}, d1{2, 0.005}, d2{7, 0.005};
  g = segment_gap(c1, c2, d1, d2);
  EXPECT_NEAR(g.overlap_or_gap, 2, 1e-12) << "the common stretch";
  geo_point e1{0, 0}, e2{1, 0}, f1{5, 0.005}, f2{6, 0.005};
  g = segment_gap(e1, e2, f1, f2);
  EXPECT_LT(g.overlap_or_gap, 0);
  EXPECT_NEAR(g.overlap_or_gap, -4, 1e-3);
  const vertex_list strip{{{0, 0}, {10, 0}, {10, 0.005}, {0, 0.005}}};
  EXPECT_NEAR(vertex_list_segment_gap(strip, 0, 2).overlap_or_gap, 10, 1e-12);
}

TEST(GeometryMeasures, ParallelSidesShare) {
  // A 10 x 4 rectangle: its long sides face each other over their whole length.
  const polygon r = with({{rect(0, 0, 10, 4), 0}});
  EXPECT_NEAR(polygon_parallel_sides_share(r, 0.1, 1, 0.5), 100, 1e-9);
  // A parallelogram whose bottom (0..10) and top (4..14) face over 6.
  const polygon g = with({{vertex_list{{{0, 0}, {10, 0}, {14, 4}, {4, 4}}}, 0}});
  EXPECT_NEAR(polygon_parallel_sides_share(g, 0.1, 1, 0.5), 60, 1e-9);
  EXPECT_EQ(polygon_parallel_sides_share(r, 0.1, 100, 0.5), 0) << "no pair stands apart";
}

}  // namespace
}  // namespace velmo
