#include "mapctl/table_ops.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mapctl/map_control.h"
#include "mapctl/tests/command_fixture.h"

namespace velmo {
namespace {

using namespace testing;

// Three unit squares 1 m apart: T "p1".."p3", N 10, 20, 30.
map_layer* three_squares(map_control& ctl, const std::string& name) {
  return polygon_layer(ctl, name, {rect(0, 0, 1, 1), rect(2, 0, 3, 1), rect(4, 0, 5, 1)});
}

std::vector<int32_t> picked_ids(const map_layer& selection) {
  const std::set<int32_t>& ids = selection.pick_set()->ids();
  return {ids.begin(), ids.end()};
}

// 1 wholly inside the edit limit (0, 0)-(50, 50), 2 overlapping its
// border, 3 outside.
struct limit_fixture {
  map_control ctl;
  map_layer* parcels = polygon_layer(
      ctl, "parcels", {rect(10, 10, 20, 20), rect(45, 10, 55, 20), rect(80, 80, 90, 90)});
  map_layer* saved = polygon_layer(ctl, "saved", {}, "T string(20)");
  limit_fixture() { ctl.options.edit_limit = {kEast, kNorth, kEast + 50, kNorth + 50}; }
};

TEST(TableOperation, SpatialDeleteAndCopyByRectangle) {
  struct Case {
    const char* params;
    std::vector<int32_t> chosen;
  };
  const std::string corners = std::to_string(kEast + 50) + "," + std::to_string(kNorth + 50) + "," +
                              std::to_string(kEast) + "," + std::to_string(kNorth);
  const Case cases[] = {
      {"par1=editlimit;par2=false;par3=true", {2, 3}},
      {"par1=EditLimit;par2=false;par3=false", {3}},
      {"par1=editlimit;par2=true;par3=true", {1}},
      {"par1=editlimit;par2=TRUE;par3=false", {1, 2}},
      // A key without a value is ignored: par2 stays false.
      {"par1:editlimit\tpar2\npar3:true", {2, 3}},
  };
  const std::string by_corners = "par1=" + corners + ";par2=false;par3=true";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    limit_fixture del;
    del.ctl.table_operation("parcels", "", "", "spatial_delete", c.params);
    std::vector<int32_t> left;
    for (int32_t id : {1, 2, 3})
      if (std::find(c.chosen.begin(), c.chosen.end(), id) == c.chosen.end()) left.push_back(id);
    EXPECT_EQ(walk_ids(*del.parcels), left);

    limit_fixture copy;
    copy.ctl.table_operation("parcels", "", "saved", "SPATIAL_COPY", c.params);
    EXPECT_EQ(walk_ids(*copy.parcels), (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(copy.saved->count(), int32_t(c.chosen.size()));
    int32_t new_id = 1;
    for (int32_t id : c.chosen) {
      ASSERT_TRUE(copy.saved->seek(new_id));
      EXPECT_EQ(copy.saved->get_text("T"), "p" + std::to_string(id));
      EXPECT_NEAR(copy.saved->area(new_id), copy.parcels->area(id), 1e-9);
      ++new_id;
    }
  }
  // The corners reversed select as the ordered rectangle does.
  limit_fixture reversed;
  reversed.ctl.table_operation("parcels", "", "", "spatial_delete", by_corners);
  EXPECT_EQ(walk_ids(*reversed.parcels), (std::vector<int32_t>{1}));
}

TEST(TableOperation, SpatialDeleteRefusals) {
  const char* const params[] = {"par1=0,0,50", "par1=", "par2=true"};
  for (const char* p : params) {
    SCOPED_TRACE(p);
    limit_fixture f;
    f.ctl.table_operation("parcels", "", "", "spatial_delete", p);
    EXPECT_EQ(f.parcels->count(), 3);
  }
  limit_fixture f;
  f.ctl.table_operation("nothing", "", "", "spatial_delete", "par1=editlimit");
  f.ctl.table_operation("parcels", "", "", "spatial_erase", "par1=editlimit");
  f.ctl.table_operation("parcels", "", "nothing", "spatial_copy", "par1=editlimit");
  EXPECT_EQ(f.parcels->count(), 3);
  EXPECT_EQ(f.saved->count(), 0);
}

TEST(TableOperation, SpatialDeleteOnASelectionUnpicks) {
  limit_fixture f;
  map_layer* picked = f.ctl.find_layer("parcels_picked");
  picked->pick_set()->add(0);
  f.ctl.table_operation("parcels_picked", "", "", "spatial_delete",
                        "par1=editlimit;par2=false;par3=true");
  EXPECT_EQ(picked_ids(*picked), (std::vector<int32_t>{1}));
  EXPECT_EQ(f.parcels->count(), 3);
}

TEST(TableOperation, IndexFind) {
  struct Case {
    const char* params;
    std::vector<int32_t> picked;
  };
  const Case cases[] = {
      {"par1=0;par2=p2;par3=true", {2}},    {"par1=0;par2=p2", {1, 2}},
      {"par1=1;par2=20;par3=true", {2, 3}}, {"par1=1;par2=20", {1, 2, 3}},
      {"par1=0;par2=20;par3=true", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    map_control ctl;
    map_layer* parcels = three_squares(ctl, "parcels");
    parcels->seek(3);
    parcels->set_long("N", 20);  // a duplicate key of record 2
    parcels->update_indexes();
    map_layer* picked = ctl.find_layer("parcels_picked");
    picked->pick_set()->add(1);
    ctl.table_operation("parcels", "", "parcels_picked", "index_find", c.params);
    EXPECT_EQ(picked_ids(*picked), c.picked);
  }
  map_control ctl;
  map_layer* parcels = polygon_layer(ctl, "parcels", {rect(0, 0, 1, 1), rect(2, 0, 3, 1)});
  EXPECT_EQ(layer_index_find("p1", *parcels, 0, false, nullptr), 1);
  EXPECT_EQ(layer_index_find_int(*parcels, 20), 1);
  EXPECT_EQ(layer_index_find_int(*parcels, 30), 0);
  // A data layer as the third only counts.
  ctl.table_operation("parcels", "", "parcels", "index_find", "par1=0;par2=p1;par3=true");
  EXPECT_EQ(parcels->count(), 2);
}

TEST(TableOperation, AlfaDifferenceIsCaseSensitive) {
  struct Case {
    const char* name;
    std::vector<std::string> second_keys;
    const char* params;
    std::vector<int32_t> picked;
  };
  const Case cases[] = {
      {"keys differing in case count as different", {"p1", "p3"}, "par1=T", {2, 3}},
      {"an empty second layer selects all", {}, "par1=T;par2=T", {1, 2, 3}},
      {"an integer column as the key", {"10", "30"}, "par1=N", {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map_control ctl;
    map_layer* first = three_squares(ctl, "first");
    first->seek(3);
    first->set_text("T", "P3");
    first->set_long("N", 31);
    map_layer* second = polygon_layer(ctl, "second", {}, "T string(20),N int");
    for (const std::string& k : c.second_keys) {
      second->recordset()->add_geometry(rect(0, 0, 1, 1), 0);
      second->set_text("T", k);
      second->set_long("N", std::atoi(k.c_str()));
    }
    map_layer* picked = ctl.find_layer("first_picked");
    picked->pick_set()->add(1);  // emptied first
    ctl.table_operation("first", "second", "first_picked", "alfa_difference", c.params);
    EXPECT_EQ(picked_ids(*picked), c.picked);
  }
}

TEST(TableOperation, PolygonDifference) {
  // Matches of 1..4 by key: 1 larger by 0.002 m2, 2 by 0.0009 m2 (and its
  // perimeter by 0.00018 m; a difference of exactly 0.001 does not survive
  // the rounding of national-grid coordinates), 3 of equal area but longer
  // outline, 4 equal; 5 has no match.
  const std::vector<polygon> first = {rect(0, 0, 10, 10), rect(20, 0, 30, 10), rect(40, 0, 50, 10),
                                      rect(60, 0, 70, 10), rect(80, 0, 90, 10)};
  const std::vector<polygon> second = {rect(0, 0, 10, 10.0002), rect(20, 0, 30, 10.00009),
                                       rect(40, 0, 60, 5), rect(60, 0, 70, 10)};
  for (const char* key2 : {"par2=T", "par2=USE_CURRENT_INDEX"}) {
    SCOPED_TRACE(key2);
    map_control ctl;
    polygon_layer(ctl, "first", first);
    polygon_layer(ctl, "second", second);
    ctl.table_operation("first", "second", "first_picked", "polygon_difference",
                        std::string("par1=T;") + key2);
    EXPECT_EQ(picked_ids(*ctl.find_layer("first_picked")), (std::vector<int32_t>{1, 3}));
  }
}

TEST(TableOperation, JoinPredicates) {
  // Second layer: 1 the square (0,0)-(10,10), 2 the square (20,0)-(30,10),
  // 3 the lower-right half of the box (40,0)-(50,10), 4 a small square.
  polygon half;
  half.add_contour(vertex_list{{at(40, 0), at(50, 0), at(50, 10)}}, 0);
  const std::vector<polygon> second = {rect(0, 0, 10, 10), rect(20, 0, 30, 10), half,
                                       rect(43, 8, 45, 12)};
  // First layer: 1 within square 1; 2 crossing it; 3 equal to it; 4
  // touching it along x = 10; 5 far from all; 6 covering squares 1 and 2;
  // 7 in the box of 3 without meeting it, overlapping 4; 8 only in the box
  // of 3.
  const std::vector<polygon> first = {
      rect(2, 2, 4, 4),      rect(5, 2, 15, 8),    rect(0, 0, 10, 10), rect(10, 0, 15, 10),
      rect(100, 0, 110, 10), rect(-5, -5, 35, 15), rect(41, 6, 44, 9), rect(41, 6, 42, 7)};
  struct Case {
    const char* predicate;
    std::vector<int32_t> picked;
  };
  const Case cases[] = {
      {"contains", {3, 6}},
      {"crosses", {2, 7}},
      {"DISJOINT", {4, 5, 7, 8}},
      {"equal", {3}},
      {"intersects", {1, 2, 3, 6, 7}},
      {"touches", {3, 4}},
      {"Within", {1, 3}},
      {"5", {1, 2, 3, 6, 7}},
      {"3", {4, 5, 7, 8}},
      {"overlaps", {}},
      {"42", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.predicate);
    map_control ctl;
    polygon_layer(ctl, "first", first);
    polygon_layer(ctl, "second", second);
    ctl.table_operation("first", "second", "first_picked", "join",
                        std::string("par1=") + c.predicate + ";par2=0.01");
    EXPECT_EQ(picked_ids(*ctl.find_layer("first_picked")), c.picked);
  }
}

TEST(TableOperation, JoinOnMultipointsComparesPoints) {
  map_control ctl;
  fill_layer(ctl, "first", geometry_kind::multipoint,
             {vertex_list{{at(0, 0)}}, vertex_list{{at(5, 5)}}});
  fill_layer(ctl, "second", geometry_kind::multipoint,
             {vertex_list{{at(0, 0.001)}}, vertex_list{{at(5.1, 5)}}});
  ctl.table_operation("first", "second", "first_picked", "join", "par1=equal;par2=0.01");
  EXPECT_EQ(picked_ids(*ctl.find_layer("first_picked")), (std::vector<int32_t>{1}));
}

TEST(TableOperation, CopyContext) {
  struct Case {
    const char* name;
    const char* first;
    const char* params;
    std::vector<int32_t> target_ids;
  };
  const Case cases[] = {
      {"cleared first", "parcels", "par1=true", {1, 2, 3}},
      {"beside what is there", "parcels", "", {1, 2, 3, 4}},
      {"the picked records only", "parcels_picked", "par1=TRUE", {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map_control ctl;
    map_layer* parcels = three_squares(ctl, "parcels");
    ctl.find_layer("parcels_picked")->pick_set()->add(2);
    map_layer* saved = polygon_layer(ctl, "saved", {rect(9, 9, 10, 10)});
    int fired = 0;
    parcels->recordset()->set_callback([](void* n) { ++*static_cast<int*>(n); }, &fired);
    ctl.table_operation(c.first, "", "saved", "copy_context", c.params);
    EXPECT_EQ(walk_ids(*saved), c.target_ids);
    EXPECT_EQ(fired, 1);
    saved->seek(c.target_ids.back());
    EXPECT_EQ(saved->get_text("T"), c.first == std::string("parcels") ? "p3" : "p2");
  }
}

TEST(TableOperation, CopyOntoTheSameRecordsetEnds) {
  map_control ctl;
  map_layer* parcels = polygon_layer(ctl, "parcels", {rect(0, 0, 1, 1), rect(2, 0, 3, 1)});
  ctl.table_operation("parcels", "", "parcels", "copy_context", "");
  EXPECT_EQ(walk_ids(*parcels), (std::vector<int32_t>{1, 2, 3, 4}));
  ctl.find_layer("parcels_picked")->pick_set()->add(0);
  layer_copy_records(*ctl.find_layer("parcels_picked"), *parcels);
  EXPECT_EQ(parcels->count(), 8);
  parcels->seek(8);
  EXPECT_EQ(parcels->get_text("T"), "p2");  // the copy of 4, itself a copy of 2
}

}  // namespace
}  // namespace velmo
