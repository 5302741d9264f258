#include "core/geometry_overlaps.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/geometry_measures.h"

#include "core/pick_set.h"
#include "core/recordset.h"
#include "core/tests/geometry_test_util.h"

namespace velmo {
namespace {

using test::square;

class PolygonOverlaps : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(layer.insert_geometry(1, square(0, 0, 2, 2)), 1);
    ASSERT_EQ(layer.insert_geometry(2, square(2, 0, 4, 2)), 2);    // touches the query
    ASSERT_EQ(layer.insert_geometry(3, square(1, 1, 3, 3)), 3);
    ASSERT_EQ(layer.insert_geometry(4, square(10, 10, 11, 11)), 4);  // far away
  }
  recordset layer{geometry_kind::polygon, "parcels", ""};
};

TEST_F(PolygonOverlaps, CountsSharesAndSkips) {
  const polygon q = square(0, 0, 2, 2);
  std::vector<polygon_overlap> found;
  EXPECT_EQ(polygon_overlaps(layer, nullptr, q, {-1, -1, 20, 20}, 0, &found), 2);
  ASSERT_EQ(found.size(), 2u);
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.id < b.id; });
  EXPECT_EQ(found[0].id, 1);
  EXPECT_NEAR(found[0].share, 1.0, 1e-12);
  EXPECT_EQ(found[1].id, 3);
  EXPECT_NEAR(found[1].share, 0.25, 1e-12);
  EXPECT_EQ(polygon_overlaps(layer, nullptr, q, {-1, -1, 20, 20}, 1, nullptr), 1) << "skipped id";
  EXPECT_EQ(polygon_overlaps(layer, nullptr, q, {-1, -1, 0.5, 0.5}, 0, nullptr), 1)
      << "only candidates of the search box";
}

TEST_F(PolygonOverlaps, SelectionLayerCountsPickedRecordsOnly) {
  pick_set picks("sel", layer);
  picks.add(3);
  std::vector<polygon_overlap> found;
  EXPECT_EQ(polygon_overlaps(layer, &picks, square(0, 0, 2, 2), {-1, -1, 20, 20}, 0, &found), 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].id, 3);
}

TEST_F(PolygonOverlaps, ZeroAreaQueryShareRelativeToTenThousandth) {
  // A query of two contours whose areas cancel: the overlap still counts.
  polygon q = square(0, 0, 1, 1);
  q.add_contour(vertex_list{{{5, 5}, {6, 5}, {6, 6}, {5, 6}}}, 1);
  ASSERT_EQ(polygon_area(q), 0);
  std::vector<polygon_overlap> found;
  EXPECT_EQ(polygon_overlaps(layer, nullptr, q, {0, 0, 1, 1}, 0, &found), 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NEAR(found[0].share, 1.0 / 0.0001, 1e-6);
}

}  // namespace
}  // namespace velmo
