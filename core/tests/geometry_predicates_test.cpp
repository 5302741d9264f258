#include "core/geometry_predicates.h"
#include "core/tests/geometry_test_util.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>

namespace velmo {
namespace {

using test::square;
using test::with;

TEST(SpatialPredicates, Codes) {
  struct row {
    std::string name;
    int32_t code;
  } rows[] = {{"contains", 1}, {"CROSSES", 2}, {"Disjoint", 3}, {"equal", 4},
              {"intersects", 5}, {"touches", 6}, {"wItHiN", 7}, {"within ", 9999},
              {"", 9999},         {"inside", 9999}};
  for (const row& r : rows) EXPECT_EQ(spatial_predicate_code(r.name), r.code) << r.name;
}

struct pair_case {
  std::string name;
  polygon a, b;
  double t;
  // contains, crosses, disjoint, equal, intersects, touches, within
  bool expect[7];
};

void PrintTo(const pair_case& c, std::ostream* os) { *os << c.name; }

// Two parcels at national-grid magnitudes along a falling shared border: the
// east one has a vertex half-way along it, the west one three vertices on it
// (T-junctions). They touch and, even with no tolerance, do not intersect.
polygon east_parcel() {
  const geo_point p{1500000, 4600000}, q{1501987.65, 4598765.5};
  const geo_point mid{p.x + 0.5 * (q.x - p.x), p.y + 0.5 * (q.y - p.y)};
  return with({{vertex_list{{p, {p.x + 30, p.y - 1.5}, {q.x + 30, q.y - 1.5}, q, mid}}, 0}});
}
polygon west_parcel() {
  const geo_point p{1500000, 4600000}, q{1501987.65, 4598765.5};
  auto at = [&](double t) { return geo_point{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)}; };
  return with({{vertex_list{{p, at(0.1), at(0.3), at(0.9), q, {q.x - 30, q.y + 1.5},
                             {p.x - 30, p.y + 1.5}}},
                0}});
}

class PolygonPredicates : public ::testing::TestWithParam<pair_case> {};

TEST_P(PolygonPredicates, Table) {
  const pair_case& c = GetParam();
  for (int32_t code = 1; code <= 7; ++code)
    EXPECT_EQ(spatial_predicate(code, c.a, c.b, c.t), c.expect[code - 1]) << "code " << code;
  EXPECT_FALSE(spatial_predicate(predicate_unknown, c.a, c.b, c.t));
}

INSTANTIATE_TEST_SUITE_P(
    Squares, PolygonPredicates,
    ::testing::Values(
        pair_case{"Identical", square(0, 0, 1, 1), square(0, 0, 1, 1), 0.001,
                  {true, false, false, true, true, true, true}},
        pair_case{"SharedEdge", square(0, 0, 1, 1), square(1, 0, 2, 1), 0.001,
                  {false, false, true, false, false, true, false}},
        pair_case{"SmallInLarge", square(1, 1, 2, 2), square(0, 0, 4, 4), 0.001,
                  {false, false, false, false, true, false, true}},
        pair_case{"LargeAroundSmall", square(0, 0, 4, 4), square(1, 1, 2, 2), 0.001,
                  {true, false, false, false, true, false, false}},
        pair_case{"HalfOverlap", square(0, 0, 2, 2), square(1, 0, 3, 2), 0.001,
                  {false, true, false, false, true, true, false}},
        // With a tolerance above the overlap's difference to each square's
        // area (2) the overlap no longer crosses, and counts as equal.
        pair_case{"HalfOverlapLargeTolerance", square(0, 0, 2, 2), square(1, 0, 3, 2), 2.5,
                  {true, false, true, true, true, true, true}},
        pair_case{"TouchingParcelsWithTJunctions", east_parcel(), west_parcel(), 0.0,
                  {false, false, true, false, false, true, false}},
        pair_case{"FarApart", square(0, 0, 1, 1), square(5, 5, 6, 6), 0.001,
                  {false, false, true, false, false, false, false}},
        pair_case{"NegativeToleranceIntersects", square(0, 0, 1, 1), square(5, 5, 6, 6), -1,
                  {false, false, true, false, true, false, false}}),
    [](const auto& info) { return info.param.name; });

TEST(SharedBoundary, RatioAndAsymmetry) {
  const polygon a = square(0, 0, 1, 1), b = square(1, 0, 3, 1), c = square(1, 0, 2, 1);
  EXPECT_NEAR(polygon_shared_boundary_ratio(a, c, 0.001), 0.25, 1e-12);
  EXPECT_NEAR(polygon_shared_boundary_ratio(a, b, 0.001), 0.25, 1e-12);
  EXPECT_NEAR(polygon_shared_boundary_ratio(b, a, 0.001), 1.0 / 6, 1e-12);
  EXPECT_TRUE(std::isnan(polygon_shared_boundary_ratio(polygon{}, a, 0.001)));
  EXPECT_FALSE(spatial_predicate(predicate_touches, polygon{}, a, 0.001));
  // A closing repeat adds a zero-length edge and nothing else.
  polygon closed = a;
  closed.contour[0].points.push_back({0, 0});
  EXPECT_NEAR(polygon_shared_boundary_ratio(closed, c, 0.001), 0.25, 1e-12);
}

TEST(SharedBoundary, SegmentOverlap) {
  const geo_point o{0, 0}, x10{10, 0};
  EXPECT_NEAR(segment_overlap_length(o, x10, {2, 0.0005}, {5, 0.0005}, 0.001), 3, 1e-9);
  EXPECT_NEAR(segment_overlap_length({2, 0}, {5, 0}, o, x10, 0.001), 3, 1e-9);
  EXPECT_NEAR(segment_overlap_length(o, x10, {8, 0}, {15, 0}, 0.001), 2, 1e-9);
  EXPECT_EQ(segment_overlap_length(o, x10, {2, 1}, {5, 1}, 0.001), 0);
  EXPECT_EQ(segment_overlap_length(o, x10, {5, -1}, {5, 1}, 0.001), 0) << "crossing";
}

TEST(SpatialPredicates, MultipointEqual) {
  const vertex_list a{{{1, 1}}}, b{{{1.0005, 1}}}, two{{{1, 1}, {1, 1}}};
  EXPECT_TRUE(multipoint_equal(a, b, 0.001));
  EXPECT_FALSE(multipoint_equal(a, b, 0.0001));
  EXPECT_FALSE(multipoint_equal(a, two, 1));
  EXPECT_TRUE(multipoint_equal(vertex_list{}, vertex_list{}, 0));
  EXPECT_FALSE(multipoint_equal(vertex_list{{{0, 0}, {5, 0}}}, vertex_list{{{0, 0}, {5, 0}}}, 0.1))
      << "every point of A within t of every point of B";
}

TEST(SpatialPredicates, IntersectsRect) {
  const polygon p = square(0, 0, 2, 2);
  EXPECT_TRUE(polygon_intersects_rect(p, 1, 1, 5, 5));
  EXPECT_TRUE(polygon_intersects_rect(p, 5, 5, 1, 1)) << "reversed corners";
  EXPECT_FALSE(polygon_intersects_rect(p, 2, 0, 5, 5)) << "touching edge only";
  EXPECT_FALSE(polygon_intersects_rect(p, 3, 3, 5, 5));
}

}  // namespace
}  // namespace velmo
