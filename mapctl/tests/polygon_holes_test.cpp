#include "mapctl/polygon_holes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geometry_clip.h"
#include "core/geometry_measures.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/command_fixture.h"
#include "mapctl/tests/polygon_validity.h"

namespace velmo {
namespace {

using namespace testing;

TEST(LayerFillHoles, OneRecordPerPartOrOneForAll) {
  struct Case {
    const char* text;
    std::vector<polygon> covered;
    std::vector<int32_t> outer_rings;  // of each record added
  };
  const std::vector<polygon> two_gaps = {rect(0, 0, 5, 10), rect(10, 0, 20, 10),
                                         rect(25, 0, 30, 10)};
  const Case cases[] = {
      {"fill_holes:source", two_gaps, {1, 1}}, {"Fill_Holes=source", two_gaps, {1, 1}},
      {"FILL_HOLES:source", two_gaps, {2}},    {"fill_holes:source", {rect(-1, -1, 31, 11)}, {}},
      {"fill_holes:nowhere", two_gaps, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    map_control ctl;
    polygon_layer(ctl, "source", {rect(0, 0, 20, 10), rect(20, 0, 30, 10)});
    map_layer* target = polygon_layer(ctl, "target", c.covered);
    int fired = 0;
    target->set_callback([](void* u) { ++*static_cast<int*>(u); }, &fired);
    ctl.polygon_command("target", c.text);
    const int32_t before = int32_t(c.covered.size());
    ASSERT_EQ(target->count(), before + int32_t(c.outer_rings.size()));
    EXPECT_EQ(fired, std::string(c.text).find("nowhere") == std::string::npos ? 1 : 0);
    double added = 0;
    for (size_t k = 0; k < c.outer_rings.size(); ++k) {
      const int32_t id = before + 1 + int32_t(k);
      EXPECT_EQ(polygon_outer_count(polygon_at(*target, id)), c.outer_rings[k]);
      EXPECT_TRUE(target->is_null("T"));
      added += target->area(id);
    }
    EXPECT_NEAR(added, c.outer_rings.empty() ? 0.0 : 100.0, 1e-6);
    expect_valid_polygons(*target, c.text);
  }
}

TEST(LayerCreateHoles, CutsWhatLiesWithinTheBox) {
  // An L of area 75 whose notch is the square (5, 5)-(10, 10).
  polygon l_shape;
  l_shape.add_contour(vertex_list{{at(0, 0), at(10, 0), at(10, 5), at(5, 5), at(5, 10), at(0, 10)}},
                      0);
  struct Case {
    const char* what;
    std::vector<polygon> polygons;
    int32_t found;
    double outer_area;
    int32_t outer_contours;
  };
  const Case cases[] = {
      {"a square inside", {rect(0, 0, 10, 10), rect(2, 2, 4, 4)}, 1, 96, 2},
      {"box inside, area outside", {l_shape, rect(6, 6, 9, 9)}, 1, 75, 1},
      {"covering it all", {rect(2, 2, 4, 4), rect(2, 2, 4, 4)}, 2, 4, 1},
      {"apart", {rect(0, 0, 10, 10), rect(20, 2, 24, 4)}, 0, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map_control ctl;
    map_layer* soil = polygon_layer(ctl, "soil", c.polygons);
    const double inner = soil->area(2);
    soil->recordset()->record_at(0)->set_modified(false);
    EXPECT_EQ(layer_create_holes(*soil), c.found);
    EXPECT_NEAR(soil->area(1), c.outer_area, 1e-6);
    EXPECT_EQ(polygon_at(*soil, 1).count(), c.outer_contours);
    EXPECT_NEAR(soil->area(2), inner, 1e-6);
    if (c.found == 1) {
      // Stored again even where nothing was cut.
      EXPECT_TRUE(soil->recordset()->record_at(0)->is_modified());
      EXPECT_TRUE(
          geometry_clip(clip_op::intersection, polygon_at(*soil, 1), polygon_at(*soil, 2)).empty());
    }
    expect_valid_polygons(*soil, c.what);
  }
  map_control ctl;
  polygon_layer(ctl, "soil", {rect(0, 0, 10, 10), rect(2, 2, 4, 4)});
  ctl.polygon_command("soil", "create_holes");
  EXPECT_NEAR(ctl.find_layer("soil")->area(1), 96, 1e-6);
}

// Eight squares of side 10 round an empty courtyard (10, 10)-(20, 20).
std::vector<polygon> ring_of_squares() {
  std::vector<polygon> out;
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j)
      if (i != 1 || j != 1) out.push_back(rect(i * 10, j * 10, i * 10 + 10, j * 10 + 10));
  return out;
}

TEST(LayerClearHoles, CourtyardsAlwaysRecessesUnderTheThresholds) {
  // Three squares of an L: between it and its hull lies the triangular
  // recess (10, 10), (20, 10), (10, 20) of area 50 and area / perimeter
  // 50 / 34.14 = 1.4645.
  const std::vector<polygon> l_of_squares = {rect(0, 0, 10, 10), rect(10, 0, 20, 10),
                                             rect(0, 10, 10, 20)};
  struct Case {
    const char* what;
    std::vector<polygon> polygons;
    const char* text;
    int32_t added;
    double added_area;
  };
  const Case cases[] = {
      {"courtyard, no thresholds", ring_of_squares(), "clear_holes:nowhere", 1, 100},
      // An empty name is the current layer, here the other one.
      {"courtyard partly covered", ring_of_squares(), "clear_holes", 1, 36},
      {"courtyard covered by the other layer", ring_of_squares(), "clear_holes:cover", 0, 0},
      {"recess, no thresholds", l_of_squares, "clear_holes:nowhere:0:0", 0, 0},
      {"recess at the area", l_of_squares, "clear_holes:nowhere:50", 1, 50},
      {"recess above the area", l_of_squares, "clear_holes:nowhere:49", 0, 0},
      {"recess under the ratio", l_of_squares, "clear_holes:nowhere:0:1.47", 1, 50},
      {"recess over the ratio", l_of_squares, "clear_holes:nowhere:0:1.46", 0, 0},
      {"two squares side by side",
       {rect(0, 0, 10, 10), rect(10, 0, 20, 10)},
       "clear_holes:nowhere:0:0",
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map_control ctl;
    map_layer* soil = polygon_layer(ctl, "soil", c.polygons);
    polygon_layer(ctl, "partly", {rect(11, 11, 19, 19)});
    polygon_layer(ctl, "cover", {rect(10, 10, 20, 20)});
    ctl.select_layer("partly");
    const int32_t before = soil->count();
    ctl.polygon_command("soil", c.text);
    ASSERT_EQ(soil->count(), before + c.added);
    if (c.added) {
      EXPECT_NEAR(soil->area(before + 1), c.added_area, 1e-6);
      EXPECT_TRUE(soil->is_null("N"));
    }
    expect_valid_polygons(*soil, c.what);
  }
}

TEST(LayerClearHoles, OnASelectionUnpickedRecordsCoverTheirGaps) {
  map_control ctl;
  std::vector<polygon> squares = ring_of_squares();
  squares.push_back(rect(10, 10, 20, 20));  // id 9 fills the courtyard
  map_layer* soil = polygon_layer(ctl, "soil", squares);
  map_layer* picked = ctl.find_layer("soil_picked");
  for (int32_t id = 1; id <= 8; ++id) picked->pick_set()->add(id);
  EXPECT_EQ(layer_clear_holes(*picked, nullptr, 0, 0), 0);
  soil->recordset()->remove(9);
  EXPECT_EQ(layer_clear_holes(*picked, nullptr, 0, 0), 1);
}

}  // namespace
}  // namespace velmo
