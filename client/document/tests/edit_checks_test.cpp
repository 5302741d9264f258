// The editing start checks against the demo server: the entity layers
// loaded once per phase, the parcels outside the work list moved out of
// editing, and the soil and plants left without a parcel dropped.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/document/tests/phase_fixture.h"
#include "client/entities/entita_particelle.h"

namespace velmo {
namespace {

using testing::editing_phase;
using testing::grid_square;
using testing::params;

// The south-west corner of sheet 1: the parcels of its first band, the
// edit limit once the lock is granted.
constexpr double kWest = 2478990, kEast = 2479260, kSouth = 4639590, kNorth = 4639700;

class EditChecks : public editing_phase {
 protected:
  // A phase open over the corner, with the three standing edit entities.
  void open_phase() {
    view(kWest, kNorth, kEast, kSouth);
    soil = number_of(make<entitaSuolo>());
    plants = number_of(make<entitaPiante>());
    parcels = number_of(make<entitaParticelle>());
    ASSERT_TRUE(doc.LockEditArea());
    g.requests();
  }
  int32_t number_of(entitaBase&) { return doc.last_entity_number; }

  // An island of the demo (1001: campaign 2026, worked on 2 April 2026)
  // covering the corner's west end.
  void put_island() {
    map_layer* l = doc.map.find_layer("ilo_azienda");
    l->seek(l->recordset()->add_geometry(grid_square(2479000, 4639600, 30), 0));
    l->set_long("id_ilo", 1001);
  }

  std::set<int32_t> ids_in(const char* layer) {
    std::set<int32_t> out;
    map_layer* l = doc.map.find_layer(layer);
    for (l->first(); !l->eof(); l->next()) out.insert(l->get_long("id_particella"));
    return out;
  }

  int32_t soil = 0, plants = 0, parcels = 0;
};

TEST_F(EditChecks, EachEntityLoadsOncePerPhaseSoilWithTheIslandsDate) {
  open_phase();
  put_island();
  for (int32_t n : {soil, plants, parcels}) EXPECT_TRUE(doc.CheckLayerLoaded(n)) << n;
  const auto first = g.requests();
  std::vector<std::string> names;
  for (const auto& r : first) names.push_back(r.service);
  EXPECT_EQ(names, (std::vector<std::string>{"data_lav_isola", "load_tolmsuolo", "load_tolmpiante",
                                             "load_tolmpart"}));
  EXPECT_EQ(first[0].params, params().i(13).i(1001).b);
  // The window, then the date as both texts of the soil's load.
  ASSERT_GE(first[1].params.size(), 32u);
  EXPECT_EQ(first[1].params.substr(32), params().t("20260402").t("20260402").b);
  EXPECT_EQ(first[2].params.substr(32), params().null().null().b);
  EXPECT_EQ(doc.entities.at(soil)->param, "");
  EXPECT_EQ(doc.entities_loaded_for_edit, (std::set<int32_t>{soil, plants, parcels}));
  EXPECT_GT(count("tolmsuolo"), 0);

  // The same phase: nothing more is asked.
  for (int32_t n : {soil, plants, parcels}) EXPECT_TRUE(doc.CheckLayerLoaded(n)) << n;
  EXPECT_TRUE(services_run().empty());
  EXPECT_TRUE(shown.empty());
  // A new phase loads again.
  ASSERT_TRUE(doc.CancelEditing());
  ASSERT_TRUE(doc.LockEditArea());
  g.requests();
  EXPECT_TRUE(doc.CheckLayerLoaded(plants));
  EXPECT_EQ(services_run(), std::vector<std::string>{"load_tolmpiante"});
}

TEST_F(EditChecks, ParcelsAreSetAsideByTheIslandsOnlyWhenThereAreIslands) {
  struct Case {
    const char* what;
    bool island;
    std::set<int32_t> editable;  // of the band's first parcels
  } cases[] = {
      {"with an island", true, {1001}},
      {"without islands", false, {1001, 1002, 1003, 1004}},
  };
  open_phase();
  for (const Case& c : cases) {
    doc.map.clear_layers("ilo_azienda;tolmpart;tolmpart_ext");
    doc.entities_loaded_for_edit.clear();
    if (c.island) put_island();
    ASSERT_TRUE(doc.CheckLayerLoaded(parcels)) << c.what;
    std::set<int32_t> editable;
    for (int32_t id : ids_in("tolmpart"))
      if (id >= 1001 && id <= 1004) editable.insert(id);
    EXPECT_EQ(editable, c.editable) << c.what;
    // What lies beyond the edit limit is set aside either way.
    EXPECT_GT(count("tolmpart_ext"), 0) << c.what;
  }
}

TEST_F(EditChecks, AFailedLoadIsToldAndTriedAgain) {
  open_phase();
  put_island();
  fail("load_tolmsuolo", 5, "Suolo non disponibile");
  EXPECT_FALSE(doc.CheckLayerLoaded(soil));
  EXPECT_EQ(doc.entities.at(soil)->param, "");
  EXPECT_EQ(doc.entities_loaded_for_edit.count(soil), 0u);
  ASSERT_EQ(shown.size(), 2u);
  // The map control's box of the server error, then the document's.
  EXPECT_NE(shown[0].text.find("Suolo non disponibile"), std::string::npos) << shown[0].text;
  EXPECT_EQ(shown[1].caption, "Attenzione");
  EXPECT_EQ(shown[1].text, "Il layer non \xE8 stato caricato: prova");
  EXPECT_EQ(shown[1].icon, platform::ui::MB_ICONEXCLAMATION);
  fail("load_tolmsuolo", 0);
  g.requests();
  shown.clear();
  EXPECT_TRUE(doc.CheckLayerLoaded(soil));
  EXPECT_EQ(services_run(), (std::vector<std::string>{"data_lav_isola", "load_tolmsuolo"}));
  EXPECT_TRUE(shown.empty());
  // An entity the document does not have loads nothing.
  EXPECT_FALSE(doc.CheckLayerLoaded(999));
  EXPECT_TRUE(services_run().empty());
}

class WorkListCheck : public EditChecks {
 protected:
  // Parcels of the demo's sheet 1, as tolmpart holds them.
  void put_parcels(const std::vector<int32_t>& ids) {
    doc.map.clear_layers("tolmpart;tolmpart_ext");
    map_layer* l = doc.map.find_layer("tolmpart");
    for (int32_t id : ids) {
      const int32_t rid =
          l->recordset()->add_geometry(grid_square(2479000 + (id % 100) * 50, 4639600, 40), 0);
      l->seek(rid);
      l->set_long("id_particella", id);
      l->set_text("comune", "V001");
      l->update_indexes();
    }
  }
};

// The demo's work list 13 holds every fourth parcel (1001, 1005, 1009...);
// 1005 asks for a field survey (moti_rich 2), 1001 and 1009 do not (0, 1).
TEST_F(WorkListCheck, UnlistedParcelsMoveOutOfEditing) {
  struct Case {
    const char* what;
    std::vector<int32_t> parcels;
    int32_t work_list;
    int32_t moved;
    std::set<int32_t> stay, out;
    bool survey;
  } cases[] = {
      {"two unlisted, one survey",
       {1001, 1002, 1005, 1003, 1009},
       13,
       2,
       {1001, 1005, 1009},
       {1002, 1003},
       true},
      {"listed without survey", {1001, 1009, 1002}, 13, 1, {1001, 1009}, {1002}, false},
      {"a list without these parcels", {1001, 1005}, 99, 2, {}, {1001, 1005}, false},
      {"no parcels", {}, 13, 0, {}, {}, false},
  };
  for (const Case& c : cases) {
    put_parcels(c.parcels);
    doc.work_list_id = c.work_list;
    g.requests();
    bool survey = false;
    EXPECT_EQ(doc.CheckParticelleInElenco(&survey), c.moved) << c.what;
    EXPECT_EQ(survey, c.survey) << c.what;
    EXPECT_EQ(ids_in("tolmpart"), c.stay) << c.what;
    EXPECT_EQ(ids_in("tolmpart_ext"), c.out) << c.what;
    // The values come along with the moved parcels.
    map_layer* out = doc.map.find_layer("tolmpart_ext");
    for (out->first(); !out->eof(); out->next())
      EXPECT_EQ(out->get_text("comune"), "V001") << c.what;
    const auto sent = g.requests();
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0].service, "particella_in_elenco_moti");
    params expected;
    for (int32_t id : c.parcels) expected.item().i(id).i(c.work_list);
    EXPECT_EQ(plain_params(sent[0]), expected.end().b) << c.what;
  }
}

TEST_F(WorkListCheck, AFailureMovesNothingAndLeavesTheFlag) {
  put_parcels({1001, 1002});
  fail("particella_in_elenco_moti", 5, "Elenco non disponibile");
  for (bool before : {false, true}) {
    bool survey = before;
    EXPECT_EQ(doc.CheckParticelleInElenco(&survey), -1);
    EXPECT_EQ(survey, before);
    EXPECT_EQ(ids_in("tolmpart"), (std::set<int32_t>{1001, 1002}));
    EXPECT_EQ(count("tolmpart_ext"), 0);
  }
  EXPECT_EQ(shown.size(), 2u);  // the map control's box of each failure
}

TEST_F(WorkListCheck, SoilAndPlantsWithoutTheirParcelAreDropped) {
  struct Case {
    const char* what;
    std::vector<int32_t> parcels;
    std::set<int32_t> soil, plants;
  } cases[] = {
      {"two parcels", {1001, 1002}, {1001, 1002}, {1002}},
      {"no parcels", {}, {}, {}},
  };
  for (const Case& c : cases) {
    put_parcels(c.parcels);
    doc.map.clear_layers("tolmsuolo;tolmpiante");
    // Soil of 1001, 1002, 1003 and one without a parcel; plants of 1002
    // and 1004.
    map_layer* s = doc.map.find_layer("tolmsuolo");
    for (int32_t id : {1001, 1002, 1003, 0}) {
      s->seek(s->recordset()->add_geometry(grid_square(2479000, 4639600, 10), 0));
      if (id != 0) s->set_long("id_particella", id);
    }
    map_layer* p = doc.map.find_layer("tolmpiante");
    for (int32_t id : {1002, 1004}) {
      vertex_list trees;
      trees.points = {{2479003, 4639603}, {2479010, 4639603}};
      p->seek(p->recordset()->add_geometry(trees, 0));
      p->set_long("id_particella", id);
    }
    doc.DropOrphanSuoloPiante();
    EXPECT_EQ(ids_in("tolmsuolo"), c.soil) << c.what;
    EXPECT_EQ(count("tolmsuolo"), int32_t(c.soil.size())) << c.what;
    EXPECT_EQ(ids_in("tolmpiante"), c.plants) << c.what;
  }
}

}  // namespace
}  // namespace velmo
