// The soil, plant and orthophoto-shift lists of the save, written alone:
// which records a save writes, and when the orthophoto's shift is reported.
#include <gtest/gtest.h>

#include <string>

#include "client/document/tests/save_fixture.h"
#include "client/tolmview_app.h"
#include "core/bin_store.h"

namespace velmo {
namespace {

using testing::block;
using testing::kParcelA;
using testing::kParcelB;
using testing::kS1;
using testing::kW1;
using testing::params;
using testing::points_blob;
using testing::rect;
using testing::rect_blob;

std::string bytes(const bin_store& s) {
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

class SaveLists : public testing::save_phase {};

TEST_F(SaveLists, OnlyRecordsOfParcelsBeingSavedAreWrittenEachParcelIsClosed) {
  doc.parcels_to_save = {kParcelA, kParcelB};  // B has neither soil nor plants
  doc.parcel_dates = {{kParcelA, "20260512103000"}, {kParcelB, "20260512103000"}};
  doc.map.set_env("0ortofoto", "deltax=5;deltay=-4");
  doc.reference_orthophoto_id = 0;  // an editing phase starts only with one loaded
  put("tolmsuolo", rect(kW1, kS1, kW1 + 10, kS1 + 10),
      {{"id_particella", 0}, {"prog_poligono", 1}, {"cod_varieta", 101}});
  put("tolmsuolo", rect(kW1, kS1, kW1 + 10, kS1 + 20),
      {{"id_particella", kParcelA}, {"prog_poligono", 3}, {"cod_varieta", 102}, {"stato_colt", 1}});
  put("tolmsuolo", rect(kW1, kS1, kW1 + 10, kS1 + 10),
      {{"id_particella", 2001}, {"cod_varieta", 103}});
  // A record without a polygon: its blob is written all the same, of
  // length 0.
  put("tolmsuolo", geometry_value{},
      {{"id_particella", kParcelA}, {"prog_poligono", 3}, {"cod_varieta", 104}});
  put("tolmpiante", vertex_list{{{kW1 + 1, kS1 + 1}}},
      {{"id_particella", 2001}, {"prog_poligono", 4}});
  put("tolmpiante", vertex_list{{{kW1 + 2, kS1 + 2}}},
      {{"id_particella", kParcelA}, {"prog_poligono", 4}, {"cod_varieta", 105}});

  bin_store soil = bin_store::init_marked();
  doc.PutSuoloSaveRecords(soil);
  params e;
  for (int32_t parcel : {kParcelA, kParcelB})
    e.item().t("20260512102959").t("demo").i(parcel).t("20260512103000").t("20260512103000");
  e.end();
  e.item().i(3).i(3).t("99991231000000").i(2026).t("demo").t("20260512103000").d(200);
  e.raw(block(rect_blob(kW1, kS1, kW1 + 10, kS1 + 20))).i(102).i(7001).i(kParcelA).s(1);
  e.i(0).i(5).i(-4);
  // The number in use goes to the first record; this one takes the next.
  e.item().i(1).i(1).t("99991231000000").i(2026).t("demo").t("20260512103000").d(0);
  e.u8(1).le(0, 4).i(104).i(7001).i(kParcelA).s(0).i(0).i(5).i(-4).end();
  EXPECT_EQ(bytes(soil), e.b);

  bin_store plants = bin_store::init_marked();
  doc.PutPianteSaveRecords(plants);
  params p;
  for (int32_t parcel : {kParcelA, kParcelB}) p.item().t("20260512102959").t("demo").i(parcel);
  p.end();
  p.item().i(1).t("99991231000000").i(2026).t("demo").t("20260512103000").i(1);
  p.raw(block(points_blob({{kW1 + 2, kS1 + 2}}))).i(105).i(7001).i(kParcelA).i(0).i(5).i(-4).end();
  EXPECT_EQ(bytes(plants), p.b);
  // The group of the parcel not saved keeps its number.
  map_layer* l = doc.map.find_layer("tolmpiante");
  l->first();
  EXPECT_EQ(l->get_long("prog_poligono"), 4);
}

TEST_F(SaveLists, TheShiftIsReportedOnlyForAnOrthophotoOfTheServer) {
  struct Case {
    const char* what;
    int32_t raster;
    bool parcels;
    std::string expected;
  } cases[] = {
      {"no raster id", 0, true,
       params().item().i(kParcelA).i(0).i(0).i(0).item().i(kParcelB).i(0).i(0).i(0).end().b},
      {"raster 9", 9, true,
       params().item().i(kParcelA).i(9).i(5).i(-4).item().i(kParcelB).i(9).i(5).i(-4).end().b},
      {"no parcels", 9, false, params().end().b},
  };
  doc.map.set_env("0ortofoto", "deltax=5;deltay=-4");
  for (const Case& c : cases) {
    doc.map.clear_layers("tolmpart");
    if (c.parcels) {
      put("tolmpart", rect(kW1, kS1, kW1 + 10, kS1 + 10), {{"id_particella", kParcelA}});
      put("tolmpart", rect(kW1 + 10, kS1, kW1 + 20, kS1 + 10), {{"id_particella", kParcelB}});
    }
    theApp().ortho_id = c.raster;
    bin_store store = bin_store::init_marked();
    PutOrtofotoShiftList(store, doc);
    EXPECT_EQ(bytes(store), c.expected) << c.what;
  }
  theApp().ortho_id = 0;
}

}  // namespace
}  // namespace velmo
