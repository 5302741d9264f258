// The interaction modes driven by scripted events, with every host
// callback recorded: mode stack and end step, windows, picks, drags,
// snapping, panning, keys and the figures drawn point by point.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <variant>

#include "core/geometry_clip.h"
#include "core/geometry_measures.h"
#include "mapctl/layer_walk.h"
#include "mapctl/tests/layer_fixture.h"
#include "mapctl/tests/mouse_fixture.h"
#include "mapctl/tests/polygon_validity.h"

namespace velmo {
namespace {

using testing::fired;
using testing::at;
using testing::grid_square;
using testing::kEast;
using testing::kNorth;
using testing::mouse_session;
using testing::slots_of;
using testing::valid_polygon;

using names = std::vector<std::string>;

// A polygon layer "parcels" holding two neighbouring 100 m squares (ids 1
// and 2), styled and snapping and current; a point layer "wells" with one
// point (id 1); an empty line layer "roads".
struct interaction : ::testing::Test {
  map_control ctl;
  mouse_session s{ctl};
  map_layer* parcels = nullptr;
  map_layer* wells = nullptr;
  map_layer* roads = nullptr;

  void SetUp() override {
    ctl.define_style("plain", "");
    roads = ctl.add_layer("roads", geometry_kind::line);
    wells = ctl.add_layer("wells", geometry_kind::point);
    wells->recordset()->add_point(1, kEast + 250, kNorth + 150);
    parcels = ctl.add_layer("parcels", geometry_kind::polygon);
    parcels->recordset()->add_geometry(grid_square(kEast, kNorth, 100), 1);
    parcels->recordset()->add_geometry(grid_square(kEast + 100, kNorth, 100), 2);
    ASSERT_TRUE(ctl.set_layer_style("plain", "parcels"));
    parcels->recordset()->snap = true;
    ASSERT_TRUE(ctl.select_layer("parcels"));
    s.events.clear();
  }

  void TearDown() override {
    for (const char* name : {"parcels", "wells", "roads"}) ctl.remove_layer(name);
  }
  recordset& rs() { return *parcels->recordset(); }
  // A press at one point and the release at another.
  uint32_t press_and_release(geo_point from, geo_point to) {
    s.move(from);
    ctl.left_button_down();
    return s.left_up(to);
  }
  const polygon& record_polygon(int32_t id) {
    const polygon* p = polygon_of(rs(), id);
    EXPECT_NE(p, nullptr) << "record " << id;
    static const polygon none;
    return p ? *p : none;
  }
  double total_area() {
    double a = 0;
    for (const auto& [id, slot] : rs().id_map()) a += polygon_area(record_polygon(id));
    return a;
  }
  // The area covered twice or more by the layer's records.
  double overlap_area() {
    double a = 0;
    for (const auto& [i, si] : rs().id_map())
      for (const auto& [j, sj] : rs().id_map())
        if (i < j)
          a += polygon_area(
              geometry_clip(clip_op::intersection, record_polygon(i), record_polygon(j)));
    return a;
  }
};

TEST_F(interaction, ANewControlReportsClicksWithoutSnapping) {
  EXPECT_EQ(ctl.mode.mode, 0);
  s.move(at(1, 1));  // 1 m from a vertex, inside the snap range
  EXPECT_FALSE(ctl.snap.found) << "no hover snapping in mode 0";
  EXPECT_EQ(s.left_click(at(1, 1)), 0u);
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].slot, "point");
  EXPECT_EQ(s.events[0].code, 0);
  EXPECT_NEAR(s.events[0].x1, kEast + 1, 1e-6);
  EXPECT_EQ(ctl.mode.mode, 0) << "no end step outside modes 1 to 19";
}

TEST_F(interaction, PointEntrySnapsUnlessAltIsHeld) {
  set_mode(ctl, 1, 1);
  s.move(at(3, -2));
  EXPECT_TRUE(ctl.snap.found);
  s.left_click(at(3, -2));
  s.move(at(3, -2), {false, false, true});
  EXPECT_FALSE(ctl.snap.found) << "Alt turns snapping off";
  s.left_click(at(3, -2), {false, false, true});
  s.right_click(at(3, -2));
  // Near an edge but no vertex: the edge point.
  s.left_click(at(50, 4));
  ASSERT_EQ(slots_of(s.events), (names{"point", "point", "point", "point"}));
  EXPECT_EQ(s.events[0].code, 0);
  EXPECT_DOUBLE_EQ(s.events[0].x1, kEast);
  EXPECT_DOUBLE_EQ(s.events[0].y1, kNorth);
  EXPECT_NEAR(s.events[1].x1, kEast + 3, 1e-6);
  EXPECT_NEAR(s.events[1].y1, kNorth - 2, 1e-6);
  EXPECT_EQ(s.events[2].code, 2) << "a right release reports the mouse point";
  EXPECT_NEAR(s.events[2].x1, kEast + 3, 1e-6);
  EXPECT_NEAR(s.events[3].x1, kEast + 50, 1e-6);
  EXPECT_NEAR(s.events[3].y1, kNorth, 1e-9);
  EXPECT_EQ(ctl.mode.mode, 1);
}

// Which layers snap: a style on the data layer, and the recordset's snap
// flag or, for its selection, the pick set's (then only picked records).
TEST_F(interaction, SnappingTakesStyledSnappingLayersOnly) {
  pick_set& picked = *ctl.find_layer("parcels_picked")->pick_set();
  struct Case {
    const char* what;
    const char* style;
    bool recordset_snap, selection_snap;
    int32_t picked_id;
    bool found;
  } cases[] = {
      {"styled and snapping", "plain", true, false, 0, true},
      {"not snapping", "plain", false, false, 0, false},
      {"without a style", "nothing", true, false, 0, false},
      {"the selection snaps, record picked", "plain", false, true, 1, true},
      {"the selection snaps, another picked", "plain", false, true, 2, false},
  };
  set_mode(ctl, 1, 0);
  for (const Case& c : cases) {
    ASSERT_TRUE(ctl.set_layer_style(c.style, "parcels"));
    rs().snap = c.recordset_snap;
    picked.snap = c.selection_snap;
    picked.clear();
    if (c.picked_id) picked.add(c.picked_id);
    s.move(at(2, 2));  // near record 1's corner only
    EXPECT_EQ(ctl.snap.found, c.found) << c.what;
  }
}

TEST_F(interaction, ZoomWindowReturnsToThePreviousModeAndMessage) {
  set_mode(ctl, 1, 0);
  // A kind-0 message shown in mode 1, after it began.
  ctl.show_message("scegli", 0);
  set_mode(ctl, 2, 0);
  ctl.mode_message = u"primo angolo";
  s.move(at(0, 0));
  EXPECT_TRUE(ctl.left_button_down());
  EXPECT_EQ(ctl.mode.mode, 3);
  const uint32_t flags = s.left_up(at(40, 30));
  EXPECT_EQ(flags, kReleaseZoomed);
  EXPECT_EQ(ctl.mode.mode, 1);
  EXPECT_EQ(ctl.mode_message, u"scegli");
  const extent v = ctl.view_extent.normalized();
  EXPECT_NEAR(v.x1, kEast, 0.01);
  EXPECT_NEAR(v.x2, kEast + 40, 0.01);
  EXPECT_TRUE(s.events.empty()) << "a zoom window reports nothing";
}

// Every slot of the firing table, reached through events.
TEST_F(interaction, EachReleaseFiresItsSlot) {
  struct Case {
    const char* what;
    int32_t mode;
    std::function<void()> script;
    names slots;
    const char* layer = "parcels";  // current when the mode is entered
  };
  const Case cases[] = {
      {"user window", 9, [&] { press_and_release(at(10, 10), at(60, 50)); }, {"window"}},
      {"user window abandoned by the right button", 9, [&] { s.right_click(at(5, 5)); },
       {"point"}},
      {"drag", 14,
       [&] {
         s.left_click(at(10, 10));
         s.left_click(at(70, 20));
       },
       {"segment"}},
      {"mode 2 release without its press", 2, [&] { s.left_up(at(5, 5)); }, {"point"}},
      {"mode 9 release without its press", 9, [&] { s.left_up(at(5, 5)); }, {"point"}},
      {"mode 18 without a point near", 18, [&] { s.left_click(at(50, 50)); }, {"point"}},
      {"pick", 4, [&] { s.left_click(at(50, 50)); }, {"selected", "point"}},
      {"pick on nothing", 4, [&] { s.left_click(at(250, 50)); }, {"point"}},
      {"pick, right button", 4, [&] { s.right_click(at(50, 50)); }, {"point"}},
      {"vertex source without a vertex near", 5, [&] { s.left_click(at(50, 50)); }, {}},
      {"vertex move", 5, [&] { press_and_release(at(200, 100), at(205, 110)); }, {"picked"}},
      {"vertex snap", 16, [&] { s.left_click(at(102, 99)); }, {"picked"}},
      {"vertex snap on nothing", 16, [&] { s.left_click(at(50, 50)); }, {}},
      {"polygon", 7, [&] { s.draw({at(20, 120), at(80, 120), at(50, 170)}); }, {"right_click"}},
      {"line", 11, [&] { s.draw({at(20, 120), at(80, 130)}); }, {"right_click"}, "roads"},
      {"buffered line", 12, [&] { s.draw({at(20, 150), at(80, 150)}); }, {"right_click"}},
      {"cut", 8, [&] { s.draw({at(50, -20), at(50, 120)}); }, {"picked"}},
      {"drawing abandoned", 11, [&] { s.draw({at(20, 120)}); }, {"point"}},
      {"point picker, place", 17, [&] { s.left_click(at(20, 20)); }, {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ctl.select_layer(c.layer));
    set_mode(ctl, c.mode, 0);
    s.events.clear();
    c.script();
    EXPECT_EQ(slots_of(s.events), c.slots) << c.what;
    set_mode(ctl, 0, 0);
  }
}

TEST_F(interaction, RepaintsAreAskedForWhatTheOverlayShows) {
  struct Case {
    const char* what;
    std::function<void()> act;
    bool repaint;
  } cases[] = {
      {"entering a mode", [&] { set_mode(ctl, 9, 0); }, true},
      {"a move before the first corner", [&] { s.move(at(300, 180)); }, false},
      {"the first corner", [&] { s.move(at(10, 10)), ctl.left_button_down(); }, true},
      {"the rubber band follows", [&] { s.move(at(20, 20)); }, true},
      {"the window", [&] { s.left_up(at(30, 30)); }, true},
      {"hover snapping in mode 1", [&] { set_mode(ctl, 1, 0), s.move(at(2, 2)); }, true},
      {"the snap marker goes", [&] { ctl.snap.marker_shown = true, s.move(at(300, 180)); }, true},
      {"a key", [&] { ctl.key_down(0x20); }, true},
  };
  // Only slot 0: the window is finished without being reported.
  ctl.host_callbacks.on_window_selected.set(nullptr, nullptr);
  for (const Case& c : cases) {
    ctl.snap.marker_shown = false;
    s.invalidations = 0;
    c.act();
    EXPECT_EQ(s.invalidations > 0, c.repaint) << c.what;
  }
  EXPECT_TRUE(s.events.empty());
  EXPECT_EQ(ctl.mode.mode, 1);
}

TEST_F(interaction, CallbackArgumentsComeFromTheEvents) {
  set_mode(ctl, 9, 0);
  press_and_release(at(10, 60), at(60, 10));
  set_mode(ctl, 14, 0);
  s.left_click(at(10, 10));
  s.left_click(at(70, 20));
  set_mode(ctl, 7, 0);
  s.draw({at(20, 120), at(80, 120), at(50, 170)});
  ASSERT_EQ(slots_of(s.events), (names{"window", "segment", "right_click"}));
  const fired& w = s.events[0];
  EXPECT_NEAR(w.x1, kEast + 10, 1e-6);
  EXPECT_NEAR(w.y1, kNorth + 60, 1e-6);
  EXPECT_NEAR(w.x2, kEast + 60, 1e-6);
  EXPECT_NEAR(w.y2, kNorth + 10, 1e-6);
  EXPECT_NEAR(s.events[1].x2, kEast + 70, 1e-6);
  EXPECT_EQ(s.events[2].layer, "parcels");
  EXPECT_EQ(s.events[2].code, 3) << "the new record's id";
  EXPECT_EQ(s.right_layer, parcels);
}

TEST_F(interaction, AnArgumentRepeatsTheModeUntilItIsLeft) {
  set_mode(ctl, 1, 0);
  set_mode(ctl, 9, 9);
  for (int i = 0; i < 2; ++i) {
    press_and_release(at(10, 10), at(40 + i, 40));
    EXPECT_EQ(ctl.mode.mode, 9) << "round " << i;
  }
  EXPECT_EQ(slots_of(s.events), (names{"window", "window"}));
  set_mode(ctl, 0, 0);
  EXPECT_EQ(ctl.mode.mode, 1);
  // Once (argument 0): back to mode 1 after one window.
  set_mode(ctl, 9, 0);
  press_and_release(at(10, 10), at(40, 40));
  EXPECT_EQ(ctl.mode.mode, 1);
  // The end step on an empty stack gives mode 1.
  ctl.mode_stack.clear();
  set_mode(ctl, 14, 0);
  ctl.mode_stack.clear();
  s.left_click(at(10, 10));
  s.left_click(at(20, 20));
  EXPECT_EQ(ctl.mode.mode, 1);
  EXPECT_EQ(ctl.mode.argument, 0);
}

TEST_F(interaction, ContextPickRestoresTheCurrentLayer) {
  ctl.pick_context = wells;
  set_mode(ctl, 13, 13);
  s.left_click(at(251, 149));
  EXPECT_EQ(ctl.current_layer, parcels);
  EXPECT_TRUE(ctl.find_layer("wells_picked")->pick_set()->contains(1));
  EXPECT_EQ(ctl.find_layer("parcels_picked")->pick_set()->count(), 0);
  ASSERT_EQ(slots_of(s.events), (names{"selected", "point"}));
  EXPECT_EQ(s.events[0].layer, "wells_picked");
  // A second click toggles it off; the right button clears only with
  // right_pick_clear.
  s.left_click(at(251, 149));
  EXPECT_FALSE(ctl.find_layer("wells_picked")->pick_set()->contains(1));
  s.left_click(at(251, 149));
  s.right_click(at(0, 0));
  EXPECT_EQ(ctl.find_layer("wells_picked")->pick_set()->count(), 1);
  ctl.options.right_pick_clear = true;
  s.right_click(at(0, 0));
  EXPECT_EQ(ctl.find_layer("wells_picked")->pick_set()->count(), 0);
  EXPECT_EQ(ctl.mode.mode, 13);
  EXPECT_EQ(ctl.current_layer, parcels);
}

TEST_F(interaction, MiddleButtonOrCtrlDragsTheMap) {
  set_mode(ctl, 1, 0);
  const extent before = ctl.view_extent;
  const pointer_keys middle{true, false, false}, ctrl{false, true, false};
  s.move(at(50, 50), middle);  // the anchor
  ctl.mouse_move(ctl.map_to_window(kEast + 50, kNorth + 50).x + 20,
                 ctl.map_to_window(kEast + 50, kNorth + 50).y, middle);
  EXPECT_NEAR(ctl.view_extent.x1, before.x1 - 20, 1e-6) << "the anchor follows the mouse";
  EXPECT_NEAR(ctl.view_extent.y1, before.y1, 1e-6);
  const extent dragged = ctl.view_extent;
  ctl.mouse_move(100, 100, {});
  EXPECT_FALSE(ctl.panning);
  ctl.mouse_move(130, 100, {});
  EXPECT_EQ(ctl.view_extent, dragged) << "released: moving no longer drags";
  ctl.mouse_move(130, 100, ctrl);
  ctl.mouse_move(130, 90, ctrl);
  EXPECT_NEAR(ctl.view_extent.y1, dragged.y1 - 10, 1e-6);
}

TEST_F(interaction, KeysChangeTheBufferAndZoomOnlyWhenEnabled) {
  const double width = ctl.view_extent.x2 - ctl.view_extent.x1;
  EXPECT_FALSE(ctl.key_down(kKeyPadPlus));
  EXPECT_FALSE(ctl.key_down(kKeyZoomIn));
  EXPECT_DOUBLE_EQ(rs().line_buffer_size, 5.0);
  ctl.buffer_keys = ctl.zoom_keys = true;
  EXPECT_TRUE(ctl.key_down(kKeyPadPlus));
  EXPECT_TRUE(ctl.key_down(kKeyPadPlus));
  EXPECT_TRUE(ctl.key_down(kKeyPadMinus));
  EXPECT_DOUBLE_EQ(rs().line_buffer_size, 5.25);
  EXPECT_TRUE(ctl.key_down(kKeyZoomIn));
  EXPECT_NEAR(ctl.view_extent.x2 - ctl.view_extent.x1, width / 2, 1e-6);
  EXPECT_TRUE(ctl.key_down(kKeyZoomOut));
  EXPECT_NEAR(ctl.view_extent.x2 - ctl.view_extent.x1, width, 1e-6);
  EXPECT_FALSE(ctl.key_down(0x20));
  ctl.current_layer = nullptr;
  EXPECT_FALSE(ctl.key_down(kKeyZoomIn)) << "buffer keys need a current layer";
}

// ---- drawing ----

TEST_F(interaction, APolygonByClicksIsStoredOnTheRightClick) {
  set_mode(ctl, 7, 7);
  const uint32_t flags = s.left_click(at(20, 120));
  EXPECT_EQ(flags, 0u);
  s.left_click(at(80, 120));
  s.left_click(at(80, 180));
  EXPECT_EQ(s.draw({at(20, 180)}), kRightStored);
  ASSERT_EQ(slots_of(s.events), (names{"right_click"}));
  EXPECT_EQ(s.events[0].code, 3);
  EXPECT_TRUE(ctl.drawn_points.empty());
  EXPECT_EQ(ctl.mode.mode, 7) << "drawing polygons one after another";
  EXPECT_NEAR(polygon_area(record_polygon(3)), 3600, 1e-3);
  EXPECT_TRUE(valid_polygon(record_polygon(3)));
}

TEST_F(interaction, ACrossingClosingSegmentTakesPointsOffAndDrawingGoesOn) {
  set_mode(ctl, 7, 0);
  // A bow tie: the segment back from the fourth point crosses the first.
  for (geo_point p : {at(20, 120), at(80, 180), at(80, 120), at(20, 180)}) s.left_click(p);
  EXPECT_EQ(ctl.drawn_points.size(), 4u) << "mode 7 takes every click";
  EXPECT_EQ(s.right_click(at(20, 180)), kRightGoesOn);
  EXPECT_EQ(ctl.drawn_points.size(), 3u);
  EXPECT_TRUE(s.events.empty()) << "neither slot 3 nor slot 5";
  EXPECT_EQ(ctl.mode.mode, 7);
  EXPECT_EQ(s.right_click(at(20, 180)), kRightStored);
  EXPECT_TRUE(valid_polygon(record_polygon(3)));
  EXPECT_NEAR(polygon_area(record_polygon(3)), 1800, 1e-3);
}

TEST_F(interaction, TwoPointsInPolygonModeAreDropped) {
  set_mode(ctl, 1, 0);
  set_mode(ctl, 7, 0);
  EXPECT_EQ(s.draw({at(20, 120), at(80, 120)}), kRightNothing);
  ASSERT_EQ(slots_of(s.events), (names{"point"}));
  EXPECT_EQ(s.events[0].code, 2);
  EXPECT_TRUE(ctl.drawn_points.empty());
  EXPECT_EQ(ctl.mode.mode, 1);
  EXPECT_EQ(rs().count(), 2);
}

TEST_F(interaction, ALineRefusesACrossingPointAndAcceptsATouchingOne) {
  ASSERT_TRUE(ctl.select_layer("roads"));
  set_mode(ctl, 11, 0);
  for (geo_point p : {at(20, 120), at(80, 120), at(80, 180)}) EXPECT_EQ(s.left_click(p), 0u);
  EXPECT_EQ(s.left_click(at(50, 100)), kReleasePointRefused) << "crosses the first segment";
  EXPECT_EQ(ctl.drawn_points.size(), 3u);
  EXPECT_EQ(s.left_click(at(20, 120)), 0u) << "ends on the first point: touches only";
  EXPECT_EQ(s.right_click(at(20, 120)), kRightStored);
  const recordset& lines = *roads->recordset();
  const geometry_value* g = lines.geometry_at(lines.slot_of(1));
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(std::holds_alternative<vertex_list>(*g));
  EXPECT_EQ(std::get<vertex_list>(*g).count(), 4);
  EXPECT_EQ(s.events.back().layer, "roads");
  EXPECT_EQ(s.events.back().code, 1);
}

// A recordset holds one geometry kind: a figure of another is not stored.
TEST_F(interaction, AFigureOfAnotherKindThanTheLayersIsNotStored) {
  struct Case {
    const char* layer;
    int32_t mode;
  } cases[] = {{"parcels", 11}, {"roads", 7}, {"roads", 12}, {"wells", 11}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ctl.select_layer(c.layer));
    set_mode(ctl, c.mode, 0);
    s.events.clear();
    EXPECT_EQ(s.draw({at(20, 120), at(80, 120), at(80, 180)}), kRightNothing) << c.layer;
    EXPECT_EQ(slots_of(s.events), (names{"point"})) << c.layer;
    EXPECT_TRUE(ctl.drawn_points.empty());
  }
  EXPECT_EQ(rs().count(), 2);
  EXPECT_EQ(roads->recordset()->count(), 0);
  EXPECT_EQ(wells->recordset()->count(), 1);
}

TEST_F(interaction, ABufferedLineIsAStadium) {
  ctl.set_env("parcels", "line_buffer_size:5");
  set_mode(ctl, 12, 0);
  EXPECT_EQ(s.draw({at(20, 150), at(120, 150)}), kRightStored);
  const polygon& p = record_polygon(3);
  EXPECT_TRUE(valid_polygon(p));
  const double stadium = 2 * 5 * 100 + std::numbers::pi * 25;
  EXPECT_NEAR(polygon_area(p), stadium, 0.005 * stadium);
  EXPECT_EQ(ctl.mode.mode, 0);
}

// A drawn square overlapping both parcels, stored by each drawing cut mode.
TEST_F(interaction, CutModesOnTwoNeighbouringSquares) {
  struct Case {
    const char* env;
    double drawn_area;     // the record stored
    double neighbour_area; // each parcel afterwards
    double overlap;
  } cases[] = {
      {"drawing_polygon_cut:off", 10000, 10000, 2 * 2500},
      {"drawing_polygon_cut:cut_drawn", 5000, 10000, 0},
      {"drawing_polygon_cut:cut_layer", 10000, 7500, 0},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    ctl.set_env("parcels", c.env);
    set_mode(ctl, 7, 0);
    s.events.clear();
    EXPECT_EQ(s.draw({at(50, 50), at(150, 50), at(150, 150), at(50, 150)}), kRightStored)
        << c.env;
    EXPECT_EQ(slots_of(s.events), (names{"right_click"})) << c.env;
    EXPECT_NEAR(polygon_area(record_polygon(3)), c.drawn_area, 0.01) << c.env;
    EXPECT_NEAR(polygon_area(record_polygon(1)), c.neighbour_area, 0.01) << c.env;
    EXPECT_NEAR(polygon_area(record_polygon(2)), c.neighbour_area, 0.01) << c.env;
    EXPECT_NEAR(overlap_area(), c.overlap, 0.01) << c.env;
    if (c.overlap == 0) {
      EXPECT_NEAR(total_area(), 25000, 0.01) << c.env << ": areas add up";
    }
    testing::expect_valid_polygons(*parcels, c.env);
  }
}

TEST_F(interaction, ACutDrawingReducedToNothingStoresNothing) {
  ctl.set_env("parcels", "drawing_polygon_cut:cut_drawn");
  set_mode(ctl, 7, 0);
  EXPECT_EQ(s.draw({at(20, 20), at(80, 20), at(80, 80)}), kRightNothing);
  EXPECT_EQ(rs().count(), 2);
  EXPECT_EQ(s.right_id, 0);
  EXPECT_EQ(slots_of(s.events), (names{"point"})) << "no geometry-added callback";
}

TEST_F(interaction, CutLayerRemovesACoveredPolygon) {
  ctl.set_env("parcels", "drawing_polygon_cut:cut_layer");
  set_mode(ctl, 7, 0);
  EXPECT_EQ(s.draw({at(-15, -15), at(115, -15), at(115, 115), at(-15, 115)}), kRightStored);
  EXPECT_EQ(rs().slot_of(1), -1) << "the covered parcel is gone";
  EXPECT_NEAR(polygon_area(record_polygon(2)), 10000 - 15 * 100, 0.01);
  EXPECT_NEAR(overlap_area(), 0, 0.01);
}

TEST_F(interaction, ACutLineSplitsBothSquaresWithoutLosingArea) {
  set_mode(ctl, 8, 0);
  EXPECT_EQ(s.draw({at(-20, 50), at(220, 50)}), kRightCut);
  ASSERT_EQ(slots_of(s.events), (names{"picked"}));
  EXPECT_EQ(s.events[0].layer, "parcels");
  EXPECT_EQ(rs().count(), 4);
  EXPECT_NEAR(total_area(), 20000, 1e-3);
  EXPECT_NEAR(overlap_area(), 0, 1e-3);
  testing::expect_valid_polygons(*parcels, "cut line");
}

TEST_F(interaction, EditScaleAndLockRefuseDrawingPoints) {
  ctl.set_env("parcels", "edit_scale_max:2000");
  set_mode(ctl, 7, 0);
  struct Case {
    double scale;
    bool lock;
    uint32_t flags;
  } cases[] = {{5000, false, kReleasePointRefused},
               {1500, false, 0},
               {1500, true, kReleasePointRefused}};
  for (const Case& c : cases) {
    ctl.drawn_points.clear();
    ctl.zoom_to_scale(c.scale);
    rs().lock_edit = c.lock;
    EXPECT_EQ(s.left_click(at(50, 50)), c.flags) << c.scale;
    EXPECT_EQ(ctl.drawn_points.size(), c.flags ? 0u : 1u) << c.scale;
  }
}

TEST_F(interaction, UndoOfTheLastClick) {
  set_mode(ctl, 11, 0);
  s.left_click(at(20, 120));
  s.left_click(at(80, 120));
  EXPECT_EQ(ctl.remove_last_drawn_point(), 1);
  EXPECT_EQ(ctl.remove_last_drawn_point(), 0);
  EXPECT_EQ(ctl.remove_last_drawn_point(), 0);
}

}  // namespace
}  // namespace velmo
