#include "mapctl/polygon_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry_contain.h"
#include "core/record_filter.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/command_fixture.h"
#include "mapctl/tests/host_log.h"
#include "platform/base/temp_dir.h"

namespace velmo {
namespace {

using namespace testing;

struct ParsedStep {
  polygon_verb verb;
  std::vector<std::string> parameters;
  bool whole_result = false;
};

TEST(PolygonCommandText, Grammar) {
  using v = polygon_verb;
  struct Case {
    const char* text;
    std::vector<ParsedStep> steps;
  };
  const Case cases[] = {
      {"sup_compose:10", {{v::sup_compose, {"10"}}}},
      {"sup_compose::10", {{v::sup_compose, {"10"}}}},
      {"sup_compose=10", {{v::sup_compose, {"10"}}}},
      {"SUP_COMPOSE:10", {{v::sup_compose, {"10"}}}},
      {"sup_compose:10=flt_null_part:=9", {{v::sup_compose, {"10", "flt_null_part", "9"}}}},
      {"compose", {}},
      {"", {}},
      {";\t\r\n;;", {}},
      {"frobnicate:1;decompose", {{v::decompose, {}}}},
      {"decompose;resolve_intersections\r\nexclude_out_edit_limit",
       {{v::decompose, {}}, {v::resolve_intersections, {}}, {v::exclude_out_edit_limit, {}}}},
      {"FILL_HOLES:src", {{v::fill_holes, {"src"}, true}}},
      {"fill_holes=src", {{v::fill_holes, {"src"}, false}}},
      {"Fill_Holes:src", {{v::fill_holes, {"src"}, false}}},
      {"union_polygons_same_value::A&':'&B", {{v::union_polygons_same_value, {"A&':'&B"}}}},
      {"union_polygons_same_value", {{v::union_polygons_same_value, {}}}},
      {"min_allowed:5\tdecompose_clear:5;make_rectangles;oliarea:t;transform:g;create_holes",
       {{v::min_allowed, {"5"}},
        {v::decompose_clear, {"5"}},
        {v::make_rectangles, {}},
        {v::oliarea, {"t"}},
        {v::transform, {"g"}},
        {v::create_holes, {}}}},
      {"clear_holes:o:100:0.5;filter_compose:f;filter_delete:f;rectify_tol:0.0001",
       {{v::clear_holes, {"o", "100", "0.5"}},
        {v::filter_compose, {"f"}},
        {v::filter_delete, {"f"}},
        {v::rectify_tol, {"0.0001"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<polygon_step> steps = parse_polygon_command(c.text);
    ASSERT_EQ(steps.size(), c.steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].verb, c.steps[i].verb) << i;
      EXPECT_EQ(steps[i].parameters, c.steps[i].parameters) << i;
      EXPECT_EQ(steps[i].whole_result, c.steps[i].whole_result) << i;
    }
  }
}

TEST(PolygonCommandText, Numbers) {
  struct Case {
    const char* parameter;
    double number;
    int32_t whole;
  };
  const Case cases[] = {
      {"10", 10.0, 10}, {"1.5", 1.5, 1}, {"10abc", 10.0, 10}, {"abc", 0.0, 0}, {"-2.5", -2.5, -2},
  };
  for (const Case& c : cases) {
    polygon_step step;
    step.parameters = {c.parameter};
    EXPECT_EQ(step.number(0), c.number) << c.parameter;
    EXPECT_EQ(step.whole(0), c.whole) << c.parameter;
    EXPECT_EQ(step.number(1, 7.0), 7.0);
    EXPECT_EQ(step.whole(1, 1), 1);
    EXPECT_EQ(step.text(1), "");
  }
}

TEST(PolygonCommand, BusyBracketAroundEveryText) {
  struct Case {
    const char* layer;
    const char* text;
    std::vector<std::string> calls;
    bool outdated;
  };
  const Case cases[] = {
      {"soil", "compose", {"repaint@1", "invalidate@0"}, true},
      {"soil", "", {"repaint@1", "invalidate@0"}, true},
      {"soil", ";;\t", {"repaint@1", "invalidate@0"}, true},
      {"soil", "decompose;resolve_intersections", {"repaint@1", "invalidate@0"}, true},
      {"nothing", "decompose", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layer) + " / " + c.text);
    map_control ctl;
    polygon_layer(ctl, "soil", {rect(0, 0, 10, 10)});
    host_log log;
    log.install(ctl);
    ctl.polygon_command(c.layer, c.text);
    EXPECT_EQ(log.calls, c.calls);
    EXPECT_EQ(ctl.map_outdated, c.outdated);
    EXPECT_EQ(ctl.busy_depth, 0);
  }
}

TEST(PolygonCommand, FilterDeleteOnDataAndSelectionLayers) {
  struct Case {
    const char* layer;
    const char* text;
    std::vector<int32_t> records, picked;
  };
  const Case cases[] = {
      {"soil", "filter_delete:big", {1}, {1}},
      {"soil_picked", "filter_delete:big", {1, 2, 3}, {1}},
      {"soil", "filter_delete:missing", {1, 2, 3}, {1, 2}},
      {"soil", "filter_delete", {1, 2, 3}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layer) + " / " + c.text);
    map_control ctl;
    ctl.define_filter("big", "N > 15");
    map_layer* soil =
        polygon_layer(ctl, "soil", {rect(0, 0, 10, 10), rect(20, 0, 30, 10), rect(40, 0, 50, 10)});
    pick_set& picks = *ctl.find_layer("soil_picked")->pick_set();
    picks.add(1);
    picks.add(2);
    ctl.polygon_command(c.layer, c.text);
    EXPECT_EQ(walk_ids(*soil), c.records);
    EXPECT_EQ(std::vector<int32_t>(picks.ids().begin(), picks.ids().end()), c.picked);
  }
  map_control ctl;
  map_layer* soil = polygon_layer(ctl, "soil", {rect(0, 0, 10, 10), rect(20, 0, 30, 10)});
  EXPECT_EQ(layer_filter_delete(*soil, *record_filter::compile("T = 'p2'")), 1);
  EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{1}));
}

TEST(PolygonCommand, ExcludeOutEditLimit) {
  struct Case {
    const char* layer;
    std::vector<int32_t> records, picked;
  };
  const Case cases[] = {
      {"soil", {1, 2}, {1}},
      {"soil_picked", {1, 2, 3}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    map_control ctl;
    // The limit overlaps the first box and touches the second; the third
    // lies beyond it.
    ctl.set_options("LIMIT_EDIT_WINDOW=RECT 1650005,4810005,1650020,4810020");
    map_layer* soil =
        polygon_layer(ctl, "soil", {rect(0, 0, 10, 10), rect(20, 0, 30, 10), rect(40, 0, 50, 10)});
    pick_set& picks = *ctl.find_layer("soil_picked")->pick_set();
    picks.add(1);
    picks.add(3);
    ctl.polygon_command(c.layer, "exclude_out_edit_limit");
    EXPECT_EQ(walk_ids(*soil), c.records);
    EXPECT_EQ(std::vector<int32_t>(picks.ids().begin(), picks.ids().end()), c.picked);
  }
}

// A grove of 30 trees 6 m apart on the national grid.
std::vector<geometry_value> grove() {
  std::vector<geometry_value> trees;
  for (int32_t i = 0; i < 6; ++i)
    for (int32_t j = 0; j < 5; ++j) trees.push_back(at(6.0 * i, 6.0 * j));
  return trees;
}

TEST(PolygonCommand, OliveFootprintsFromTheProgramFolder) {
  struct Case {
    const char* folder;
    const char* text;
    int32_t footprints, trees_left;
  };
  const Case cases[] = {
      {VELMO_BINARY_DIR "/bin", "oliarea:grove;filter_delete:all", 1, 0},
      {VELMO_BINARY_DIR "/bin", "oliarea:nowhere;filter_delete:all", 0, 0},
      // Without the library the rest of the text does not run.
      {VELMO_BINARY_DIR "/mapctl", "oliarea:grove;filter_delete:all", 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " / " + c.text);
    map_control ctl;
    ctl.library_folder = c.folder;
    ctl.define_filter("all", "N > 0");
    map_layer* trees = fill_layer(ctl, "trees", geometry_kind::point, grove());
    map_layer* footprints = polygon_layer(ctl, "grove", {});
    host_log log;
    log.install(ctl);
    ctl.polygon_command("trees", c.text);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"repaint@1", "invalidate@0"}));
    EXPECT_EQ(footprints->count(), c.footprints);
    EXPECT_EQ(trees->count(), c.trees_left);
    if (c.footprints) {
      // Covers every tree, within the grove's box and a margin of a radius.
      const polygon& footprint = polygon_at(*footprints, 1);
      for (const geometry_value& t : grove())
        EXPECT_TRUE(polygon_contains_point(footprint, std::get<geo_point>(t)));
      EXPECT_GT(footprints->area(0), 30.0 * 24.0);
      EXPECT_LT(footprints->area(0), 50.0 * 44.0);
    }
  }
}

TEST(PolygonCommand, OliveFootprintsNeedBothEntryPoints) {
  // A library of that name that exports neither entry point is not kept.
  platform::temp_dir folder;
  std::filesystem::copy_file(VELMO_BINARY_DIR "/bin/vantogeo.so", folder.file("tarnooliar.so"));
  map_control ctl;
  ctl.library_folder = folder.path();
  ctl.define_filter("all", "N > 0");
  map_layer* trees = fill_layer(ctl, "trees", geometry_kind::point, grove());
  polygon_layer(ctl, "grove", {});
  ctl.polygon_command("trees", "oliarea:grove;filter_delete:all");
  EXPECT_FALSE(ctl.olive_grove.bound());
  EXPECT_FALSE(ctl.olive_grove.library.loaded());
  EXPECT_EQ(trees->count(), 30);
  EXPECT_EQ(ctl.busy_depth, 0);
  // A later command tries again.
  ctl.library_folder = VELMO_BINARY_DIR "/bin";
  ctl.polygon_command("trees", "oliarea:grove;filter_delete:all");
  EXPECT_TRUE(ctl.olive_grove.bound());
  EXPECT_EQ(trees->count(), 0);
}

TEST(PolygonCommand, OliveFootprintsNeedTreeSources) {
  map_control ctl;
  ctl.library_folder = VELMO_BINARY_DIR "/bin";
  polygon_layer(ctl, "parcels", {rect(0, 0, 30, 30)});
  map_layer* footprints = polygon_layer(ctl, "grove", {});
  ctl.polygon_command("parcels", "oliarea:grove");
  EXPECT_TRUE(ctl.olive_grove.bound());
  EXPECT_EQ(footprints->count(), 0);
}

}  // namespace
}  // namespace velmo
