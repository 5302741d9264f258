#include "mapctl/shape_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/geometry_measures.h"

namespace velmo {
namespace {

constexpr double kE = 2300000.0, kN = 4900000.0;

// A polygon shape of the parts (each a list of points) with the part
// starts given, or consecutive when starts is empty.
shape_ptr polygon_shape(const std::vector<std::vector<geo_point>>& parts,
                        std::vector<int> starts = {}) {
  std::vector<double> x, y;
  std::vector<int> consecutive;
  for (const auto& part : parts) {
    consecutive.push_back(int(x.size()));
    for (const geo_point& p : part) {
      x.push_back(p.x);
      y.push_back(p.y);
    }
  }
  if (starts.empty()) starts = consecutive;
  return shape_ptr(SHPCreateObject(SHPT_POLYGON, 0, int(starts.size()), starts.data(), nullptr,
                                   int(x.size()), x.data(), y.data(), nullptr, nullptr));
}

const std::vector<geo_point> kClockwiseOuter = {
    {kE, kN}, {kE, kN + 100}, {kE + 100, kN + 100}, {kE + 100, kN}, {kE, kN}};
const std::vector<geo_point> kCounterClockwiseInner = {{kE + 10, kN + 10},
                                                       {kE + 30, kN + 10},
                                                       {kE + 30, kN + 30},
                                                       {kE + 10, kN + 30},
                                                       {kE + 10, kN + 10}};

TEST(ShapeConvert, ShapeToPolygon) {
  struct Case {
    const char* name;
    shape_ptr shape;
    bool converts;
    std::vector<int32_t> counts, holes;
  };
  Case cases[] = {
      {"outer and inner ring",
       polygon_shape({kClockwiseOuter, kCounterClockwiseInner}),
       true,
       {5, 5},
       {0, 1}},
      {"the middle of three parts empty",
       polygon_shape({kClockwiseOuter, {}, kCounterClockwiseInner}),
       true,
       {5, 5},
       {0, 1}},
      {"all parts empty", polygon_shape({{}, {}}), false, {}, {}},
      {"no parts", polygon_shape({}), false, {}, {}},
      {"starts past the vertices",
       polygon_shape({kClockwiseOuter}, {0, 3, 99}),
       true,
       {3, 2},
       {0, 0}},
      {"starts going back",
       polygon_shape({kClockwiseOuter, kCounterClockwiseInner}, {0, 7, 2}),
       true,
       {7, 3},
       {0, 1}},
  };
  for (Case& c : cases) {
    ASSERT_NE(c.shape, nullptr) << c.name;
    polygon p;
    EXPECT_EQ(shape_to_polygon(*c.shape, p), c.converts) << c.name;
    std::vector<int32_t> counts;
    for (const vertex_list& v : p.contour) counts.push_back(v.count());
    EXPECT_EQ(counts, c.counts) << c.name;
    EXPECT_EQ(p.hole, c.holes) << c.name;
  }
  polygon p;
  shape_to_polygon(*polygon_shape({kClockwiseOuter, kCounterClockwiseInner}), p);
  std::vector<geo_point> hole = kCounterClockwiseInner;
  std::reverse(hole.begin(), hole.end());
  EXPECT_EQ(p.contour[1].points, hole) << "holes are kept clockwise";
}

std::vector<geo_point> ring(double e, double n, double side, bool clockwise) {
  std::vector<geo_point> r = {{e, n}, {e + side, n}, {e + side, n + side}, {e, n + side}, {e, n}};
  if (clockwise) std::reverse(r.begin(), r.end());
  return r;
}

// Not every writer runs outer rings clockwise: the flags come from which
// ring lies inside which, and the rings are stored the control's way.
TEST(ShapeConvert, RingsFlaggedByNestingWhateverTheirOrientation) {
  struct Case {
    const char* name;
    std::vector<std::vector<geo_point>> parts;
    std::vector<int32_t> holes;
    double area;
  };
  const Case cases[] = {
      {"a clockwise square", {ring(kE, kN, 100, true)}, {0}, 10000},
      {"a counter-clockwise square", {ring(kE, kN, 100, false)}, {0}, 10000},
      {"a donut written by the rule",
       {ring(kE, kN, 100, true), ring(kE + 10, kN + 10, 20, false)},
       {0, 1},
       9600},
      {"a donut written the other way",
       {ring(kE, kN, 100, false), ring(kE + 10, kN + 10, 20, true)},
       {0, 1},
       9600},
      {"a donut with both rings one way",
       {ring(kE, kN, 100, false), ring(kE + 10, kN + 10, 20, false)},
       {0, 1},
       9600},
      {"the hole listed first",
       {ring(kE + 10, kN + 10, 20, true), ring(kE, kN, 100, false)},
       {1, 0},
       9600},
      {"a hole touching its ring at a corner",
       {ring(kE, kN, 100, false), {{kE, kN}, {kE + 20, kN + 10}, {kE + 10, kN + 20}, {kE, kN}}},
       {0, 1},
       10000 - 150},
      {"several parts, an island in a hole among them",
       {ring(kE, kN, 100, false), ring(kE + 10, kN + 10, 60, false),
        ring(kE + 20, kN + 20, 10, true), ring(kE + 300, kN, 50, false),
        ring(kE + 400, kN, 50, true)},
       {0, 1, 0, 0, 0},
       10000 - 3600 + 100 + 2500 + 2500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    polygon p;
    ASSERT_TRUE(shape_to_polygon(*polygon_shape(c.parts), p));
    EXPECT_EQ(p.hole, c.holes);
    for (int32_t i = 0; i < p.count(); ++i)
      EXPECT_EQ(ring_signed_area2(p.contour[size_t(i)]) < 0, p.hole[size_t(i)] != 0)
          << "outer rings counter-clockwise, holes clockwise: ring " << i;
    EXPECT_NEAR(polygon_area(p), c.area, 1e-6);
  }
}

TEST(ShapeConvert, PointsAndVertexLists) {
  shape_ptr two_parts = polygon_shape({kClockwiseOuter, kCounterClockwiseInner});
  vertex_list v;
  shape_to_vertex_list(*two_parts, v);
  ASSERT_EQ(v.count(), 10);
  EXPECT_EQ(v[5], kCounterClockwiseInner[0]);
  EXPECT_EQ(shape_to_point(*two_parts), kClockwiseOuter[0]);

  shape_ptr empty(SHPCreateSimpleObject(SHPT_POINT, 0, nullptr, nullptr, nullptr));
  EXPECT_EQ(shape_to_point(*empty), (geo_point{0, 0}));

  shape_ptr multi(
      vertex_list_to_shape(vertex_list{{{kE, kN}, {kE + 1, kN + 2}, {kE + 3, kN - 4}}}, 7));
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->nSHPType, SHPT_MULTIPOINT);
  EXPECT_EQ(multi->nShapeId, 7);
  EXPECT_EQ(multi->nParts, 0);
  ASSERT_EQ(multi->nVertices, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(multi->padfZ[i], 0.0);
    EXPECT_EQ(multi->padfM[i], 0.0);
  }
  EXPECT_EQ(multi->dfYMin, kN - 4);
  EXPECT_EQ(multi->dfXMax, kE + 3);
  shape_ptr none(vertex_list_to_shape(vertex_list{}, 1));
  EXPECT_EQ(none->nVertices, 0);

  shape_ptr point(point_to_shape(geo_point{kE + 0.5, kN + 0.25}, 3));
  EXPECT_EQ(point->nSHPType, SHPT_POINT);
  EXPECT_EQ(point->nShapeId, 3);
  EXPECT_EQ(shape_to_point(*point), (geo_point{kE + 0.5, kN + 0.25}));
}

TEST(ShapeConvert, PolygonToShape) {
  // One counter-clockwise outer contour of 4 distinct points.
  polygon p;
  p.add_contour(vertex_list{{{kE, kN}, {kE + 50, kN}, {kE + 50, kN + 50}, {kE, kN + 50}}}, 0);
  // A hole running clockwise, its closing point repeated.
  p.add_contour(vertex_list{{{kE + 10, kN + 10},
                             {kE + 10, kN + 20},
                             {kE + 20, kN + 20},
                             {kE + 20, kN + 10},
                             {kE + 10, kN + 10}}},
                1);
  int starts[2], types[2];
  shape_ptr s(polygon_to_shape(p, 4, starts, types));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->nSHPType, SHPT_POLYGON);
  EXPECT_EQ(s->nShapeId, 4);
  ASSERT_EQ(s->nParts, 2);
  EXPECT_EQ(s->nVertices, 10);
  EXPECT_EQ(s->panPartStart[1], 5);
  EXPECT_EQ(s->panPartType[0], SHPP_OUTERRING);
  EXPECT_EQ(s->panPartType[1], SHPP_INNERRING);
  EXPECT_EQ(starts[1], 5);
  EXPECT_EQ(types[1], SHPP_INNERRING);
  // Written closed, outer clockwise and hole counter-clockwise.
  EXPECT_EQ(s->padfX[4], s->padfX[0]);
  EXPECT_EQ(s->padfY[9], s->padfY[5]);
  vertex_list outer, hole;
  for (int i = 0; i < 5; ++i) outer.points.push_back({s->padfX[i], s->padfY[i]});
  for (int i = 5; i < 10; ++i) hole.points.push_back({s->padfX[i], s->padfY[i]});
  EXPECT_LT(ring_signed_area2(outer), 0.0);
  EXPECT_GT(ring_signed_area2(hole), 0.0);
  // The polygon is left reversed and without closing points.
  EXPECT_EQ(p.contour[0].count(), 4);
  EXPECT_EQ(p.contour[1].count(), 4);
  EXPECT_TRUE(ring_is_clockwise(p.contour[0]));
  // And it reads back with the same flags.
  polygon back;
  ASSERT_TRUE(shape_to_polygon(*s, back));
  EXPECT_EQ(back.hole, (std::vector<int32_t>{0, 1}));
}

}  // namespace
}  // namespace velmo
