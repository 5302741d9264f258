// The preparation of the edit layers before a save, against the demo
// server: the parcels the save may touch, the divisions by islands and
// parcels with the overlay keys, the removal of what lies outside, and the
// parcels to save.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/document/tests/save_fixture.h"
#include "core/geometry_measures.h"

namespace velmo {
namespace {

using testing::kE1;
using testing::kN1;
using testing::kParcelA;
using testing::kParcelB;
using testing::kS1;
using testing::kW1;
using testing::params;
using testing::rect;

class Presave : public testing::save_phase {
 protected:
  // Parcels A (west) and B (east) side by side in W, 40 x 40 each.
  void put_parcels() {
    put("tolmpart", rect(kW1, kS1, kW1 + 40, kS1 + 40), {{"id_particella", kParcelA}});
    put("tolmpart", rect(kW1 + 40, kS1, kW1 + 80, kS1 + 40), {{"id_particella", kParcelB}});
  }

  // parcel id -> the areas of its records in `layer`, in record order (the
  // point count for a tree layer).
  std::map<int32_t, std::vector<double>> by_parcel(const char* layer,
                                                   const char* key = "id_particella") {
    std::map<int32_t, std::vector<double>> out;
    map_layer* l = doc.map.find_layer(layer);
    for (l->first(); !l->eof(); l->next()) {
      const geometry_value* g = l->current_geometry();
      double measure = 0;
      if (const polygon* p = std::get_if<polygon>(g)) measure = polygon_area(*p);
      if (const vertex_list* v = std::get_if<vertex_list>(g)) measure = double(v->count());
      out[l->get_long(key)].push_back(measure);
    }
    return out;
  }
};

TEST_F(Presave, WithoutIslandsTheSaveMayTouchTheParcelsOfTheLayer) {
  put_parcels();
  doc.parcel_islands[7] = 8;  // from an earlier save
  EXPECT_TRUE(doc.CollectEditedParticelle());
  EXPECT_EQ(doc.edit_parcels, (std::set<int32_t>{kParcelA, kParcelB}));
  EXPECT_TRUE(doc.parcel_islands.empty());
  EXPECT_TRUE(services_run().empty());
}

TEST_F(Presave, WithIslandsTheServerNamesTheParcelsAndTheFirstIslandWins) {
  // A copy of demo island 1001 under another id: both hold its parcels.
  ASSERT_EQ(query1("INSERT INTO isole SELECT 9001, anno, id_foglio, superficie, cod_nazionale, "
                   "tipo_lavorazione, tipo_isola, lavorata, controllo, label, provincia, settore, "
                   "titolare, vassoio, data_lavorazione, geom, minx, miny, maxx, maxy FROM isole "
                   "WHERE id_ilo = 1001 RETURNING 'ok'"),
            "ok");
  const std::vector<std::string> held = query(
      "SELECT p.id_particella FROM particelle p JOIN isole i ON i.id_ilo = 1001 AND p.id_foglio "
      "= i.id_foglio WHERE (p.minx + p.maxx) / 2 BETWEEN i.minx AND i.maxx AND (p.miny + p.maxy) "
      "/ 2 BETWEEN i.miny AND i.maxy ORDER BY p.id_particella");
  ASSERT_FALSE(held.empty());
  std::set<int32_t> expected;
  for (const std::string& id : held) expected.insert(string_to_int(id));

  struct Case {
    std::vector<int32_t> islands;  // ilo_azienda in record order
    int32_t first;                 // the island every parcel maps to
  } cases[] = {{{9001, 1001}, 9001}, {{1001, 9001}, 1001}};
  for (const Case& c : cases) {
    doc.map.clear_layers("ilo_azienda");
    for (int32_t island : c.islands)
      put("ilo_azienda", rect(kW1, kS1, kW1 + 10, kS1 + 10), {{"id_ilo", island}});
    EXPECT_TRUE(doc.CollectEditedParticelle()) << c.first;
    const auto log = g.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].service, "get_particelle_isole");
    EXPECT_EQ(log[0].kind, 13);
    EXPECT_EQ(log[0].params, params().item().i(c.islands[0]).item().i(c.islands[1]).end().b);
    EXPECT_EQ(doc.edit_parcels, expected) << c.first;
    std::map<int32_t, int32_t> islands_of;
    for (int32_t p : expected) islands_of[p] = c.first;
    EXPECT_EQ(doc.parcel_islands, islands_of) << c.first;
    EXPECT_EQ(count("svc:gis:get_particelle_isole"), 0);
  }

  fail("get_particelle_isole", 5, "Isole non disponibili");
  EXPECT_FALSE(doc.CollectEditedParticelle());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("Isole non disponibili"), std::string::npos);
}

TEST_F(Presave, SoilPlantsAndOverlaysAreDividedSoEachPieceLiesInOneParcelOrIsland) {
  open_phase();
  put_parcels();
  // Islands: the west and the east half of W's south part.
  put("ilo_azienda", rect(kW1, kS1, kW1 + 40, kS1 + 80), {{"id_ilo", 11}});
  put("ilo_azienda", rect(kW1 + 40, kS1, kW1 + 80, kS1 + 80), {{"id_ilo", 12}});
  // Soil across both parcels, and soil north of them.
  put("tolmsuolo", rect(kW1 + 30, kS1 + 10, kW1 + 50, kS1 + 30),
      {{"id_particella", 0}, {"cod_varieta", 101}});
  put("tolmsuolo", rect(kW1 + 10, kS1 + 60, kW1 + 20, kS1 + 70), {{"id_particella", kParcelA}});
  // Trees on both sides of the boundary.
  put("tolmpiante",
      vertex_list{
          {{kW1 + 35, kS1 + 5}, {kW1 + 38, kS1 + 5}, {kW1 + 45, kS1 + 5}, {kW1 + 50, kS1 + 90}}},
      {{"id_particella", 0}, {"cod_varieta", 101}});
  // Overlay 1: one polygon across both islands, one outside them; overlay
  // 2 empty, its pieces layer holding stale records.
  entitaOverlay& o = add_overlay(1);
  put(o.layer.c_str(), rect(kW1 + 20, kS1 + 30, kW1 + 60, kS1 + 50), {{"pkid", 7}},
      {{"codice", "R1"}});
  put(o.layer.c_str(), rect(kW1 + 85, kS1 + 85, kW1 + 95, kS1 + 95), {{"pkid", 8}});
  entitaOverlay& empty = add_overlay(2);
  put((empty.layer + "_part").c_str(), rect(kW1, kS1, kW1 + 1, kS1 + 1), {{"derivada", 1}});

  ASSERT_TRUE(doc.DivideSuoloPiante());
  EXPECT_EQ(by_parcel("tolmsuolo"),
            (std::map<int32_t, std::vector<double>>{{kParcelA, {200}}, {kParcelB, {200}}}));
  EXPECT_EQ(by_parcel("tolmpiante"),
            (std::map<int32_t, std::vector<double>>{{kParcelA, {2}}, {kParcelB, {1}}}));
  // The polygon across the islands is two records; each is sent again
  // under a fresh key that remembers the loaded one.
  EXPECT_EQ(by_parcel(o.layer.c_str(), "id_ilo"),
            (std::map<int32_t, std::vector<double>>{{11, {400}}, {12, {400}}}));
  std::set<int32_t> keys;
  map_layer* ol = doc.map.find_layer(o.layer);
  for (ol->first(); !ol->eof(); ol->next()) keys.insert(ol->get_long("pkid"));
  ASSERT_EQ(keys.size(), 2u);
  for (int32_t k : keys) EXPECT_EQ(doc.overlay_keys.by_layer[o.layer].at(k), 7) << k;
  // Its pieces are what lies on a parcel, with the fresh key and their
  // source.
  EXPECT_EQ(by_parcel((o.layer + "_part").c_str()),
            (std::map<int32_t, std::vector<double>>{{kParcelA, {200}}, {kParcelB, {200}}}));
  map_layer* pieces = doc.map.find_layer(o.layer + "_part");
  for (pieces->first(); !pieces->eof(); pieces->next()) {
    EXPECT_TRUE(keys.count(pieces->get_long("pkid"))) << pieces->current_id();
    ASSERT_TRUE(ol->seek(pieces->get_long("derivada")));
    EXPECT_EQ(ol->get_long("pkid"), pieces->get_long("pkid"));
  }
  EXPECT_EQ(count((empty.layer + "_part").c_str()), 0);
  EXPECT_EQ(services_run(), (std::vector<std::string>{"get_ovr_seq", "get_ovr_seq"}));
}

TEST_F(Presave, AFailedKeyRequestStopsTheDivisionsButTheOtherOverlaysGetKeys) {
  open_phase();
  put_parcels();
  put("ilo_azienda", rect(kW1, kS1, kE1, kN1), {{"id_ilo", 11}});
  put("tolmsuolo", rect(kW1 + 30, kS1 + 10, kW1 + 50, kS1 + 30), {{"id_particella", 0}});
  entitaOverlay& first = add_overlay(1);
  entitaOverlay& second = add_overlay(2);
  for (entitaOverlay* o : {&first, &second})
    put(o->layer.c_str(), rect(kW1 + 5, kS1 + 50, kW1 + 15, kS1 + 60), {{"pkid", 7}});
  // Every layer's request is made, each refused.
  fail("get_ovr_seq", 5, "Sequenza occupata");
  g.requests();
  EXPECT_FALSE(doc.DivideSuoloPiante());
  EXPECT_EQ(count("tolmsuolo"), 1);  // not divided
  for (entitaOverlay* o : {&first, &second}) EXPECT_EQ(count((o->layer + "_part").c_str()), 0);
  EXPECT_EQ(services_run(), (std::vector<std::string>{"get_ovr_seq", "get_ovr_seq"}));
  EXPECT_EQ(shown.size(), 2u);
  fail("get_ovr_seq", 0);
  // Answered again: both layers take keys.
  EXPECT_TRUE(doc.AssignOverlayPkid());
  for (entitaOverlay* o : {&first, &second}) {
    map_layer* l = doc.map.find_layer(o->layer);
    l->first();
    EXPECT_NE(l->get_long("pkid"), 7) << o->layer;
  }
}

TEST_F(Presave, WhatLiesOutsideTheSavedParcelsGoesAndEveryParcelOfTheLayersIsSaved) {
  put_parcels();
  put("tolmsuolo", rect(kW1, kS1, kW1 + 10, kS1 + 10), {{"id_particella", kParcelA}});
  put("tolmsuolo", rect(kW1, kS1, kW1 + 10, kS1 + 10), {{"id_particella", 2001}});
  put("tolmpiante", vertex_list{{{kW1 + 1, kS1 + 1}}}, {{"id_particella", 2002}});
  put("tolmpiante", vertex_list{{{kW1 + 2, kS1 + 2}}}, {{"id_particella", kParcelB}});
  entitaOverlay& o = add_overlay(1);
  put(o.layer.c_str(), rect(kW1, kS1, kW1 + 5, kS1 + 5), {{"id_ilo", 0}});
  put(o.layer.c_str(), rect(kW1, kS1, kW1 + 5, kS1 + 5), {{"id_ilo", 11}});
  put((o.layer + "_part").c_str(), rect(kW1, kS1, kW1 + 5, kS1 + 5), {{"id_particella", kParcelA}});
  put((o.layer + "_part").c_str(), rect(kW1, kS1, kW1 + 5, kS1 + 5), {{"id_particella", 0}});

  ASSERT_TRUE(doc.CollectEditedParticelle());
  doc.PruneOutsideParticelle();
  EXPECT_EQ(by_parcel("tolmsuolo").size(), 1u);
  EXPECT_EQ(by_parcel("tolmsuolo").count(kParcelA), 1u);
  EXPECT_EQ(by_parcel("tolmpiante").count(kParcelB), 1u);
  EXPECT_EQ(count("tolmpiante"), 1);
  EXPECT_EQ(by_parcel(o.layer.c_str(), "id_ilo").count(11), 1u);
  EXPECT_EQ(count(o.layer.c_str()), 1);
  EXPECT_EQ(by_parcel((o.layer + "_part").c_str()).count(kParcelA), 1u);
  EXPECT_EQ(count((o.layer + "_part").c_str()), 1);

  // An island reply without rows leaves nothing to save but the parcels.
  put("ilo_azienda", rect(kW1, kS1, kW1 + 10, kS1 + 10), {{"id_ilo", 999999}});
  ASSERT_TRUE(doc.CollectEditedParticelle());
  EXPECT_TRUE(doc.edit_parcels.empty());
  doc.PruneOutsideParticelle();
  EXPECT_EQ(count("tolmsuolo") + count("tolmpiante") + count((o.layer + "_part").c_str()), 0);

  put("tolmsuolo", rect(kW1, kS1, kW1 + 10, kS1 + 10), {{"id_particella", 2001}});
  put("tolmpiante", vertex_list{{{kW1 + 1, kS1 + 1}}}, {{"id_particella", 2002}});
  doc.parcel_dates[kParcelA] = "20260101000000";
  doc.CollectSaveParticelle();
  EXPECT_EQ(doc.parcels_to_save, (std::set<int32_t>{kParcelA, kParcelB, 2001, 2002}));
  EXPECT_TRUE(doc.parcel_dates.empty());
}

}  // namespace
}  // namespace velmo
