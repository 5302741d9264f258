// What the loaders of the frame, area and survey kinds send: one table of
// parameter stores written byte by byte from their layouts, each compared
// with the requests the server received.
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

struct expected_request {
  const char* service;
  int32_t kind;
  std::string bytes;
};

struct params_case {
  const char* what;
  std::function<bool(field_session&)> action;  // its result
  std::vector<expected_request> sent;
};

using EntityParams = field_session;

// An island entity of a sheet: sheet 1, the flags given.
bool islands_of_sheet(field_session& t, bool to_work, bool tray) {
  auto& e = t.make<entitaIsoleContinuo>();
  e.sheet_id = 1;
  e.to_work = to_work;
  e.tray = tray;
  return t.load(e);
}

std::string work_area_store() { return params().i(15).s(0).s(1).s(0).i(120).i(2011).b; }

const std::vector<params_case>& cases() {
  static const std::vector<params_case> kCases = {
      {"parcels of the sheet",
       [](field_session& t) {
         t.make<entitaFoglio>(1).ListParticelle(t.doc.map, t.doc.main_session, "tmp_lista");
         return true;
       },
       {{"elenco_particelle_foglio", 1, params().i(1).b}}},
      {"CXF maps of the sheet",
       [](field_session& t) {
         t.make<entitaFoglio>(2).ListCxf(t.doc.map, t.doc.main_session, "tmp_lista_data");
         return true;
       },
       {{"elenco_cxf", 1, params().i(2).b}}},
      {"back-office report with an empty note, kind 2",
       [](field_session& t) {
         t.make<entitaFoglio>(1).SegnalaBackoffice(t.doc.map, t.doc.main_session, u"", "demo");
         return true;
       },
       {{"segnala_bo", 2, params().i(1).raw(std::string("\x01\x00\x00", 3)).t("demo").b}}},
      {"holder with an empty description",
       [](field_session& t) { return t.load(t.make<entitaSoggetto>(7)); },
       {{"load_isole", 1, std::string("\x01\x00\x00", 3)}}},
      {"holder's description in the code page",
       [](field_session& t) { return t.load(t.make<entitaSoggetto>(7, u"Societ\u00E0 Ulivi")); },
       {{"load_isole", 1, params().t("Societ\xE0 Ulivi").b}}},
      {"suspensions: the work list before the box",
       [](field_session& t) { return t.load(t.make<entitaSospensioni>()); },
       {{"load_sospensioni", 1, params().i(13).b + demo_box().b}}},
      {"work area, mode 2, list 15, sheet 120, year 2011",
       [](field_session& t) {
         t.doc.work_list_id = 15;
         t.doc.campaign_year = 2011;
         t.doc.work_area.sheet_id = 120;
         t.doc.work_area.load_mode = 2;
         return t.load(t.doc.work_area);
       },
       {{"load_area_lav_foglio_elenco", 1, work_area_store()},
        {"load_area_lav_foglio_gis", 1, work_area_store()}}},
      {"continuous soil",
       [](field_session& t) { return t.load(t.make<entitaSuoloContinuo>()); },
       {{"load_suolo_continuo", 1, params().i(1).b + demo_box().b}}},
      {"islands by window",
       [](field_session& t) { return t.load(t.make<entitaIsoleContinuo>()); },
       {{"load_isole_vista", 1, params().i(2026).b + demo_box().b}}},
      {"islands of a sheet to work, empty filter text",
       [](field_session& t) {
         t.doc.filter_number = 3;
         return islands_of_sheet(t, true, false);
       },
       {{"load_isole_foglio_prif", 1,
         params().i(2026).i(1).t("N").t("N").i(3).i(3).t("VL").null().null().b}}},
      {"islands of a sheet, every one, empty province, a filter text",
       [](field_session& t) {
         t.doc.reference_province.clear();
         t.doc.filter_text = "OLI";
         return islands_of_sheet(t, false, false);
       },
       {{"load_isole_foglio_prif", 1,
         params().i(2026).i(1).null().null().i(0).i(0).t("").t("OLI").t("OLI").b}}},
      {"islands of the user's tray",
       [](field_session& t) { return islands_of_sheet(t, true, true); },
       {{"load_isole_foglio_vassoio", 1,
         params().i(2026).i(1).t("N").t("N").i(0).i(0).t("VL").null().null().t("demo").b}}},
      {"GPS polygons: both services, the same box",
       [](field_session& t) { return t.load(t.make<entitaPolGPS>()); },
       {{"get_poligoni_gps", 1, demo_box().b}, {"get_poligoni_CONDIZ_gps", 1, demo_box().b}}},
      {"photo shots",
       [](field_session& t) { return t.load(t.make<entitaScatto>()); },
       {{"get_scatti", 1, demo_box().b}}},
      {"field photos: the same box",
       [](field_session& t) { return t.load(t.make<entitaFotoCampo>()); },
       {{"get_fotocampo", 1, demo_box().b}}},
      {"vineyard survey cards",
       [](field_session& t) { return t.load(t.make<entitaRilVino>()); },
       {{"get_rili_sche_vino", 1, demo_box().b}}},
  };
  return kCases;
}

TEST_F(EntityParams, EachLoaderSendsItsGoldenStore) {
  for (const params_case& c : cases()) {
    SCOPED_TRACE(c.what);
    reset_context();
    EXPECT_TRUE(c.action(*this));
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].text;
    boxes.boxes.clear();
    const std::vector<received> got = g.requests();
    ASSERT_EQ(got.size(), c.sent.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].service, c.sent[i].service);
      EXPECT_EQ(got[i].kind, c.sent[i].kind);
      EXPECT_EQ(hex_of({got[i].params.begin(), got[i].params.end()}),
                hex_of({c.sent[i].bytes.begin(), c.sent[i].bytes.end()}));
    }
  }
}

}  // namespace
}  // namespace velmo::testing
