#include "terrain3d/terrain_queries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/geometry_clip.h"
#include "terrain3d/terrain_measures.h"
#include "terrain3d/terrain_model.h"

namespace terrain3d {
namespace {

constexpr float kE = 1600000.0f;
constexpr float kN = 4800000.0f;

terrain_point at(float dx, float dy, float z = 0) { return {kE + dx, kN + dy, z, 0}; }

TEST(PointInTriangle, EdgesAndVerticesInsideAndOneStepOutsideOut) {
  const terrain_point a = at(0, 0), b = at(10, 0), c = at(10, 10);
  struct Case {
    terrain_point p;
    bool inside;
  } cases[] = {
      {at(7, 3), true},
      {at(10, 0), true},                  // a vertex
      {at(5, 0), true},                   // on an edge
      {at(5, 5), true},                   // on the long edge
      {at(5, 5.5f), false},               // one float step north of it (0.5 m here)
      {at(5, -0.5f), false},
      {at(10.125f, 5), false},            // one float step east of the edge (0.125 m)
      {at(-1, -1), false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(point_in_triangle(k.p, a, b, c), k.inside) << k.p.x - kE << " " << k.p.y - kN;
    EXPECT_EQ(point_in_triangle(k.p, c, a, b), k.inside);  // vertex order does not matter
  }
  // The tolerance is absolute: near the origin a point off the edge by a
  // hundred-millionth of a unit is still outside.
  const terrain_point o{0, 0, 0, 0}, e{1, 0, 0, 0}, n{0, 1, 0, 0};
  EXPECT_TRUE(point_in_triangle({0.5f, 0.5f, 0, 0}, o, e, n));
  EXPECT_FALSE(point_in_triangle({0.5f, 0.50000006f, 0, 0}, o, e, n));
}

TEST(TrianglesAtPoint, ReturnsEveryTriangleHoldingThePoint) {
  const std::vector<terrain_point> model = {at(0, 0, 100), at(10, 0, 105), at(10, 10, 110),
                                            at(0, 0, 100), at(10, 10, 110), at(0, 10, 105)};
  const triangle_index index(model);
  EXPECT_EQ(triangles_at_point(model, index, at(7, 2)),
            (std::vector<terrain_point>(model.begin(), model.begin() + 3)));
  EXPECT_EQ(triangles_at_point(model, index, at(2, 7)),
            (std::vector<terrain_point>(model.begin() + 3, model.end())));
  // On the shared diagonal both triangles hold it.
  EXPECT_EQ(triangles_at_point(model, at(5, 5)).size(), 6u);
  // Inside a triangle's box but not the triangle; outside every box.
  EXPECT_TRUE(triangles_at_point(model, index, at(10.5f, 5)).empty());
  EXPECT_TRUE(triangles_at_point(model, index, at(50, 50)).empty());
  // An index of a larger model finds nothing out of range.
  const std::vector<terrain_point> part(model.begin(), model.begin() + 3);
  EXPECT_TRUE(triangles_at_point(part, index, at(2, 7)).empty());
}

TEST(PlaneSlope, AngleAndDownhillDirection) {
  struct Case {
    const char* what;
    terrain_point a, b, c;
    float slope, direction;
  } cases[] = {
      {"level", at(0, 0, 100), at(10, 0, 100), at(0, 10, 100), 0, 0},
      // z falls by 10 over 10 m towards the east: 45 degrees, downhill east.
      {"falls east", at(0, 0, 110), at(10, 0, 100), at(0, 10, 110), 45, 90},
      {"falls north", at(0, 0, 100), at(10, 0, 100), at(0, 10, 100 - 17.320508f), 60, 0},
      {"falls south", at(0, 0, 110), at(10, 0, 110), at(0, 10, 115.773503f), 30, 180},
      {"falls west", at(0, 0, 100), at(10, 0, 110), at(0, 10, 100), 45, -90},
      {"falls south-east", at(0, 0, 110), at(10, 0, 100), at(0, 10, 120), 54.735610f, 135},
  };
  for (const Case& k : cases) {
    for (bool reversed : {false, true}) {
      plane_slope_result r = reversed ? plane_slope(k.a, k.c, k.b) : plane_slope(k.a, k.b, k.c);
      EXPECT_NEAR(r.slope, k.slope, 1e-3) << k.what << " reversed " << reversed;
      EXPECT_NEAR(r.direction, k.direction, 1e-3) << k.what << " reversed " << reversed;
    }
  }
  // The normal is the plain cross product of the edges.
  plane_slope_result r = plane_slope(at(0, 0, 110), at(10, 0, 100), at(0, 10, 110));
  EXPECT_EQ(r.nx, 100);
  EXPECT_EQ(r.ny, 0);
  EXPECT_EQ(r.nz, 100);
  // Degenerate triangles give 0 and no division by zero.
  r = plane_slope(at(0, 0, 1), at(0, 0, 1), at(5, 5, 2));
  EXPECT_EQ(r.slope, 0);
  EXPECT_EQ(r.direction, 0);
}

TEST(TerrainOutline, GridRingRunsClockwiseFromTheBottomLeft) {
  // A 2 x 1 grid of cells 10 m, each cell split along its diagonal.
  auto cell = [](float x, std::vector<terrain_point>& m) {
    m.insert(m.end(), {at(x, 0, 1), at(x + 10, 0, 2), at(x + 10, 10, 3)});
    m.insert(m.end(), {at(x, 0, 1), at(x + 10, 10, 3), at(x, 10, 4)});
  };
  std::vector<terrain_point> model;
  cell(0, model);
  cell(10, model);
  std::vector<terrain_point> ring = terrain_outline(model);
  std::vector<std::pair<float, float>> xy;
  for (const terrain_point& p : ring)
    if (xy.empty() || xy.back() != std::pair{p.x - kE, p.y - kN}) xy.push_back({p.x - kE, p.y - kN});
  EXPECT_EQ(xy, (std::vector<std::pair<float, float>>{{0, 0}, {0, 10}, {10, 10}, {20, 10}, {20, 0}, {10, 0}}));
  EXPECT_EQ(polyline_length_2d(ring), 60);
  EXPECT_EQ(points_area_2d(ring), 200);
  EXPECT_TRUE(terrain_outline({}).empty());
}

TEST(Measures, OpenForTwoPointsClosedFromThree) {
  std::vector<terrain_point> pts = {at(0, 0, 100), at(3, 4, 112)};
  EXPECT_EQ(polyline_length_2d(pts), 5);
  EXPECT_EQ(polyline_length_3d(pts), 13);
  EXPECT_EQ(points_area_2d(pts), 0);
  pts.push_back(at(0, 4, 100));
  EXPECT_EQ(polyline_length_2d(pts), 12);
  EXPECT_EQ(points_area_2d(pts), 6);
  EXPECT_EQ(points_volume(pts), 6 * 12);
  EXPECT_EQ(points_min_coord(pts, axis::y), kN);
  EXPECT_EQ(points_max_coord(pts, axis::x), kE + 3);
  EXPECT_EQ(points_max_coord(pts, axis::z), 112);
  EXPECT_EQ(polyline_length_2d(std::vector<terrain_point>{at(1, 1)}), 0);
  EXPECT_EQ(points_min_coord({}, axis::z), 0);
}

}  // namespace
}  // namespace terrain3d

namespace terrain3d {
namespace {

TEST(ParcelModelHeights, ARingThatCrossesItselfCountsItsEvenOddRegion) {
  // A bow tie, its lobes west and east meeting at (50, 50), and a
  // pentagram, whose centre is wound twice and so lies outside. One small
  // triangle at height 7 is the model; it counts only where it shares area
  // with the region.
  const std::vector<terrain_point> bow_tie = {at(0, 0), at(100, 100), at(100, 0), at(0, 100)};
  std::vector<terrain_point> pentagram;
  for (int k = 0; k < 5; ++k) {
    const double a = M_PI / 2 + k * 4 * M_PI / 5;
    pentagram.push_back(at(float(100 * std::cos(a)), float(100 * std::sin(a))));
  }
  struct Case {
    const char* what;
    const std::vector<terrain_point>& parcel;
    float x, y;  // the triangle's corner; it spans 4 m east and north
    bool counts;
  };
  const Case cases[] = {
      {"in the west lobe", bow_tie, 5, 40, true},
      {"in the east lobe", bow_tie, 90, 55, true},
      {"between the lobes, north of the crossing", bow_tie, 48, 80, false},
      {"between the lobes, south of it", bow_tie, 48, 10, false},
      {"in a tip of the pentagram", pentagram, -2, 70, true},
      {"in its centre, wound twice", pentagram, -2, -2, false},
      {"outside it", pentagram, 70, 70, false},
  };
  for (const Case& c : cases) {
    const std::vector<terrain_point> model = {at(c.x, c.y, 7), at(c.x + 4, c.y, 7),
                                              at(c.x, c.y + 4, 7)};
    float bottom = 0, top = 0;
    EXPECT_EQ(parcel_model_heights(c.parcel, model, bottom, top), c.counts) << c.what;
    EXPECT_EQ(bottom, c.counts ? 7.0f : 1e9f) << c.what;
    EXPECT_EQ(top, c.counts ? 7.0f : -1e9f) << c.what;
  }
}

// Against the clipping kit itself, which nodes the whole ring: tangled
// rings on a grid of 2 m (shared vertices, sides along one another and
// along the triangles' sides) and triangles on the same grid.
TEST(ParcelModelHeights, AgreesWithTheClippingKitOnTangledRings) {
  std::mt19937 rng(20261229);
  std::uniform_int_distribution<int> cell(0, 8), points(3, 12);
  auto grid = [&] { return float(2 * cell(rng)); };
  int meeting = 0;
  for (int run = 0; run < 400; ++run) {
    std::vector<terrain_point> ring;
    const int n = points(rng);
    for (int i = 0; i < n; ++i) ring.push_back(at(grid(), grid()));
    std::vector<terrain_point> tri;
    do {
      tri = {at(grid(), grid(), 1), at(grid(), grid(), 2), at(grid(), grid(), 3)};
    } while ((tri[1].x - tri[0].x) * (tri[2].y - tri[0].y) ==
             (tri[1].y - tri[0].y) * (tri[2].x - tri[0].x));
    velmo::polygon ring_shape, tri_shape;
    velmo::vertex_list r, t;
    for (const terrain_point& p : ring) r.points.push_back({p.x, p.y});
    for (const terrain_point& p : tri) t.points.push_back({p.x, p.y});
    ring_shape.add_contour(std::move(r), 0);
    tri_shape.add_contour(std::move(t), 0);
    const bool kit = !velmo::geometry_clip(
                          velmo::clip_op::intersection, tri_shape,
                          velmo::geometry_clip(velmo::clip_op::unite, ring_shape, velmo::polygon()))
                          .empty();
    float bottom = 0, top = 0;
    std::string where;
    for (const terrain_point& p : ring)
      where += "(" + std::to_string(int(p.x - kE)) + "," + std::to_string(int(p.y - kN)) + ")";
    where += " in ";
    for (const terrain_point& p : tri)
      where += "(" + std::to_string(int(p.x - kE)) + "," + std::to_string(int(p.y - kN)) + ")";
    EXPECT_EQ(parcel_model_heights(ring, tri, bottom, top), kit) << where;
    meeting += kit;
  }
  EXPECT_GT(meeting, 100);
  EXPECT_LT(meeting, 380);
}

// A tangled parcel of 483 points over a model of 67 triangles (a fuzz
// finding): noded whole, its 4,050 pieces took seconds to find; cut per
// triangle the work is a few tests per side and triangle.
TEST(ParcelModelHeights, ATangledParcelLoadsWithWorkBoundedBySidesTimesTriangles) {
  const std::string data = VELMO_TEST_DATA_DIR;
  TerrainModel model;
  ASSERT_TRUE(
      model.LoadModel(u"" + std::u16string(data.begin(), data.end()) + u"/tangled_parcel.tri"));
  ASSERT_TRUE(
      model.LoadParcel(u"" + std::u16string(data.begin(), data.end()) + u"/tangled_parcel.pts"));
  const size_t sides = model.parcel().size(), triangles = model.vertices().size() / 3;
  ASSERT_EQ(sides, 483u);
  ASSERT_EQ(triangles, 67u);
  // The heights the clipping kit's whole noding gives.
  EXPECT_EQ(model.prism_bottom(), 103.4375f);
  EXPECT_EQ(model.prism_top(), 4801000.0f);
  float bottom = 0, top = 0;
  heights_work work;
  ASSERT_TRUE(
      parcel_model_heights(model.parcel(), model.vertices(), model.index(), bottom, top, &work));
  EXPECT_LE(work.triangles, int64_t(triangles));
  EXPECT_LE(work.side_tests, 2 * int64_t(sides) * work.triangles);
  // Picking and the outline on it stay within the model's size.
  EXPECT_LE(model.TrianglesAt(model.parcel()[0]).size(), model.vertices().size());
  EXPECT_LE(model.outline().size(), model.vertices().size());
}

}  // namespace
}  // namespace terrain3d
