#include "mapctl/polygon_repair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/geometry_clip.h"
#include "core/geometry_measures.h"
#include "mapctl/map_control.h"
#include "mapctl/spatial_ops.h"
#include "mapctl/tests/command_fixture.h"
#include "mapctl/tests/parcel_grid.h"
#include "mapctl/tests/polygon_validity.h"

namespace velmo {
namespace {

using namespace testing;

// The overlap area of every pair of records of the layer.
double pairwise_overlap(map_layer& layer) {
  const std::vector<int32_t> ids = walk_ids(layer);
  double shared = 0;
  for (size_t i = 0; i < ids.size(); ++i)
    for (size_t j = i + 1; j < ids.size(); ++j)
      shared += polygon_area(geometry_clip(clip_op::intersection, polygon_at(layer, ids[i]),
                                           polygon_at(layer, ids[j])));
  return shared;
}

TEST(LayerResolveIntersections, TheFirstVisitedYields) {
  struct Case {
    const char* what;
    std::vector<polygon> polygons;
    std::map<int32_t, double> areas;  // the records left
  };
  const Case cases[] = {
      {"pair", {rect(0, 0, 10, 10), rect(5, 0, 15, 10)}, {{1, 50}, {2, 100}}},
      {"chain",
       {rect(0, 0, 10, 10), rect(8, 0, 20, 10), rect(18, 0, 30, 10)},
       {{1, 80}, {2, 120}, {3, 100}}},
      {"inside a marked one", {rect(2, 2, 4, 4), rect(0, 0, 10, 10)}, {{2, 100}}},
      {"apart", {rect(0, 0, 10, 10), rect(10, 0, 20, 10)}, {{1, 100}, {2, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map_control ctl;
    map_layer* soil = polygon_layer(ctl, "soil", c.polygons);
    int notified = 0;
    soil->recordset()->set_callback([](void* u) { ++*static_cast<int*>(u); }, &notified);
    ctl.polygon_command("soil", "resolve_intersections");
    std::map<int32_t, double> areas;
    for (int32_t id : walk_ids(*soil)) areas[id] = std::round(soil->area(id) * 1e6) / 1e6;
    EXPECT_EQ(areas, c.areas);
    EXPECT_LT(pairwise_overlap(*soil), 1e-6);
    EXPECT_EQ(notified, 1);
    expect_valid_polygons(*soil, c.what);
  }
}

TEST(LayerResolveIntersections, OnASelectionOnlyPickedOverlapsMark) {
  map_control ctl;
  map_layer* soil = polygon_layer(ctl, "soil", {rect(0, 0, 10, 10), rect(5, 0, 15, 10)});
  map_layer* picked = ctl.find_layer("soil_picked");
  picked->pick_set()->add(1);
  layer_resolve_intersections(*picked);
  EXPECT_NEAR(soil->area(1), 100, 1e-6);
  EXPECT_NEAR(soil->area(2), 100, 1e-6);
}

TEST(LayerUnionSameValue, GroupsByKeyAndBoxContact) {
  struct Case {
    const char* what;
    std::vector<polygon> polygons;
    std::vector<int32_t> ids_after;
  };
  const Case cases[] = {
      {"sharing an edge", {rect(0, 0, 10, 10), rect(10, 0, 20, 10)}, {3}},
      {"touching at a corner", {rect(0, 0, 10, 10), rect(10, 10, 20, 20)}, {1, 2}},
      {"three in a row", {rect(0, 0, 10, 10), rect(9, 0, 20, 10), rect(19, 0, 30, 10)}, {4}},
      {"apart", {rect(0, 0, 10, 10), rect(30, 0, 40, 10)}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map_control ctl;
    map_layer* soil = polygon_layer(ctl, "soil", c.polygons);
    const double before = soil->area(0);
    ctl.polygon_command("soil", "union_polygons_same_value:'same'");
    EXPECT_EQ(walk_ids(*soil), c.ids_after);
    double after = 0;
    for (int32_t id : walk_ids(*soil)) after += soil->area(id);
    if (c.ids_after.size() == 1) {
      // The values of the last record of the batch.
      soil->seek(c.ids_after[0]);
      EXPECT_EQ(soil->get_long("N"), 10 * int32_t(c.polygons.size()));
      EXPECT_NEAR(after, polygon_area(unite_polygons(c.polygons, kDefaultClipTolerance)), 1e-6);
    } else {
      EXPECT_NEAR(after, before, 1e-6);
    }
    expect_valid_polygons(*soil, c.what);
  }
}

TEST(LayerUnionSameValue, FortyFiveRecordsGoInBatchesOfTwentyOne) {
  map_control ctl;
  const std::vector<polygon> parcels = parcel_grid(9, 5, 3, 45);
  ASSERT_EQ(parcels.size(), 45u);
  map_layer* soil = polygon_layer(ctl, "soil", parcels);
  const double before = soil->area(0);
  std::vector<std::pair<int32_t, int32_t>> progress;
  soil->set_progress_callback(
      [](void* u, int32_t, int32_t total, int32_t done) {
        static_cast<std::vector<std::pair<int32_t, int32_t>>*>(u)->push_back({total, done});
      },
      &progress);
  layer_union_same_value(*soil, "'x'");
  // 1-21 make 46, 22-42 make 47, and 43-45 with 46 and 47 make 48.
  EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{48}));
  EXPECT_EQ(soil->recordset()->last_id(), 48u);
  EXPECT_NEAR(soil->area(48), before, 1e-6 * before);
  // One outline (the T-junctions of the sheet may leave slivers inside).
  EXPECT_EQ(polygon_outer_count(polygon_at(*soil, 48)), 1);
  EXPECT_EQ(progress, (std::vector<std::pair<int32_t, int32_t>>{{45, 45}}));
  expect_valid_polygons(*soil, "45 parcels");
}

TEST(LayerUnionSameValue, KeysKeepApartAndSelectionsPickTheUnion) {
  map_control ctl;
  map_layer* soil = polygon_layer(
      ctl, "soil",
      {rect(0, 0, 10, 10), rect(10, 0, 20, 10), rect(20, 0, 30, 10), rect(30, 0, 40, 10)});
  map_layer* picked = ctl.find_layer("soil_picked");
  for (int32_t id : {1, 2, 3}) picked->pick_set()->add(id);
  // N is 10, 20, 30: the key "1" for ids 1 and 2 (N / 10 < 2.5 written
  // through LEFT), but 1, 2 and 3 have distinct N.
  layer_union_same_value(*picked, "LEFT(T,1)");
  EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(picked->pick_set()->ids(), (std::set<int32_t>{5}));
  EXPECT_NEAR(soil->area(5), 300, 1e-6);
}

TEST(LayerRectify, CountsChangesAndAlwaysFires) {
  struct Case {
    const char* text;
    int32_t vertices_of_first;
  };
  const Case cases[] = {
      {"rectify_tol:0.0001", 5},
      {"rectify_tol:0.1", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    map_control ctl;
    // A square with a vertex 5 cm off its lower side, and a triangle.
    polygon bent;
    bent.add_contour(vertex_list{{at(0, 0), at(5, -0.05), at(10, 0), at(10, 10), at(0, 10)}}, 0);
    polygon triangle;
    triangle.add_contour(vertex_list{{at(20, 0), at(30, 0), at(25, 0.01)}}, 0);
    map_layer* soil = polygon_layer(ctl, "soil", {bent, triangle});
    int fired = 0;
    soil->set_callback([](void* u) { ++*static_cast<int*>(u); }, &fired);
    layer_rectify(*soil, 0.0001);
    EXPECT_EQ(fired, 1);
    ctl.polygon_command("soil", c.text);
    EXPECT_EQ(polygon_at(*soil, 1).contour[0].count(), c.vertices_of_first);
    EXPECT_EQ(polygon_at(*soil, 2).contour[0].count(), 3);
  }
  map_control ctl;
  polygon bent;
  bent.add_contour(vertex_list{{at(0, 0), at(5, -0.05), at(10, 0), at(10, 10), at(0, 10)}}, 0);
  map_layer* soil = polygon_layer(ctl, "soil", {bent});
  EXPECT_EQ(layer_rectify(*soil, 0.0001), 0);
  EXPECT_EQ(layer_rectify(*soil, 0.1), 1);
}

// A sheet of 6 x 4 jittered quadrilaterals whose borders each carry a
// middle vertex moved up to 30 cm off the straight line, the same vertex
// for both neighbours.
std::vector<polygon> wavy_parcels() {
  constexpr int32_t cols = 6, rows = 4;
  auto node = [](int32_t i, int32_t j) {
    return at(i * 30.0 + 3.0 * std::sin(i * 1.7 + j * 0.9),
              j * 40.0 + 3.0 * std::cos(i * 0.8 + j * 2.1));
  };
  auto middle = [](const geo_point& a, const geo_point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    const double off = 0.3 * std::sin((a.x + b.x) * 0.7 + (a.y + b.y) * 1.3);
    return geo_point{(a.x + b.x) / 2 - dy / len * off, (a.y + b.y) / 2 + dx / len * off};
  };
  std::vector<polygon> out;
  for (int32_t j = 0; j < rows; ++j) {
    for (int32_t i = 0; i < cols; ++i) {
      const geo_point c[4] = {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)};
      vertex_list ring;
      for (int32_t k = 0; k < 4; ++k) {
        ring.points.push_back(c[k]);
        // The same middle whichever way the border is walked.
        const geo_point& a = c[k];
        const geo_point& b = c[(k + 1) % 4];
        const bool forward = std::pair{a.x, a.y} < std::pair{b.x, b.y};
        ring.points.push_back(forward ? middle(a, b) : middle(b, a));
      }
      polygon p;
      p.add_contour(std::move(ring), 0);
      out.push_back(std::move(p));
    }
  }
  return out;
}

TEST(LayerRectify, SimplifiedNeighboursDoNotOverlap) {
  map_control ctl;
  map_layer* soil = polygon_layer(ctl, "soil", wavy_parcels());
  ASSERT_LT(pairwise_overlap(*soil), 1e-6);
  const int32_t changed = layer_rectify(*soil, 0.2);
  EXPECT_GT(changed, 0);
  EXPECT_LT(pairwise_overlap(*soil), 1e-5);
  expect_valid_polygons(*soil, "rectify");
}

TEST(PolygonKeepContours, AreaAndRatioTests) {
  struct Case {
    const char* what;
    polygon p;
    double min_area, min_ratio;
    int32_t contours;
  };
  polygon holed = rect(0, 0, 10, 10);
  holed.add_contour(rect(2, 2, 3.414, 3.414).contour[0], 1);  // about 2
  polygon small_parts = rect(0, 0, 2, 2);
  small_parts.add_contour(rect(10, 0, 11, 3).contour[0], 0);
  // A comb: thin teeth make the outer ring's ratio low, its hole is compact.
  polygon comb;
  vertex_list teeth;
  teeth.points = {at(0, 0), at(10, 0), at(10, 2)};
  for (int32_t k = 9; k >= 0; --k) {
    teeth.points.push_back(at(k + 1, 2));
    teeth.points.push_back(at(k + 1, 40));
    teeth.points.push_back(at(k + 0.9, 40));
    teeth.points.push_back(at(k + 0.9, 2));
  }
  teeth.points.push_back(at(0, 2));
  comb.add_contour(teeth, 0);
  comb.add_contour(rect(3, 0.2, 6, 1.8).contour[0], 1);  // ratio 0.52
  const Case cases[] = {
      {"hole below the area", holed, 5, 0, 1},
      {"ratio 0, area 0", holed, 0, 0, 2},
      {"strip of width 1.5", rect(0, 0, 100, 1.5), 0, 1, 0},
      {"square of side 10", rect(0, 0, 10, 10), 0, 1, 1},
      {"every part below", small_parts, 5, 0, 0},
      {"a hole whose ring goes", comb, 0, 0.4, 0},
      {"the comb and its hole", comb, 0, 0.05, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(polygon_keep_contours(c.p, c.min_area, c.min_ratio).count(), c.contours);
  }
}

TEST(LayerMinAllowed, DropsContoursAndEmptyRecords) {
  map_control ctl;
  polygon holed = rect(0, 0, 10, 10);
  holed.add_contour(rect(2, 2, 3, 4).contour[0], 1);
  map_layer* soil = polygon_layer(ctl, "soil", {holed, rect(20, 0, 21, 3), rect(30, 0, 40, 10)});
  ctl.polygon_command("soil", "min_allowed:5");
  EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(polygon_at(*soil, 1).count(), 1);
  EXPECT_NEAR(soil->area(1), 100, 1e-6);
  ctl.polygon_command("soil", "min_allowed:0:2.6");
  EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{}));
}

}  // namespace
}  // namespace velmo
