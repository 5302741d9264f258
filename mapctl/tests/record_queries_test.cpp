// The layer record queries: ids by box against a brute-force scan, the snap
// candidates, filter and value queries and the key look-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "core/record_filter.h"
#include "mapctl/record_queries.h"
#include "mapctl/tests/layer_fixture.h"

namespace velmo {
namespace {

using testing::grid_square;

constexpr double kEast = 1650000.0, kNorth = 4810000.0;

TEST(RecordQueries, IdsInBoxMatchABruteForceScan) {
  map_control ctl;
  map_layer* layer = ctl.add_layer("parcels", geometry_kind::polygon);
  recordset& rs = *layer->recordset();
  std::mt19937 random(22);
  // Whole metres: the tree keeps its boxes in single precision, which holds
  // them exactly.
  std::uniform_int_distribution<int32_t> east(0, 5000), north(0, 5000), side(1, 300);
  std::vector<extent> boxes(1);  // ids start at 1
  for (int32_t id = 1; id <= 400; ++id) {
    const double x = kEast + east(random), y = kNorth + north(random), w = side(random);
    rs.add_geometry(grid_square(x, y, w), id);
    boxes.push_back({x, y, x + w, y + w});
  }
  map_layer* picked = ctl.find_layer("parcels_picked");
  for (int32_t id = 1; id <= 400; id += 3) picked->pick_set()->add(id);
  for (int round = 0; round < 60; ++round) {
    const double x = kEast + east(random), y = kNorth + north(random);
    const double w = side(random) * 3.0, h = side(random) * 3.0;
    // Corners given the other way round: the query orders them.
    const extent query{x + w, y + h, x, y};
    std::set<int32_t> expected, expected_picked;
    for (int32_t id = 1; id <= 400; ++id) {
      const extent& b = boxes[size_t(id)];
      if (b.x2 < x || b.x1 > x + w || b.y2 < y || b.y1 > y + h) continue;
      expected.insert(id);
      if (picked->pick_set()->contains(id)) expected_picked.insert(id);
    }
    std::vector<int32_t> ids = {-1};  // appended after what is there
    EXPECT_EQ(layer->ids_in_box(query, ids), int32_t(expected.size()));
    EXPECT_EQ(ids.front(), -1);
    EXPECT_EQ(std::set<int32_t>(ids.begin() + 1, ids.end()), expected) << "round " << round;
    EXPECT_TRUE(rs.rtree().result.empty()) << "no stale result left";
    std::vector<int32_t> picked_ids;
    picked->ids_in_box(query, picked_ids);
    EXPECT_EQ(std::set<int32_t>(picked_ids.begin(), picked_ids.end()), expected_picked);
  }
}

// A polygon layer with the square (0, 0)-(100, 100) and a point layer with
// three points, searched with boxes around a centre.
TEST(RecordQueries, SnapPointsTable) {
  map_control ctl;
  map_layer* parcels = ctl.add_layer("parcels", geometry_kind::polygon);
  parcels->recordset()->add_geometry(grid_square(kEast, kNorth, 100), 5);
  map_layer* wells = ctl.add_layer("wells", geometry_kind::point);
  wells->recordset()->add_point(1, kEast + 500, kNorth + 500);
  wells->recordset()->add_point(2, kEast + 505, kNorth + 505);  // a corner of the box
  wells->recordset()->add_point(3, kEast + 520, kNorth + 500);  // outside
  struct Case {
    const char* what;
    map_layer* layer;
    double cx, cy, side;
    bool all;
    std::vector<snap_candidate> expected;  // distance2 checked for points only
  } cases[] = {
      {"vertex 7 away", parcels, 100, 7, 10, false, {{5, 1, 0, 1, kEast + 100, kNorth, 0}}},
      {"vertex before edge", parcels, 103, 4, 10, false, {{5, 1, 0, 1, kEast + 100, kNorth, 0}}},
      {"vertex 12 away, edge 4 away", parcels, 96, std::sqrt(128.0), 10, false,
       {{5, 2, 0, 1, kEast + 100, kNorth + std::sqrt(128.0), 0}}},
      {"edge beyond the search distance", parcels, 50, 3, 2, false, {}},
      {"nothing near", parcels, 300, 300, 10, false, {}},
      {"all vertices near", parcels, 100, 50, 100, true,
       {{5, 1, 0, 1, kEast + 100, kNorth, 0}, {5, 1, 0, 2, kEast + 100, kNorth + 100, 0}}},
      {"points in the box, the corner too", wells, 500, 500, 10, false,
       {{1, 1, 0, 0, kEast + 500, kNorth + 500, 0}, {2, 1, 0, 0, kEast + 505, kNorth + 505, 50}}},
      {"points in all-vertices mode", wells, 500, 500, 10, true, {}},
  };
  for (const Case& c : cases) {
    const double h = c.side / 2;
    const extent box{kEast + c.cx - h, kNorth + c.cy - h, kEast + c.cx + h, kNorth + c.cy + h};
    std::vector<snap_candidate> found;
    EXPECT_EQ(c.layer->find_snap_points(box, c.all, found), int32_t(c.expected.size())) << c.what;
    std::stable_sort(found.begin(), found.end(),
              [](const snap_candidate& a, const snap_candidate& b) { return a.id < b.id; });
    ASSERT_EQ(found.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < found.size(); ++i) {
      const snap_candidate &f = found[i], &e = c.expected[i];
      EXPECT_EQ(f.id, e.id) << c.what;
      EXPECT_EQ(f.kind, e.kind) << c.what;
      EXPECT_EQ(f.contour, e.contour) << c.what;
      EXPECT_EQ(f.index, e.index) << c.what;
      EXPECT_NEAR(f.x, e.x, 1e-6) << c.what;
      EXPECT_NEAR(f.y, e.y, 1e-6) << c.what;
      EXPECT_NEAR(f.distance2, e.distance2, 1e-6) << c.what;
    }
  }
}

TEST(RecordQueries, FilterAndValueQueriesKeepTheCurrentRecord) {
  map_control ctl;
  ctl.create_recordset("def", "N int");
  map_layer* layer = ctl.add_layer("parcels", geometry_kind::polygon, "def");
  recordset& rs = *layer->recordset();
  const int32_t values[] = {1, 1, 2, 2, 2};
  for (int32_t id = 1; id <= 5; ++id) {
    rs.add_geometry(grid_square(kEast + 100 * id, kNorth, 50), id);
    rs.current_record()->set_long_at(0, values[id - 1]);
  }
  ctl.define_filter("twos", "N > 1");
  layer->seek(4);
  std::set<int32_t> found;
  EXPECT_EQ(layer->collect_long_values("N", nullptr, found), 5);
  EXPECT_EQ(found, (std::set<int32_t>{1, 2}));
  EXPECT_EQ(layer->current_id(), 4);
  found.clear();
  EXPECT_EQ(layer->collect_long_values("N", ctl.find_filter("twos"), found), 3);
  EXPECT_EQ(found, (std::set<int32_t>{2}));
  std::set<int32_t> ids;
  EXPECT_EQ(layer_select_matching(*layer, *ctl.find_filter("twos"), ids), 3);
  EXPECT_EQ(ids, (std::set<int32_t>{3, 4, 5}));
  EXPECT_EQ(layer->current_id(), 4);
  // On the selection, only picked records count; at the end the loop stays there.
  map_layer* picked = ctl.find_layer("parcels_picked");
  picked->pick_set()->add(2);
  picked->pick_set()->add(5);
  picked->first();
  while (!picked->eof()) picked->next();
  ids.clear();
  EXPECT_EQ(layer_select_matching(*picked, *ctl.find_filter("twos"), ids), 1);
  EXPECT_EQ(ids, (std::set<int32_t>{5}));
  EXPECT_TRUE(picked->eof());
  map_layer* empty = ctl.add_layer("empty", geometry_kind::polygon, "def");
  EXPECT_EQ(empty->collect_long_values("N", nullptr, found), 0);
}

TEST(RecordQueries, FindByKeyIgnoresAKeyItsRecordNoLongerGives) {
  map_control ctl;
  map_layer* layer = testing::add_parcels(ctl);
  std::vector<int32_t> ids;
  EXPECT_EQ(layer->find_by_key("p2", ids), 1);
  EXPECT_EQ(ids, (std::vector<int32_t>{2}));
  EXPECT_EQ(layer->current_id(), 2) << "the record found is current";
  layer->seek(3);
  layer->set_text("T", "changed");
  EXPECT_EQ(layer->find_by_key("p3", ids), 0);
  EXPECT_EQ(layer->find_by_key("nothing", ids), 0);
  EXPECT_EQ(ids.size(), 1u);
}

}  // namespace
}  // namespace velmo
