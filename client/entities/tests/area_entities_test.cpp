// The work area, continuous soil and island loaders against the demo: the
// island entity's state between loads, the window rule against a sheet
// load, and the work area's two layers.
#include <gtest/gtest.h>

#include <string>

#include "client/entities/entita_area.h"
#include "client/entities/tests/field_session.h"
#include "core/recordset.h"

namespace velmo::testing {
namespace {

using IslandEntity = field_session;

TEST_F(IslandEntity, ASheetLoadIsForgottenSoTheNextLoadGoesByWindow) {
  auto& e = make<entitaIsoleContinuo>();
  e.sheet_id = 1;
  e.to_work = true;
  e.tray = true;
  ASSERT_TRUE(load(e));
  EXPECT_EQ(e.sheet_id, 0);
  EXPECT_FALSE(e.to_work);
  EXPECT_FALSE(e.tray);
  EXPECT_GT(count("ilo_azienda"), 0) << "the demo user's tray on sheet 1";
  ASSERT_TRUE(load(e));
  const auto got = g.requests();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].service, "load_isole_foglio_vassoio");
  EXPECT_EQ(got[1].service, "load_isole_vista");

  // A sheet load without the tray keeps its flag false and goes to the
  // sheet loader.
  e.sheet_id = 2;
  ASSERT_TRUE(load(e));
  EXPECT_EQ(g.requests().at(0).service, "load_isole_foglio_prif");
}

class UntaggedSession : public field_session {
 public:
  void SetUp() override { start({}, "altro"); }
};

TEST_F(UntaggedSession, TheTrayIsAnonymousWithoutAGisConnection) {
  ASSERT_EQ(doc.map.find_connection("gis"), nullptr);
  auto& e = make<entitaIsoleContinuo>();
  e.sheet_id = 1;
  e.tray = true;
  ASSERT_TRUE(load(e));
  EXPECT_EQ(count("ilo_azienda"), 0) << "the server's tray is the session user's";
  const auto got = g.requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].params,
            params().i(2026).i(1).null().null().i(0).i(0).t("VL").null().null().t("anonymous").b);
}

TEST_F(IslandEntity, TheDocumentsValuesAreReadAtEveryLoad) {
  auto& e = make<entitaIsoleContinuo>();
  e.sheet_id = 1;
  ASSERT_TRUE(load(e));
  doc.campaign_year = 2025;
  doc.filter_number = 2;
  doc.filter_text = "ACC";
  doc.reference_province = "XY";
  e.sheet_id = 1;
  ASSERT_TRUE(load(e));
  const auto got = g.requests();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].params,
            params().i(2025).i(1).null().null().i(2).i(2).t("XY").t("ACC").t("ACC").b);
}

TEST_F(IslandEntity, AViewTooWideStopsTheWindowLoadsButNotASheetLoad) {
  auto& soil = make<entitaSuoloContinuo>();
  auto& islands = make<entitaIsoleContinuo>();
  ASSERT_TRUE(load(islands));
  ASSERT_TRUE(load(soil));
  const int32_t islands_before = count("ilo_azienda"), soil_before = count("suolo_cont");
  ASSERT_GT(islands_before, 0);
  ASSERT_GT(soil_before, 0);
  g.requests();
  view(2476000, 4640100, 2485000, 4640000);  // 9000 x 100
  EXPECT_FALSE(load(soil));
  EXPECT_FALSE(load(islands));
  EXPECT_TRUE(g.requests().empty());
  EXPECT_EQ(count("ilo_azienda"), islands_before);
  EXPECT_EQ(count("suolo_cont"), soil_before);
  islands.sheet_id = 2;
  EXPECT_TRUE(load(islands));
  ASSERT_EQ(g.requests().size(), 1u);
}

TEST_F(IslandEntity, AnEntityNotBoundToTheDocumentSendsNothing) {
  entitaIsoleContinuo islands;  // a prototype: the factory binds the copy
  EXPECT_FALSE(load(islands));
  islands.sheet_id = 1;
  EXPECT_FALSE(load(islands));
  EXPECT_TRUE(g.requests().empty());
}

using WorkArea = field_session;

TEST_F(WorkArea, LoadsTheListAndThePolygonsKeyedByParcel) {
  doc.work_list_id = 11;  // the demo user's of 2025
  doc.campaign_year = 2025;
  doc.work_area.sheet_id = 1;
  doc.work_area.load_mode = 1;
  ASSERT_TRUE(load(doc.work_area));
  map_layer* list = doc.map.find_layer("area_lav_elencop");
  recordset* polygons = doc.map.find_layer("area_lav")->recordset();
  ASSERT_EQ(list->count(), 75);  // every fourth parcel of the sheet
  ASSERT_EQ(polygons->count(), 75);
  for (list->first(); !list->eof(); list->next()) {
    const int32_t parcel = list->get_long("id_particella");
    const int32_t id = polygons->seek_key(std::to_string(parcel));
    ASSERT_NE(id, 0) << parcel;
    EXPECT_EQ(polygons->current_record()->get_long("id_particella"), parcel);
  }

  // Mode 2 keeps the parcels still to work; a reload replaces both layers.
  doc.work_area.load_mode = 2;
  ASSERT_TRUE(load(doc.work_area));
  EXPECT_GT(list->count(), 0);
  EXPECT_LT(list->count(), 75);
  EXPECT_EQ(polygons->count(), list->count());

  doc.work_area.ClearLayer(doc.map);
  EXPECT_EQ(count("area_lav"), 0);
  EXPECT_EQ(count("area_lav_elencop"), 0);
}

}  // namespace
}  // namespace velmo::testing
