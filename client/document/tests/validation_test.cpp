// The checks before a save, one per selector, with the offenders left
// selected: crop codes (0), soil area against parcel area (1), non-coupled
// codes on coupled islands (2) and overlay codes (3).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/document/tests/save_fixture.h"

namespace velmo {
namespace {

using testing::kParcelA;
using testing::kParcelB;
using testing::kS1;
using testing::kW1;
using testing::rect;

// Parcels A and B, 40 x 40 = 1600 square metres each.
const polygon kA = rect(kW1, kS1, kW1 + 40, kS1 + 40);
const polygon kB = rect(kW1 + 40, kS1, kW1 + 80, kS1 + 40);

struct soil_row {
  polygon shape;
  int32_t parcel, code;
};
struct island_row {
  int32_t id;
  const char* work;  // TIPO_LAVORAZIONE
  const char* kind;  // TIPO_ISOLA
};

class Validation : public testing::save_phase {
 protected:
  // The selected records of the layer, as their indexes among the records
  // put (soil, plants) or their parcel ids (parcels).
  std::set<int32_t> picked(const char* layer, const std::vector<int32_t>& ids) {
    std::set<int32_t> out;
    map_layer* l = doc.map.find_layer(std::string(layer) + "_picked");
    for (l->first(); !l->eof(); l->next()) {
      const int32_t id = l->current_id();
      for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) out.insert(int32_t(i));
    }
    return out;
  }
};

TEST_F(Validation, EachCheckLeavesItsOffendersSelected) {
  struct Case {
    const char* what;
    int32_t selector;
    std::vector<soil_row> soil;
    std::vector<int32_t> plant_codes;
    std::vector<island_row> islands;
    std::map<int32_t, int32_t> parcel_islands;
    bool passes;
    std::set<int32_t> soil_picked = {}, parcel_picked = {}, plant_picked = {};  // indexes; parcels 0 A, 1 B
  } cases[] = {
      {"codes present", 0, {{kA, kParcelA, 101}, {kB, kParcelB, 102}}, {101}, {}, {}, true},
      {"soil and plants without a code",
       0,
       {{kA, kParcelA, 101}, {kB, kParcelB, 0}},
       {101, 0},
       {},
       {},
       false,
       {1},
       {},
       {1}},
      {"no soil, no plants: no code is missing", 0, {}, {}, {}, {}, true},
      {"soil over the parcel by exactly 5.0",
       1,
       {{kA, kParcelA, 101},
        {rect(kW1, kS1, kW1 + 1, kS1 + 5), kParcelA, 101},
        {kB, kParcelB, 102}},
       {},
       {},
       {},
       true},
      {"soil over the parcel by 5.01",
       1,
       {{kA, kParcelA, 101},
        {rect(kW1, kS1, kW1 + 1, kS1 + 5.01), kParcelA, 101},
        {kB, kParcelB, 102}},
       {},
       {},
       {},
       false,
       {},
       {0}},
      {"a gap of 5.3125",
       1,
       {{rect(kW1, kS1, kW1 + 40, kS1 + 40 - 0.1328125), kParcelA, 101}, {kB, kParcelB, 102}},
       {},
       {},
       {},
       false,
       {},
       {0}},
      {"a parcel without soil of its own passes", 1, {{kA, kParcelA, 101}}, {}, {}, {}, true},
      {"soil of a parcel not in the layer selects nothing",
       1,
       {{kA, kParcelA, 101}, {kB, 2001, 102}},
       {},
       {},
       {},
       true},
      {"no soil at all selects every parcel", 1, {}, {}, {}, {}, false, {}, {0, 1}},
      {"655 on a coupled island worked as S",
       2,
       {{kA, kParcelA, 655}},
       {},
       {{11, "S", "ACC"}},
       {{kParcelA, 11}},
       true},
      {"655 on a coupled island worked as C",
       2,
       {{kA, kParcelA, 655}, {kB, kParcelB, 101}},
       {},
       {{11, "C", "ACC"}},
       {{kParcelA, 11}, {kParcelB, 11}},
       false,
       {0}},
      {"666 on a coupled island of no working type",
       2,
       {{kA, kParcelA, 666}},
       {},
       {{11, "", "ACC"}},
       {{kParcelA, 11}},
       false,
       {0}},
      {"655 on an island not coupled",
       2,
       {{kA, kParcelA, 655}},
       {},
       {{11, "C", "DIS"}},
       {{kParcelA, 11}},
       true},
      {"655 without islands", 2, {{kA, kParcelA, 655}}, {}, {}, {}, true},
  };
  for (const Case& c : cases) {
    doc.map.clear_layers("tolmpart;tolmsuolo;tolmpiante;ilo_azienda");
    const std::vector<int32_t> parcel_ids = {put("tolmpart", kA, {{"id_particella", kParcelA}}),
                                             put("tolmpart", kB, {{"id_particella", kParcelB}})};
    std::vector<int32_t> soil, plants;
    for (const soil_row& s : c.soil)
      soil.push_back(
          put("tolmsuolo", s.shape, {{"id_particella", s.parcel}, {"cod_varieta", s.code}}));
    for (int32_t code : c.plant_codes)
      plants.push_back(put("tolmpiante", vertex_list{{{kW1 + 1, kS1 + 1}}},
                           {{"id_particella", kParcelA}, {"cod_varieta", code}}));
    for (const island_row& i : c.islands)
      put("ilo_azienda", kA, {{"id_ilo", i.id}},
          {{"TIPO_LAVORAZIONE", i.work}, {"TIPO_ISOLA", i.kind}});
    doc.parcel_islands = c.parcel_islands;
    // A selection of the user's own, which every check empties.
    doc.map.find_layer("tolmpart_picked")->pick_set()->add(parcel_ids[1]);
    if (!plants.empty()) doc.map.find_layer("tolmpiante_picked")->pick_set()->add(plants[0]);
    if (!soil.empty()) doc.map.find_layer("tolmsuolo_picked")->pick_set()->add(soil[0]);

    EXPECT_EQ(doc.ValidateEdits(c.selector), c.passes) << c.what;
    EXPECT_EQ(picked("tolmsuolo", soil), c.soil_picked) << c.what;
    EXPECT_EQ(picked("tolmpart", parcel_ids), c.parcel_picked) << c.what;
    EXPECT_EQ(picked("tolmpiante", plants), c.plant_picked) << c.what;
  }
  EXPECT_TRUE(services_run().empty());
}

TEST_F(Validation, OverlaysNeedTheCodesTheirListsHaveAndOnlyCheckThreeTouchesTheirSelection) {
  // Overlay 1 has codes and detail codes, overlay 9 neither.
  for (const char* list : {"ovr_codici", "ovr_cod_dettaglio"}) {
    put(list, geometry_value{}, {{"ovrid", 1}}, {{"codice", "R1"}});
    map_layer* l = doc.map.find_layer(list);
    l->recordset()->set_index_field(1, "ovrid");
    l->recordset()->update_index(1, true, 0);
  }
  entitaOverlay& coded = add_overlay(1);
  entitaOverlay& uncoded = add_overlay(9);
  const char* o1 = coded.layer.c_str();
  put(o1, rect(kW1, kS1, kW1 + 5, kS1 + 5), {}, {{"codice", "R1"}, {"codice_dettaglio", "R1A"}});
  const int32_t no_code =
      put(o1, rect(kW1, kS1, kW1 + 5, kS1 + 5), {}, {{"codice_dettaglio", "R1A"}});
  const int32_t no_detail = put(o1, rect(kW1, kS1, kW1 + 5, kS1 + 5), {}, {{"codice", "R1"}});
  const int32_t bare = put(uncoded.layer.c_str(), rect(kW1, kS1, kW1 + 5, kS1 + 5), {});
  auto selection = [this](const entitaOverlay& o) {
    const std::set<int32_t>& ids = doc.map.find_layer(o.layer + "_picked")->pick_set()->ids();
    return std::set<int32_t>(ids.begin(), ids.end());
  };

  doc.map.find_layer(uncoded.layer + "_picked")->pick_set()->add(bare);
  for (int32_t selector : {0, 1, 2}) {
    doc.ValidateEdits(selector);
    EXPECT_EQ(selection(uncoded), std::set<int32_t>{bare}) << selector;
  }
  EXPECT_FALSE(doc.ValidateEdits(3));
  EXPECT_EQ(selection(coded), (std::set<int32_t>{no_code, no_detail}));
  EXPECT_TRUE(selection(uncoded).empty());

  // Codes filled: passes, and an overlay in neither list never fails.
  map_layer* l = doc.map.find_layer(o1);
  for (int32_t id : {no_code, no_detail}) {
    l->seek(id);
    l->set_text("codice", "R1");
    l->set_text("codice_dettaglio", "R1A");
  }
  EXPECT_TRUE(doc.ValidateEdits(3));
  EXPECT_TRUE(selection(coded).empty());
}

}  // namespace
}  // namespace velmo
