// The field survey loaders and the window rule of the kinds loaded by
// window, against the demo; the pairs of requests with the second service
// missing from the catalogue.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/entities/entita_area.h"
#include "client/entities/entita_frame.h"
#include "client/entities/entita_rilievi.h"
#include "client/entities/tests/field_session.h"

namespace velmo::testing {
namespace {

using SurveyEntity = field_session;

TEST_F(SurveyEntity, TheGpsLayerHoldsBothServicesRowsInTurn) {
  put_old_record("pocket_gpspolygons");
  auto& gps = make<entitaPolGPS>();
  ASSERT_TRUE(load(gps));
  // The demo's polygons: sheet * 100 + s, from the second service when s is odd.
  std::vector<int32_t> expected;
  for (int condiz = 0; condiz < 2; ++condiz)
    for (int sheet = 1; sheet <= 2; ++sheet)
      for (int s = condiz; s < 8; s += 2) expected.push_back(sheet * 100 + s);
  std::vector<int32_t> got;
  map_layer* layer = doc.map.find_layer("pocket_gpspolygons");
  for (layer->first(); !layer->eof(); layer->next()) got.push_back(layer->get_long("polygon_id"));
  EXPECT_EQ(got, expected);
}

// A vineyard layer is emptied when the request goes, a photo layer only by
// its reply: a failing service tells them apart.
class FailingSurvey : public field_session {
 public:
  void SetUp() override {
    start({{"service", "tolmviewv2", "get_rili_sche_vino", "1", "--fail", "71", "Schede bloccate"},
           {"service", "tolmviewv2", "get_scatti", "1", "--fail", "72", "Scatti bloccati"}});
  }
};

TEST_F(FailingSurvey, TheVineyardLayerIsEmptiedBeforeItsReplyThePhotosByIt) {
  put_old_record("rili_sche_vino");
  put_old_record("tv2_scatti");
  EXPECT_FALSE(load(make<entitaRilVino>()));
  EXPECT_FALSE(load(make<entitaScatto>()));
  EXPECT_EQ(count("rili_sche_vino"), 0);
  EXPECT_EQ(count("tv2_scatti"), 1);
  EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(SurveyEntity, ReloadsReplaceTheRecords) {
  for (const char* layer : {"rili_sche_vino", "tv2_scatti", "tolmfotc"}) put_old_record(layer);
  ASSERT_TRUE(load(make<entitaRilVino>()));
  ASSERT_TRUE(load(make<entitaScatto>()));
  ASSERT_TRUE(load(make<entitaFotoCampo>()));
  EXPECT_EQ(count("rili_sche_vino"), 8);  // four cards a sheet
  EXPECT_EQ(count("tv2_scatti"), 16);
  EXPECT_EQ(count("tolmfotc"), 16);
}

// One entity of each kind loaded by window, with the layer it fills.
struct window_kind {
  int32_t kind;
  const char* layer;
  std::function<entitaBase&(field_session&)> make;
};

const std::vector<window_kind>& window_kinds() {
  static const std::vector<window_kind> kKinds = {
      {7, "suolo_cont",
       [](field_session& t) -> entitaBase& { return t.make<entitaSuoloContinuo>(); }},
      {8, "ilo_azienda",
       [](field_session& t) -> entitaBase& { return t.make<entitaIsoleContinuo>(); }},
      {10, "sospensioni",
       [](field_session& t) -> entitaBase& { return t.make<entitaSospensioni>(); }},
      {12, "pocket_gpspolygons",
       [](field_session& t) -> entitaBase& { return t.make<entitaPolGPS>(); }},
      {13, "tv2_scatti", [](field_session& t) -> entitaBase& { return t.make<entitaScatto>(); }},
      {14, "tolmfotc", [](field_session& t) -> entitaBase& { return t.make<entitaFotoCampo>(); }},
      {16, "rili_sche_vino",
       [](field_session& t) -> entitaBase& { return t.make<entitaRilVino>(); }},
  };
  return kKinds;
}

TEST_F(SurveyEntity, WindowTable) {
  // Views around the demo sheets: (width, height, loads).
  struct view_case {
    double width, height;
    bool loads;
  };
  const view_case views[] = {
      {8000, 8000, true}, {8000.5, 8000, false}, {8000, 8000.5, false}, {8000.5, 8000.5, false}};
  for (const window_kind& k : window_kinds()) {
    entitaBase& e = k.make(*this);
    ASSERT_EQ(e.GetKind(), k.kind);
    EXPECT_EQ(e.GetMaxLoadWindow(), 8000);
    for (const view_case& v : views) {
      SCOPED_TRACE(std::to_string(k.kind) + " " + std::to_string(v.width) + " x " +
                   std::to_string(v.height));
      put_old_record(k.layer);
      const int32_t before = count(k.layer);
      view(2476000, 4644000, 2476000 + v.width, 4644000 - v.height);
      EXPECT_EQ(load(e), v.loads);
      const size_t sent = g.requests().size();
      if (v.loads) {
        EXPECT_GE(sent, 1u);
      } else {
        EXPECT_EQ(sent, 0u);
        EXPECT_EQ(count(k.layer), before);
      }
    }
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

// The pairs with their second service taken out of the catalogue.
class PairFault : public field_session {
 public:
  void SetUp() override {
    start({{"unservice", "tolmviewv2", "get_poligoni_CONDIZ_gps"},
           {"unservice", "tolmviewv2", "load_area_lav_foglio_gis"}});
  }
};

TEST_F(PairFault, NothingIsLeftForALaterWait) {
  for (const char* layer : {"pocket_gpspolygons", "area_lav", "area_lav_elencop"})
    put_old_record(layer);
  doc.work_list_id = 11;
  doc.campaign_year = 2025;
  doc.work_area.sheet_id = 1;
  doc.work_area.load_mode = 1;
  EXPECT_FALSE(load(make<entitaPolGPS>()));
  EXPECT_FALSE(load(doc.work_area));
  EXPECT_TRUE(doc.map.replies().empty());
  // The first of each pair did go; the server answered it, nobody loads it.
  const auto got = g.requests();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].service, "get_poligoni_gps");
  EXPECT_EQ(got[1].service, "load_area_lav_foglio_elenco");
  ASSERT_TRUE(load(make<entitaSuoloContinuo>()));
  EXPECT_GT(count("suolo_cont"), 0);
  EXPECT_EQ(count("pocket_gpspolygons"), 1);
  EXPECT_EQ(count("area_lav"), 1);
  EXPECT_EQ(count("area_lav_elencop"), 1);
  EXPECT_EQ(doc.map.find_layer("svc:gis:get_poligoni_gps"), nullptr);
  EXPECT_EQ(doc.map.find_layer("svc:gis:load_area_lav_foglio_elenco"), nullptr);
}

}  // namespace
}  // namespace velmo::testing
