// Soil polygon numbers within their parcel: numbering every record, and
// numbering the records left without one by a geometric operation.
#include "client/unar/prog_poligono.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mapctl/map_control.h"

namespace velmo {
namespace {

using numbers = std::vector<int32_t>;

// A table layer of (id_particella, prog_poligono) records in id order.
class Numbering : public ::testing::Test {
 protected:
  map_layer* make(const std::vector<std::pair<int32_t, int32_t>>& rows) {
    map.remove_layer("suolo");
    map.remove_recordset("suolo");
    map.create_recordset("suolo", "id_particella int,prog_poligono int");
    map_layer* l = map.add_layer("suolo", geometry_kind::none, "suolo");
    for (auto [parcel, number] : rows) {
      EXPECT_TRUE(l->seek(l->recordset()->insert_geometry(0, geometry_value{})));
      l->set_long("id_particella", parcel);
      l->set_long("prog_poligono", number);
    }
    l->recordset()->set_index_field(0, "prog_poligono");
    l->recordset()->set_modified(false);
    return l;
  }
  static numbers values(map_layer& l, const char* field = "prog_poligono") {
    numbers out;
    for (l.first(); !l.eof(); l.next()) out.push_back(l.get_long(field));
    return out;
  }
  map_control map;
};

TEST_F(Numbering, ByParcelEveryNumberBecomesUniqueWithinItsParcel) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> rows;  // parcel, number
    numbers expected;
  } cases[] = {
      {"a repeated number and none", {{7, 1}, {7, 1}, {7, 0}}, {1, 2, 3}},
      {"none takes one above the largest", {{7, 5}, {7, 0}}, {5, 6}},
      {"two parcels keep their own", {{7, 1}, {8, 1}}, {1, 1}},
      {"a unique number stays with its polygon", {{7, 1}, {7, 1}, {7, 2}}, {1, 3, 2}},
      {"above the largest held, also when given later", {{7, 0}, {7, 4}, {7, 4}}, {5, 4, 1}},
      {"parcels 0 and below start from 1 and hold nothing",
       {{0, 3}, {0, 0}, {-1, 0}, {0, 1}},
       {3, 1, 1, 2}},
      {"no records", {}, {}},
  };
  for (const Case& c : cases) {
    map_layer* l = make(c.rows);
    ProgPoligonoState state;
    AssignProgPoligonoByParticella(state, *l);
    EXPECT_EQ(values(*l), c.expected) << c.what;
    EXPECT_EQ(l->recordset()->modified(), !c.rows.empty()) << c.what;
  }
}

TEST_F(Numbering, MissingNumbersTakeTheFreedOnesThenNewOnesEachOnce) {
  struct Case {
    const char* what;
    numbers before, after, expected;
  } cases[] = {
      {"polygon 2 split in two", {1, 2, 3}, {0, 0, 1, 3}, {2, 4, 1, 3}},
      {"one free number", {1, 2, 3}, {1, 2, 0}, {1, 2, 3}},
      {"more records than free numbers count on", {1, 2}, {1, 2, 0, 0, 0}, {1, 2, 3, 4, 5}},
      {"a freed number given meanwhile is not given again", {1, 3}, {1, 2, 3, 0}, {1, 2, 3, 4}},
      {"nothing to number", {1, 2}, {2, 1}, {2, 1}},
      {"an empty reference", {}, {0, 0}, {1, 2}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int32_t, int32_t>> rows;
    for (int32_t n : c.before) rows.push_back({7, n});
    map_layer* l = make(rows);
    ProgPoligonoLists lists;
    lists.reference = {42};  // emptied first
    CollectProgPoligono(*l, lists);
    EXPECT_EQ(lists.reference, c.before) << c.what;
    rows.clear();
    for (int32_t n : c.after) rows.push_back({7, n});
    l = make(rows);
    AssignMissingProgPoligono(lists, *l);
    EXPECT_EQ(values(*l), c.expected) << c.what;
    // The unique key follows the numbers given.
    for (size_t i = 0; i < c.after.size(); ++i) {
      if (c.after[i] == 0) {
        EXPECT_NE(l->recordset()->seek_key(std::to_string(c.expected[i])), 0)
            << c.what << ": " << c.expected[i];
      }
    }
  }
}

TEST_F(Numbering, NextFreeSortsBothListsAndKeepsWhatItGives) {
  ProgPoligonoLists lists{{3, 0, 1, 2}, {0, 3, 0, 1}};
  EXPECT_EQ(NextFreeProgPoligono(lists), 2);
  EXPECT_EQ(NextFreeProgPoligono(lists), 4);
  EXPECT_EQ(lists.reference, (numbers{1, 2, 3}));
  EXPECT_EQ(lists.working, (numbers{1, 2, 3, 4}));
}

TEST_F(Numbering, CollectLongFieldAppendsAndKeepsTheCurrentRecord) {
  map_layer* l = make({{7, 4}, {8, 5}, {9, 6}});
  ASSERT_TRUE(l->seek(2));
  numbers got{1};
  EXPECT_EQ(CollectLongField(*l, got, "id_particella"), 3);
  EXPECT_EQ(got, (numbers{1, 7, 8, 9}));
  EXPECT_EQ(l->current_id(), 2);
  EXPECT_EQ(CollectLongField(*l, got, "missing_field"), 3);
  EXPECT_EQ(got, (numbers{1, 7, 8, 9, 0, 0, 0})) << "an absent field reads 0";
  map_layer* empty = make({});
  EXPECT_EQ(CollectLongField(*empty, got, "id_particella"), 0);
  EXPECT_EQ(got.size(), 7u);
}

}  // namespace
}  // namespace velmo
