// Polygon numbering by parcel: the first record of a parcel to hold a
// number keeps it, a later one holding the same number gets the smallest
// not yet given, and one without a number one above the parcel's largest.
#include "client/unar/prog_poligono.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mapctl/map_control.h"
#include "mapctl/tests/layer_fixture.h"

namespace velmo {
namespace {

TEST(ProgPoligono, EveryRecordGetsANumberUniqueInItsParcel) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> records;  // (parcel, number) in id order
    std::vector<int32_t> numbers;
  } cases[] = {
      {"a repeated number, then none", {{7, 1}, {7, 1}, {7, 0}}, {1, 2, 3}},
      {"none after a number", {{7, 5}, {7, 0}}, {5, 6}},
      {"the same number in two parcels", {{7, 1}, {8, 1}}, {1, 1}},
      {"one above the largest, given already", {{7, 0}, {7, 2}, {7, 1}, {7, 0}}, {3, 2, 1, 4}},
      // Parcel 0 is numbered too, its numbers never counting as in use.
      {"no parcel", {{0, 4}, {0, 0}, {0, 0}}, {4, 1, 2}},
      {"no records", {}, {}},
  };
  for (const Case& c : cases) {
    map_control map;
    map.create_recordset("numbered", "id_particella int,prog_poligono int");
    map_layer* layer = map.add_layer("numbered", geometry_kind::polygon, "numbered");
    int32_t fired = 0;
    layer->set_callback([](void* n) { ++*static_cast<int32_t*>(n); }, &fired);
    for (auto [parcel, number] : c.records) {
      layer->seek(layer->recordset()->add_geometry(testing::grid_square(1650000, 4810000, 10), 0));
      layer->set_long("id_particella", parcel);
      layer->set_long("prog_poligono", number);
    }
    layer->recordset()->set_modified(false);
    fired = 0;
    ProgPoligonoState state;
    AssignProgPoligonoByParticella(state, *layer);
    std::vector<int32_t> numbers;
    for (layer->first(); !layer->eof(); layer->next())
      numbers.push_back(layer->get_long("prog_poligono"));
    EXPECT_EQ(numbers, c.numbers) << c.what;
    // Every record written, the old value included.
    EXPECT_EQ(fired, int32_t(c.records.size())) << c.what;
    EXPECT_EQ(layer->recordset()->modified(), !c.records.empty()) << c.what;
  }
}

}  // namespace
}  // namespace velmo
