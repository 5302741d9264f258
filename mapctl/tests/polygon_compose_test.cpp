#include "mapctl/polygon_compose.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry_clip.h"
#include "core/geometry_measures.h"
#include "core/record_filter.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/command_fixture.h"
#include "mapctl/tests/polygon_validity.h"

namespace velmo {
namespace {

using namespace testing;

polygon ring(std::vector<geo_point> pts) {
  polygon p;
  for (geo_point& q : pts) q = at(q.x, q.y);
  p.add_contour(vertex_list{std::move(pts)}, 0);
  return p;
}

// A fragment F (0,0)-(4,1) of area 4 and perimeter 10 (id 1) between B
// (id 2), which runs along its bottom, left side and the first metre of its
// top (60 %), and A (id 3), along its right side and its top from a_left to
// 4 (a_left 2: 30 %, the top from 1 to 2 touching nothing; 1.4: 36 %).
std::vector<polygon> fragment_between(double a_left) {
  return {rect(0, 0, 4, 1),
          ring({{-5, -5}, {4, -5}, {4, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 5}, {-5, 5}}),
          ring({{4, 0}, {8, 0}, {8, 5}, {a_left, 5}, {a_left, 1}, {4, 1}})};
}

TEST(LayerCompose, JoinsTheNeighbourSharingMostBoundary) {
  struct Case {
    const char* text;
    double a_left;
    bool merges;
  };
  const Case cases[] = {
      {"sup_compose:10", 2.0, true},
      {"sup_compose::10", 2.0, true},
      {"sup_compose=10", 2.0, true},
      {"SUP_COMPOSE:10", 2.0, true},
      {"sup_compose:0", 2.0, false},
      {"sup_compose:3", 2.0, false},
      {"sup_compose:-1:first", 2.0, true},
      {"sup_compose:10:missing", 2.0, true},
      {"sup_compose:0:missing", 2.0, false},
      {"filter_compose:first", 2.0, true},
      {"filter_compose:missing", 2.0, false},
      // The shares add up to 90 % or 96 %; the limit is 95 %. Empty pieces
      // are skipped, so a mode comes after a filter name, found or not.
      {"sup_compose:10:none:1", 2.0, true},
      {"sup_compose:10:none:9", 2.0, false},
      {"sup_compose:10:none:9", 1.4, true},
      {"sup_compose:10:none:1", 1.4, false},
      {"sup_compose:10:none:5", 1.4, true},
      {"sup_compose:10::9", 2.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " a_left " + std::to_string(c.a_left));
    map_control ctl;
    ctl.define_filter("first", "T = 'p1'");
    map_layer* soil = polygon_layer(ctl, "soil", fragment_between(c.a_left));
    const double b_area = soil->area(2), a_area = soil->area(3);
    int fired = 0;
    soil->set_callback([](void* u) { ++*static_cast<int*>(u); }, &fired);
    ctl.polygon_command("soil", c.text);
    EXPECT_EQ(fired, c.text[0] == 'f' && !c.merges ? 0 : 1);
    if (c.merges) {
      EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{2, 3}));
      EXPECT_NEAR(soil->area(2), b_area + 4.0, 1e-6);
      EXPECT_EQ(polygon_outer_count(polygon_at(*soil, 2)), 1);
      EXPECT_EQ(soil->get_long("N"), 20);
    } else {
      EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{1, 2, 3}));
      EXPECT_NEAR(soil->area(2), b_area, 1e-6);
    }
    EXPECT_NEAR(soil->area(3), a_area, 1e-6);
    expect_valid_polygons(*soil, c.text);
  }
}

TEST(LayerCompose, CandidatesWithoutTouchingNeighboursStay) {
  map_control ctl;
  // The fragment's box lies inside the ring's, but 0.5 m separates them.
  polygon around = rect(-5, -5, 10, 10);
  polygon hole = rect(-0.5, -0.5, 4.5, 1.5);
  around.add_contour(hole.contour[0], 1);
  map_layer* soil = polygon_layer(ctl, "soil", {rect(0, 0, 4, 1), around});
  layer_compose(*soil, 10, nullptr, 0);
  EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{1, 2}));
}

TEST(LayerCompose, AGrownNeighbourIsTestedWithItsNewShape) {
  map_control ctl;
  // Two fragments side by side on top of a large polygon: the first shares
  // more with the second than with the large one, and the grown second then
  // joins the large one.
  map_layer* soil =
      polygon_layer(ctl, "soil", {rect(0, 0, 1, 3), rect(1, 0, 3, 1.5), rect(0, -20, 20, 0)});
  layer_compose(*soil, 7, nullptr, 0);
  EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{3}));
  EXPECT_NEAR(soil->area(3), 400 + 3 + 3, 1e-6);
}

// Two separate squares, the first with a hole, and a plain square.
std::vector<polygon> two_parts_and_a_square() {
  polygon two = rect(0, 0, 10, 10);
  two.add_contour(rect(2, 2, 4, 4).contour[0], 1);
  two.add_contour(rect(20, 0, 30, 10).contour[0], 0);
  return {two, rect(40, 0, 50, 10)};
}

TEST(LayerDecompose, OneRecordPerPartCarryingValuesAndSelection) {
  map_control ctl;
  map_layer* soil = polygon_layer(ctl, "soil", two_parts_and_a_square());
  ctl.add_selection_layer("soil_work", "soil");
  pick_set& picked = *ctl.find_layer("soil_picked")->pick_set();
  pick_set& work = *ctl.find_layer("soil_work")->pick_set();
  picked.add(1);
  work.add(1);
  work.add(2);
  std::vector<std::pair<int32_t, int32_t>> progress;
  soil->set_progress_callback(
      [](void* u, int32_t, int32_t total, int32_t done) {
        static_cast<std::vector<std::pair<int32_t, int32_t>>*>(u)->push_back({total, done});
      },
      &progress);
  ctl.polygon_command("soil", "decompose");
  EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(progress, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}, {2, 1}, {2, 2}}));
  double areas = 0;
  for (int32_t id : {3, 4}) {
    ASSERT_TRUE(soil->seek(id));
    EXPECT_EQ(soil->get_long("N"), 10);
    EXPECT_EQ(soil->get_text("T"), "p1");
    EXPECT_EQ(polygon_outer_count(polygon_at(*soil, id)), 1);
    areas += soil->area(id);
    EXPECT_TRUE(picked.contains(id));
    EXPECT_TRUE(work.contains(id));
  }
  EXPECT_NEAR(areas, 196.0, 1e-6);
  EXPECT_EQ(picked.ids(), (std::set<int32_t>{3, 4}));
  EXPECT_EQ(work.ids(), (std::set<int32_t>{2, 3, 4}));
  expect_valid_polygons(*soil, "decompose");
}

TEST(LayerDecompose, SmallPartsDroppedByTheMinimumArea) {
  struct Case {
    const char* text;
    std::vector<int32_t> ids;
    double area;
  };
  const Case cases[] = {
      {"decompose_clear:5", {1}, 100.0},
      {"decompose_clear:5.9", {1}, 100.0},
      {"decompose", {2, 3}, 103.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    map_control ctl;
    polygon p = rect(0, 0, 10, 10);
    p.add_contour(rect(20, 0, 21, 3).contour[0], 0);
    map_layer* soil = polygon_layer(ctl, "soil", {p});
    ctl.polygon_command("soil", c.text);
    EXPECT_EQ(walk_ids(*soil), c.ids);
    EXPECT_NEAR(soil->area(0), c.area, 1e-6);
  }
  // One outer ring with holes is one part: nothing changes.
  map_control ctl;
  polygon holed = rect(0, 0, 10, 10);
  holed.add_contour(rect(2, 2, 4, 4).contour[0], 1);
  map_layer* soil = polygon_layer(ctl, "soil", {holed});
  EXPECT_EQ(layer_decompose(*soil, 0, {}), 0);
  EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{1}));
}

TEST(LayerSplitByPolygon, AStripAcrossMakesTwoRecordsOfTheSameArea) {
  struct Case {
    const char* what;
    polygon strip;
    int32_t split;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {
      {"across", rect(49.9, -10, 50.1, 60), 1, {2, 3, 4}},
      {"from one side", rect(49.9, -10, 50.1, 25), 0, {1, 2}},
      {"around it", rect(-10, -10, 110, 60), 0, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map_control ctl;
    map_layer* soil = polygon_layer(ctl, "soil", {rect(0, 0, 100, 50), rect(200, 0, 210, 10)});
    pick_set& picked = *ctl.find_layer("soil_picked")->pick_set();
    picked.add(1);
    EXPECT_EQ(layer_split_by_polygon(*soil, c.strip, ctl.pick_sets_over(*soil->recordset())),
              c.split);
    EXPECT_EQ(walk_ids(*soil), c.ids);
    double total = 0;
    for (int32_t id : c.ids)
      if (id != 2) total += soil->area(id);
    EXPECT_NEAR(total, 5000.0, 1e-6);
    if (c.split) {
      for (int32_t id : {3, 4}) {
        soil->seek(id);
        EXPECT_EQ(soil->get_text("T"), "p1");
        EXPECT_TRUE(picked.contains(id));
      }
      const polygon overlap =
          geometry_clip(clip_op::intersection, polygon_at(*soil, 3), polygon_at(*soil, 4));
      EXPECT_TRUE(overlap.empty());
    }
    expect_valid_polygons(*soil, c.what);
  }
}

TEST(LayerSplitByPolygon, OnASelectionOnlyPickedRecordsAreCut) {
  map_control ctl;
  map_layer* soil = polygon_layer(ctl, "soil", {rect(0, 0, 100, 50), rect(0, 60, 100, 110)});
  map_layer* picked = ctl.find_layer("soil_picked");
  picked->pick_set()->add(2);
  layer_split_by_polygon(*picked, rect(49.9, -10, 50.1, 120),
                         ctl.pick_sets_over(*soil->recordset()));
  EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(picked->pick_set()->ids(), (std::set<int32_t>{3, 4}));
}

}  // namespace
}  // namespace velmo
