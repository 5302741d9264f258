// Setting aside the parcels that the islands do not cover, on the main
// program's layers at national-grid coordinates.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/entities/entita_particelle.h"
#include "client/setup/layer_setup.h"
#include "client/tests/app_fixture.h"
#include "core/geometry_measures.h"
#include "mapctl/map_control.h"

namespace velmo {
namespace {

polygon rectangle(double x1, double y1, double x2, double y2) {
  polygon p;
  p.add_contour(vertex_list{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, 0);
  return p;
}

// A parcel of 100 x 100 m and the islands over it; strips along its west
// and east sides cover the given share of it.
struct coverage_case {
  const char* what;
  std::vector<double> west_east_strips;  // widths in metres (1 m = 1%)
  bool whole_island = false;             // an island holding the parcel
  bool flat = false;                     // a parcel of area 0
  bool set_aside;
};

const std::vector<coverage_case>& cases() {
  static const std::vector<coverage_case> kCases{
      {"2% and 1.5% by two islands", {2.0, 1.5}, false, false, true},
      {"2.1% by one island", {2.1}, false, false, false},
      {"exactly 2%", {2.0}, false, false, true},
      {"area 0 inside an island", {}, true, true, true},
      {"no island", {}, false, false, true},
      {"inside an island", {}, true, false, false},
  };
  return kCases;
}

constexpr double kEast = 2480000, kNorth = 4640000;
double parcel_x(size_t i) { return kEast + 1000.0 * double(i); }

class EntitaUncovered : public ::testing::Test {
 protected:
  void SetUp() override {
    SetupLayers(map);
    for (size_t i = 0; i < cases().size(); ++i) {
      const coverage_case& c = cases()[i];
      const double x = parcel_x(i);
      polygon parcel = c.flat ? polygon{} : rectangle(x, kNorth, x + 100, kNorth + 100);
      if (c.flat)
        parcel.add_contour(
            vertex_list{{{x + 10, kNorth + 10}, {x + 50, kNorth + 50}, {x + 90, kNorth + 90}}}, 0);
      add("tolmpart", parcel, int32_t(100 + i));
      add("tolmsuolo", parcel, int32_t(100 + i));
      bool west = true;
      for (double w : c.west_east_strips) {
        add("ilo_azienda",
            west ? rectangle(x - 50, kNorth - 20, x + w, kNorth + 120)
                 : rectangle(x + 100 - w, kNorth - 20, x + 150, kNorth + 120),
            0);
        west = !west;
      }
      if (c.whole_island)
        add("ilo_azienda", rectangle(x - 10, kNorth - 10, x + 110, kNorth + 110), 0);
    }
  }
  // A record with that id_particella (0: none set).
  int32_t add(const std::string& layer, const polygon& p, int32_t parcel) {
    map_layer* l = map.find_layer(layer);
    const int32_t rid = l->recordset()->add_geometry(p, 0);
    l->seek(rid);
    if (parcel) l->set_long("id_particella", parcel);
    l->update_indexes();
    return rid;
  }
  std::set<int32_t> parcels_in(const std::string& layer) {
    std::set<int32_t> out;
    map_layer* l = map.find_layer(layer);
    for (l->first(); !l->eof(); l->next()) out.insert(l->get_long("id_particella"));
    return out;
  }
  std::set<int32_t> expected(bool set_aside) {
    std::set<int32_t> out;
    for (size_t i = 0; i < cases().size(); ++i)
      if (cases()[i].set_aside == set_aside) out.insert(int32_t(100 + i));
    return out;
  }

  testing::app_folders folders;
  CTolmviewV2App app;
  map_control map;
};

TEST_F(EntitaUncovered, SharesOverTwoPercentKeepAParcel) {
  int repaints = 0;
  map.set_repaint_now_callback([](void* n) { ++*static_cast<int*>(n); }, &repaints);
  std::map<int32_t, double> areas;
  map_layer* parcels = map.find_layer("tolmpart");
  for (parcels->first(); !parcels->eof(); parcels->next())
    areas[parcels->get_long("id_particella")] =
        polygon_area(std::get<polygon>(*parcels->current_geometry()));

  entitaParticelle entity;
  entity.SeparateUncovered(map, "ilo_azienda");
  for (size_t i = 0; i < cases().size(); ++i)
    EXPECT_EQ(parcels_in("tolmpart").count(int32_t(100 + i)), cases()[i].set_aside ? 0u : 1u)
        << cases()[i].what;
  EXPECT_EQ(parcels_in("tolmpart"), expected(false));
  // Set aside whole, values and shapes, in ascending order.
  map_layer* ext = map.find_layer("tolmpart_ext");
  EXPECT_EQ(parcels_in("tolmpart_ext"), expected(true));
  int32_t last = 0;
  for (ext->first(); !ext->eof(); ext->next()) {
    const int32_t parcel = ext->get_long("id_particella");
    EXPECT_GT(parcel, last) << "in ascending id order";
    last = parcel;
    EXPECT_DOUBLE_EQ(polygon_area(std::get<polygon>(*ext->current_geometry())), areas[parcel]);
  }
  EXPECT_EQ(repaints, 1);
}

TEST_F(EntitaUncovered, WithoutExtLayerTheUncoveredAreOnlyRemoved) {
  entitaSuolo soil;  // soil has no ext layer
  ASSERT_EQ(soil.ext_layer, "");
  soil.SeparateUncovered(map, "ilo_azienda");
  EXPECT_EQ(parcels_in("tolmsuolo"), expected(false));
  EXPECT_EQ(map.find_layer("tolmpart_ext")->count(), 0);
}

TEST_F(EntitaUncovered, ASelectionLayerCoversWithItsPickedRecordsOnly) {
  // Only the island over the 2.1% parcel is picked: the parcel inside an
  // unpicked island is set aside too.
  map_layer* islands = map.find_layer("ilo_azienda");
  map_layer* picked = map.find_layer("ilo_azienda_picked");
  ASSERT_TRUE(picked && picked->is_selection());
  std::vector<int32_t> over;
  islands->ids_in_box(extent{parcel_x(1), kNorth, parcel_x(1) + 100, kNorth + 100}, over);
  ASSERT_EQ(over.size(), 1u);
  picked->pick_set()->add(over[0]);
  entitaParticelle entity;
  entity.SeparateUncovered(map, "ilo_azienda_picked");
  EXPECT_EQ(parcels_in("tolmpart"), std::set<int32_t>{101});
}

TEST_F(EntitaUncovered, MissingLayersChangeNothing) {
  const std::set<int32_t> all = parcels_in("tolmpart");
  entitaParticelle entity;
  entity.SeparateUncovered(map, "non_esiste");
  entity.ext_layer = "non_esiste_ext";  // nowhere to keep them: nothing removed
  entity.SeparateUncovered(map, "ilo_azienda");
  EXPECT_EQ(parcels_in("tolmpart"), all);
  entity.layer = "non_esiste";
  entity.SeparateUncovered(map, "ilo_azienda");
  entity.ClearLayer(map);
  EXPECT_EQ(parcels_in("tolmpart"), all);
}

}  // namespace
}  // namespace velmo
