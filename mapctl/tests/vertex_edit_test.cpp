// The vertex modes: moving, inserting and merging away vertices of
// neighbouring polygons, which move together where they are shared and
// stay valid, not overlapping polygons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/geometry_clip.h"
#include "core/geometry_measures.h"
#include "mapctl/layer_walk.h"
#include "mapctl/tests/layer_fixture.h"
#include "mapctl/tests/mouse_fixture.h"
#include "mapctl/tests/polygon_validity.h"

namespace velmo {
namespace {

using testing::at;
using testing::grid_square;
using testing::kEast;
using testing::kNorth;
using testing::mouse_session;
using testing::valid_polygon;

// Two neighbouring 100 m squares sharing the edge x = 100 (ids 1 and 2).
struct vertex_edit : ::testing::Test {
  map_control ctl;
  mouse_session s{ctl};
  map_layer* parcels = nullptr;

  void SetUp() override {
    parcels = ctl.add_layer("parcels", geometry_kind::polygon);
    rs().add_geometry(grid_square(kEast, kNorth, 100), 1);
    rs().add_geometry(grid_square(kEast + 100, kNorth, 100), 2);
    s.events.clear();
  }
  recordset& rs() { return *parcels->recordset(); }
  const polygon& poly(int32_t id) { return *polygon_of(rs(), id); }
  // The press in mode 5 at one point, the release at the other.
  void drag_vertex(geo_point from, geo_point to) {
    set_mode(ctl, 5, 0);
    s.move(from);
    ASSERT_TRUE(ctl.left_button_down());
    ASSERT_EQ(ctl.mode.mode, 6) << "a vertex or an edge was found";
    s.left_up(to);
  }
  bool has_vertex(int32_t id, geo_point p) {
    for (const vertex_list& ring : poly(id).contour)
      for (const geo_point& v : ring.points)
        if (std::fabs(v.x - p.x) < 1e-6 && std::fabs(v.y - p.y) < 1e-6) return true;
    return false;
  }
  void expect_sound(const char* what) {
    for (int32_t id : {1, 2}) EXPECT_TRUE(valid_polygon(poly(id))) << what << ", record " << id;
    EXPECT_NEAR(polygon_area(geometry_clip(clip_op::intersection, poly(1), poly(2))), 0, 1e-6)
        << what << ": no overlap";
  }
};

TEST_F(vertex_edit, MovingASharedCornerMovesBothPolygons) {
  drag_vertex(at(100, 100), at(110, 120));
  EXPECT_TRUE(has_vertex(1, at(110, 120)));
  EXPECT_TRUE(has_vertex(2, at(110, 120)));
  EXPECT_FALSE(has_vertex(1, at(100, 100)));
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].slot, "picked");
  EXPECT_EQ(s.events[0].layer, "parcels");
  std::vector<int32_t> edited = ctl.vertex_edit_ids;
  std::sort(edited.begin(), edited.end());
  EXPECT_EQ(edited, (std::vector<int32_t>{1, 2}));
  // The squares gain the triangle (0, 100), (110, 120), (200, 100).
  EXPECT_NEAR(polygon_area(poly(1)), 11500, 1e-6);
  EXPECT_NEAR(polygon_area(poly(2)), 10500, 1e-6);
  expect_sound("shared corner");
  EXPECT_EQ(ctl.mode.mode, 0) << "the end step";
  EXPECT_FALSE(ctl.vertex_mode);
}

TEST_F(vertex_edit, AVertexMovedIntoTheNeighbourIsCutBack) {
  // Only the outer corner of record 1: (0, 100).
  drag_vertex(at(0, 100), at(150, 50));
  expect_sound("into the neighbour");
  EXPECT_NEAR(polygon_area(poly(2)), 10000, 1e-6) << "the neighbour keeps its area";
  EXPECT_LT(polygon_area(poly(1)), 10000);
}

TEST_F(vertex_edit, AnEdgeGainsAVertex) {
  // The middle of record 1's bottom edge: no vertex within reach.
  drag_vertex(at(50, 0), at(50, -30));
  EXPECT_EQ(poly(1).contour[0].count(), 5);
  EXPECT_TRUE(has_vertex(1, at(50, -30)));
  EXPECT_NEAR(polygon_area(poly(1)), 10000 + 100 * 30 / 2, 1e-6);
  expect_sound("inserted vertex");
}

TEST_F(vertex_edit, AVertexMovedOntoItsNeighbourGoesAway) {
  // Bottom-left corner of record 1 onto its bottom-right: a triangle is left.
  drag_vertex(at(0, 0), at(100, 0));
  EXPECT_EQ(poly(1).contour[0].count(), 3);
  EXPECT_NEAR(polygon_area(poly(1)), 5000, 1e-6);
  expect_sound("merged vertex");
}

TEST_F(vertex_edit, TheRepeatedClosingPointMovesWithTheFirst) {
  polygon closed = grid_square(kEast, kNorth + 200, 100);
  closed.contour[0].points.push_back(closed.contour[0][0]);  // as a blob keeps it
  rs().add_geometry(closed, 3);
  drag_vertex(at(0, 200), at(-20, 190));
  // Still a quadrilateral: no spur back to the old corner.
  EXPECT_EQ(poly(3).contour[0].count(), 4);
  EXPECT_TRUE(has_vertex(3, at(-20, 190)));
  EXPECT_FALSE(has_vertex(3, at(0, 200)));
  EXPECT_TRUE(valid_polygon(poly(3)));
  EXPECT_NEAR(polygon_area(poly(3)), 10000 + 100 * 20 / 2 + 100 * 10 / 2, 1e-6);
}

TEST_F(vertex_edit, VertexSnapMeetsCornersWithinReach) {
  // Record 2 shifted by 3 m: its corners are near record 1's, not on them.
  rs().remove(2);
  rs().add_geometry(grid_square(kEast + 103, kNorth + 3, 100), 2);
  set_mode(ctl, 16, 16);
  s.left_click(at(101, 101));
  EXPECT_TRUE(has_vertex(1, at(101, 101)));
  EXPECT_TRUE(has_vertex(2, at(101, 101)));
  EXPECT_EQ(ctl.mode.mode, 16);
  s.left_click(at(101, 1));
  EXPECT_TRUE(has_vertex(1, at(101, 1)));
  EXPECT_TRUE(has_vertex(2, at(101, 1)));
  expect_sound("meeting points");
}

TEST_F(vertex_edit, OnAPointLayerOnlyTheNearestPointMoves) {
  map_layer* wells = ctl.add_layer("wells", geometry_kind::point);
  wells->recordset()->add_point(1, kEast + 300, kNorth + 300);
  wells->recordset()->add_point(2, kEast + 304, kNorth + 300);
  drag_vertex(at(303, 300), at(320, 330));
  const auto point = [&](int32_t id) {
    const recordset& rs = *wells->recordset();
    return std::get<geo_point>(*rs.geometry_at(rs.slot_of(id)));
  };
  EXPECT_EQ(point(2), at(320, 330));
  EXPECT_EQ(point(1), at(300, 300));
  EXPECT_EQ(ctl.vertex_edit_ids, std::vector<int32_t>{2});
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].layer, "wells");
}

}  // namespace
}  // namespace velmo
