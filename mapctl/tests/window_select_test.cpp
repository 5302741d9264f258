// Selection by a point or a window with every mode word.
#include <gtest/gtest.h>

#include <set>

#include "mapctl/tests/layer_fixture.h"
#include "mapctl/tests/mouse_fixture.h"

namespace velmo {
namespace {

using testing::grid_square;
using testing::kEast;
using testing::kNorth;
using testing::mouse_session;

// Polygons: 1 the square (0, 0)-(100, 100) with a hole (40, 40)-(60, 60),
// 2 the square (150, 0)-(170, 20), 3 the triangle (200, 0), (300, 0),
// (200, 100). The view shows 1 m per pixel, so a click's box is 5 m each way.
struct window_select : ::testing::Test {
  map_control ctl;
  mouse_session s{ctl};
  map_layer* parcels = nullptr;
  pick_set* picks = nullptr;

  void SetUp() override {
    parcels = ctl.add_layer("parcels", geometry_kind::polygon);
    recordset& rs = *parcels->recordset();
    polygon holed = grid_square(kEast, kNorth, 100);
    holed.add_contour(grid_square(kEast + 40, kNorth + 40, 20).contour[0], 1);
    rs.add_geometry(holed, 1);
    rs.add_geometry(grid_square(kEast + 150, kNorth, 20), 2);
    polygon triangle;
    triangle.add_contour(vertex_list{{{kEast + 200, kNorth}, {kEast + 300, kNorth},
                                      {kEast + 200, kNorth + 100}}},
                         0);
    rs.add_geometry(triangle, 3);
    picks = ctl.find_layer("parcels_picked")->pick_set();
    s.events.clear();
  }
  std::set<int32_t> selected() const { return {picks->ids().begin(), picks->ids().end()}; }
  uint32_t select(std::string_view words, double a, double b, double c = 0, double d = 0) {
    return ctl.select_in_window(words, kEast + a, kNorth + b, kEast + c, kNorth + d);
  }
};

TEST_F(window_select, ModeWordsTable) {
  struct Case {
    const char* words;
    double a, b, c, d;
    std::set<int32_t> before, after;
    uint32_t count;
  } cases[] = {
      {"", 20, 20, 0, 0, {}, {1}, 1},
      {"", 50, 50, 0, 0, {}, {}, 0},  // inside the hole
      {"bbox", 50, 50, 0, 0, {}, {1}, 1},
      {"bbox", 290, 90, 0, 0, {}, {3}, 1},  // the triangle's box, not the triangle
      {"", 290, 90, 0, 0, {}, {}, 0},
      {"add", 20, 20, 0, 0, {2}, {1, 2}, 1},
      {"rem", 20, 20, 0, 0, {1, 2}, {2}, 1},
      {"rem", 20, 20, 0, 0, {2}, {2}, 1},  // counted whatever the result
      {"inv", 20, 20, 0, 0, {1}, {}, 1},
      {"inv", 20, 20, 0, 0, {2}, {1, 2}, 1},
      {"reset", 20, 20, 0, 0, {2, 3}, {1}, 1},
      {"reset", 120, 50, 0, 0, {2, 3}, {}, 0},
      {"wnd", 90, -10, 210, 30, {}, {1, 2, 3}, 3},
      {"wnd", 210, 30, 90, -10, {}, {1, 2, 3}, 3},  // corners either way
      {"wnd+internal", 90, -10, 210, 30, {}, {2}, 1},
      {"wnd+external", 90, -10, 210, 30, {}, {1, 3}, 2},
      {"wnd", 280, 80, 299, 99, {}, {}, 0},  // in the triangle's box, off the triangle
      {"wnd+bbox", 280, 80, 299, 99, {}, {3}, 1},
      {"wnd+rem", -10, -10, 400, 200, {1, 2, 3}, {}, 3},
      {" ADD + WND ", 140, -5, 180, 25, {}, {2}, 1},
      {"wnd;inv\treset", 140, -5, 180, 25, {1, 2}, {2}, 1},  // reset, then toggled on
      {"nonsense", 20, 20, 0, 0, {}, {1}, 1},
  };
  for (const Case& c : cases) {
    picks->clear();
    for (int32_t id : c.before) picks->add(id);
    EXPECT_EQ(select(c.words, c.a, c.b, c.c, c.d), c.count) << c.words << " " << c.a;
    EXPECT_EQ(selected(), c.after) << c.words << " " << c.a;
  }
}

TEST_F(window_select, OnlyRecordsThatBecameSelectedAreReported) {
  EXPECT_EQ(select("inv", 160, 10), 1u);
  EXPECT_EQ(select("inv", 160, 10), 1u);
  EXPECT_EQ(select("rem", 20, 20), 1u);
  EXPECT_EQ(select("wnd", -10, -10, 400, 200), 3u);
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[0].layer, "parcels_picked");
  EXPECT_EQ(s.events[0].code, 2);
  EXPECT_EQ(s.events[1].slot, "selected");
}

TEST_F(window_select, RefusalsChangeNothing) {
  ctl.set_env("parcels", "is_not:pickable");
  ctl.map_dirty = false;
  EXPECT_EQ(select("", 20, 20), 0u);
  ctl.current_layer = nullptr;
  EXPECT_EQ(select("", 20, 20), 0u);
  ctl.select_layer("parcels_picked");  // a selection has no selection of its own
  EXPECT_EQ(select("", 20, 20), 0u);
  EXPECT_TRUE(selected().empty());
  EXPECT_TRUE(s.events.empty());
  EXPECT_FALSE(ctl.map_dirty);
  // A point layer: picked by the box around the click, up to 5 pixels away.
  map_layer* wells = ctl.add_layer("wells", geometry_kind::point);
  wells->recordset()->add_point(1, kEast + 500, kNorth + 500);
  EXPECT_EQ(select("", 504, 496), 1u);
  EXPECT_EQ(select("", 507, 500), 0u);
  EXPECT_TRUE(ctl.map_dirty);
}

}  // namespace
}  // namespace velmo
