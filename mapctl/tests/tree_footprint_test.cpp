#include "mapctl/tree_footprint.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "core/geometry_contain.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/command_fixture.h"

namespace velmo {
namespace {

using namespace testing;

std::vector<geo_point> as_points(const std::vector<ntt_point>& trees) {
  std::vector<geo_point> v;
  for (const ntt_point& t : trees) v.push_back({t.x, t.y});
  return v;
}

TEST(TreeFootprint, TreeListInAscendingIdOrder) {
  map_control ctl;
  ctl.create_recordset("tree_def", "N int");
  map_layer* trees = ctl.add_layer("trees", geometry_kind::point, "tree_def");
  recordset& rs = *trees->recordset();
  // Added out of id order.
  rs.add_geometry(at(30, 0), 3);
  rs.add_geometry(at(10, 0), 1);
  rs.add_geometry(at(20, 0), 2);
  EXPECT_EQ(as_points(footprint_trees(*trees)),
            (std::vector<geo_point>{at(10, 0), at(20, 0), at(30, 0)}));
  EXPECT_TRUE(trees->eof());  // the walk ends at the end of the loop
  // The selection layer hands over only its picked trees.
  map_layer* picked = ctl.find_layer("trees_picked");
  ASSERT_NE(picked, nullptr);
  picked->pick_set()->add(3);
  picked->pick_set()->add(1);
  EXPECT_EQ(as_points(footprint_trees(*picked)), (std::vector<geo_point>{at(10, 0), at(30, 0)}));
  // A multipoint or line layer: its current record's points as stored.
  for (geometry_kind kind : {geometry_kind::multipoint, geometry_kind::line}) {
    map_layer* rows = fill_layer(ctl, kind == geometry_kind::line ? "line" : "multi", kind,
                                 {vertex_list{{at(5, 5), at(1, 1), at(3, 3)}}, vertex_list{{at(9, 9)}}});
    rows->seek(1);
    EXPECT_EQ(as_points(footprint_trees(*rows)),
              (std::vector<geo_point>{at(5, 5), at(1, 1), at(3, 3)}));
  }
  // Polygons are no trees.
  map_layer* parcels = polygon_layer(ctl, "parcels", {rect(0, 0, 10, 10)});
  parcels->seek(1);
  EXPECT_TRUE(footprint_trees(*parcels).empty());
}

// Two groves of 3 x 3 trees 6 m apart, 200 m from each other.
std::vector<geometry_value> two_groves() {
  std::vector<geometry_value> trees;
  for (double east : {0.0, 200.0})
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 3; ++j) trees.push_back(at(east + 6.0 * i, 6.0 * j));
  return trees;
}

TEST(TreeFootprint, OnePolygonPerLinkedGroupUnderTheNextId) {
  map_control ctl;
  ctl.library_folder = VELMO_BINARY_DIR "/bin";
  ASSERT_TRUE(ctl.olive_grove.bind(ctl.library_folder));
  map_layer* trees = fill_layer(ctl, "trees", geometry_kind::point, two_groves());
  map_layer* groves = polygon_layer(ctl, "groves", {rect(500, 500, 510, 510), rect(600, 600, 610, 610)});
  int32_t changes = 0;
  groves->recordset()->set_callback([](void* n) { ++*static_cast<int32_t*>(n); }, &changes);

  ctl.tree_footprint(*trees, *groves);
  EXPECT_EQ(walk_ids(*groves), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(changes, 1);
  const polygon& footprint = polygon_at(*groves, 3);
  EXPECT_EQ(polygon_outer_count(footprint), 2);
  for (const geometry_value& t : two_groves())
    EXPECT_TRUE(polygon_contains_point(footprint, std::get<geo_point>(t)));

  // Given its selection layer, the record lands in the data layer's
  // recordset; only the picked trees (the first grove) go to the library.
  map_layer* picked = ctl.find_layer("trees_picked");
  for (int32_t id = 1; id <= 9; ++id) picked->pick_set()->add(id);
  ctl.tree_footprint(*picked, *ctl.find_layer("groves_picked"));
  EXPECT_EQ(walk_ids(*groves), (std::vector<int32_t>{1, 2, 3, 4}));
  const polygon& first = polygon_at(*groves, 4);
  EXPECT_EQ(polygon_outer_count(first), 1);
  EXPECT_TRUE(polygon_contains_point(first, at(6, 6)));
  EXPECT_FALSE(polygon_contains_point(first, at(206, 6)));

  // A source without trees adds nothing.
  map_layer* none = fill_layer(ctl, "none", geometry_kind::point, {});
  ctl.tree_footprint(*none, *groves);
  EXPECT_EQ(groves->count(), 4);
}

TEST(TreeFootprint, NothingWithoutTheLibrary) {
  map_control ctl;
  map_layer* trees = fill_layer(ctl, "trees", geometry_kind::point, two_groves());
  map_layer* groves = polygon_layer(ctl, "groves", {});
  ctl.tree_footprint(*trees, *groves);
  EXPECT_EQ(groves->count(), 0);
}

}  // namespace
}  // namespace velmo
