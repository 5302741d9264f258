// The save of an editing phase against the demo server: the request's bytes
// for a small area filled by hand, what the server keeps of it, and what
// the document does when a step fails.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/document/tests/save_fixture.h"

namespace velmo {
namespace {

using testing::block;
using testing::kE1;
using testing::kN1;
using testing::kParcelA;
using testing::kParcelB;
using testing::kS1;
using testing::kW1;
using testing::params;
using testing::points_blob;
using testing::rect;
using testing::rect_blob;

// The save date the server gives, and the closing date one second before
// it, across the end of February.
constexpr const char* kD = "20260301000000";
constexpr const char* kP = "20260228235959";

class SaveEditing : public testing::save_phase {
 protected:
  // Two parcels in W, three soil polygons, three plant groups (one of no
  // plants), the orthophoto shifted; overlay 1 with a polygon inside W
  // (loaded as the demo's pkid 1), one crossing W's east side (3), one
  // outside (4) and one deleted since loading (2), inside. The overlay's
  // fresh keys are assigned, then its pieces put as the division would.
  void fill_area() {
    open_phase();
    put("tolmpart", rect(kW1, kS1, kW1 + 40, kS1 + 40), {{"id_particella", kParcelA}});
    put("tolmpart", rect(kW1 + 40, kS1, kW1 + 80, kS1 + 40), {{"id_particella", kParcelB}});
    put("tolmsuolo", rect(kW1, kS1, kW1 + 40, kS1 + 40),
        {{"id_particella", kParcelA},
         {"prog_poligono", 0},
         {"cod_varieta", 101},
         {"stato_colt", 1}});
    put("tolmsuolo", rect(kW1 + 40, kS1, kW1 + 60, kS1 + 40),
        {{"id_particella", kParcelB},
         {"prog_poligono", 2},
         {"cod_varieta", 102},
         {"stato_colt", 70000}});
    put("tolmsuolo", rect(kW1 + 60, kS1, kW1 + 80, kS1 + 40),
        {{"id_particella", kParcelB},
         {"prog_poligono", 2},
         {"cod_varieta", 103},
         {"stato_colt", 2}});
    put("tolmpiante", trees,
        {{"id_particella", kParcelA}, {"prog_poligono", 7}, {"cod_varieta", 101}});
    put("tolmpiante", vertex_list{},
        {{"id_particella", kParcelB}, {"prog_poligono", 3}, {"cod_varieta", 102}});
    put("tolmpiante", vertex_list{{{kW1 + 5, kS1 + 35}}},
        {{"id_particella", kParcelA}, {"prog_poligono", 1}, {"cod_varieta", 104}});
    doc.map.set_env("0ortofoto", "deltax=3;deltay=-2");
    doc.reference_orthophoto_id = 77;

    entitaOverlay& o = add_overlay(1);
    inside = put(o.layer.c_str(), rect(kW1 + 5, kS1 + 50, kW1 + 25, kS1 + 70), {{"pkid", 1}},
                 {{"codice", "R1"}, {"codice_dettaglio", ""}});
    const int32_t deleted = put(o.layer.c_str(), rect(kW1 + 30, kS1 + 50, kW1 + 35, kS1 + 55),
                                {{"pkid", 2}}, {{"codice", "R1"}});
    crossing = put(o.layer.c_str(), rect(kE1 - 10, kS1 + 50, kE1 + 10, kS1 + 70), {{"pkid", 3}},
                   {{"codice", "C1"}});
    put(o.layer.c_str(), rect(kE1 + 20, kS1 + 50, kE1 + 40, kS1 + 70), {{"pkid", 4}},
        {{"codice", "C1"}});
    o.IndexLoadedIds(doc.map, false);
    doc.map.find_layer(o.layer)->remove_ids(deleted);
    ASSERT_TRUE(doc.AssignOverlayPkid());
    map_layer* l = doc.map.find_layer(o.layer);
    ASSERT_TRUE(l->seek(inside));
    fresh = l->get_long("pkid");
    const std::string part = o.layer + "_part";
    // 3 x 4.3: 12.9 square metres.
    put(part.c_str(), rect(kW1 + 5, kS1 + 50, kW1 + 8, kS1 + 54.3),
        {{"derivada", inside}, {"id_particella", kParcelA}, {"pkid", fresh}},
        {{"codice", "R1"}, {"codice_dettaglio", ""}});
    put(part.c_str(), rect(kW1 + 10, kS1 + 50, kW1 + 12, kS1 + 52),
        {{"derivada", inside}, {"id_particella", 0}, {"pkid", fresh}}, {{"codice", "R1"}});
    put(part.c_str(), rect(kE1 - 10, kS1 + 50, kE1, kS1 + 60),
        {{"derivada", crossing}, {"id_particella", kParcelB}, {"pkid", 3}}, {{"codice", "C1"}});
    put(part.c_str(), rect(kW1 + 20, kS1 + 60, kW1 + 22, kS1 + 62),
        {{"derivada", inside}, {"id_particella", kParcelA}, {"pkid", fresh}},
        {{"codice", "R1"}, {"codice_dettaglio", ""}});
    doc.CollectSaveParticelle();
    server_time(kD);
    g.requests();
  }

  const vertex_list trees{{{kW1 + 10, kS1 + 10}, {kW1 + 20, kS1 + 10}, {kW1 + 30, kS1 + 30}}};
  int32_t inside = 0, crossing = 0, fresh = 0;
};

TEST_F(SaveEditing, TheWholeAreaGoesInOneRequestOfThirteenParts) {
  fill_area();
  // The island division keeps loaded keys; only what the save re-sends
  // takes a fresh one (the demo's overlay keys end at 23).
  EXPECT_EQ(fresh, 24);
  const int32_t lock = doc.edit_lock_id;
  ASSERT_TRUE(doc.SaveEditing());
  const auto log = g.requests();
  std::vector<std::pair<std::string, int32_t>> sent;
  for (const auto& r : log) sent.emplace_back(r.service, r.kind);
  EXPECT_EQ(sent,
            (std::vector<std::pair<std::string, int32_t>>{
                {"che_ore_sono", 1}, {"save_editing_parcels", 4}, {"lavora_particella_lav", 4}}));

  params e;
  e.end().end();  // 1, 2: no parcels of their own
  // 3: soil closing, per parcel: P, user, id, D, D.
  for (int32_t parcel : {kParcelA, kParcelB}) e.item().t(kP).t("demo").i(parcel).t(kD).t(kD);
  e.end();
  // 4: new soil; 0 takes the next number, a number already given the
  // smallest free one; stato_colt in 16 bits (70000 & 0xFFFF).
  auto soil = [&](int32_t number, double area, const std::string& blob, int32_t code,
                  int32_t parcel, int16_t state) {
    e.item().i(number).i(number).t("99991231000000").i(2026).t("demo").t(kD).d(area);
    e.raw(block(blob)).i(code).i(7001).i(parcel).s(state).i(77).i(3).i(-2);
  };
  soil(1, 1600, rect_blob(kW1, kS1, kW1 + 40, kS1 + 40), 101, kParcelA, 1);
  soil(2, 800, rect_blob(kW1 + 40, kS1, kW1 + 60, kS1 + 40), 102, kParcelB, 4464);
  soil(1, 800, rect_blob(kW1 + 60, kS1, kW1 + 80, kS1 + 40), 103, kParcelB, 2);
  e.end();
  // 5: plant closing; 6: groups numbered 1, 2 per parcel in layer order,
  // the group of no plants with a null geometry.
  for (int32_t parcel : {kParcelA, kParcelB}) e.item().t(kP).t("demo").i(parcel);
  e.end();
  e.item()
      .i(1)
      .t("99991231000000")
      .i(2026)
      .t("demo")
      .t(kD)
      .i(3)
      .raw(block(points_blob({{kW1 + 10, kS1 + 10}, {kW1 + 20, kS1 + 10}, {kW1 + 30, kS1 + 30}})));
  e.i(101).i(7001).i(kParcelA).i(77).i(3).i(-2);
  e.item().i(1).t("99991231000000").i(2026).t("demo").t(kD).i(0).null();
  e.i(102).i(7001).i(kParcelB).i(77).i(3).i(-2);
  e.item().i(2).t("99991231000000").i(2026).t("demo").t(kD).i(1);
  e.raw(block(points_blob({{kW1 + 5, kS1 + 35}}))).i(104).i(7001).i(kParcelA).i(77).i(3).i(-2);
  e.end();
  // 7: closed overlay polygons: deleted since loading, then the loaded key
  // of the one sent again; the crossing and the outside ones stay.
  e.item().t(kP).t("demo").i(2).item().t(kP).t("demo").i(1).end();
  // 8: the polygon inside W under its fresh key.
  e.item().i(fresh).i(1).raw(block(rect_blob(kW1 + 5, kS1 + 50, kW1 + 25, kS1 + 70)));
  e.t(kD).t("demo").t("R1").t("").end();
  // 9: the parcel under its pieces, once; 10: the pieces on a parcel, the
  // area truncated (12.9 -> 12).
  e.item().t(kP).i(kParcelA).end();
  e.item().i(1).i(kParcelA).t("R1").t("").i(12).i(fresh);
  e.item().i(1).i(kParcelA).t("R1").t("").i(4).i(fresh).end();
  // 11: the saved parcels; 12: no raster id current, so no shift; 13.
  e.item().i(kParcelA).item().i(kParcelB).end();
  e.item().i(kParcelA).i(0).i(0).i(0).item().i(kParcelB).i(0).i(0).i(0).end();
  e.i(lock);
  EXPECT_EQ(last_params(log, "save_editing_parcels"), e.b);

  // One work-context block per saved parcel, no field check, no text.
  params w;
  for (int32_t parcel : {kParcelA, kParcelB})
    w.item().null().t("demo").null().null().null().null().i(parcel).i(13);
  w.end();
  EXPECT_EQ(last_params(log, "lavora_particella_lav"), w.b);

  EXPECT_EQ(doc.edit_lock_id, 0);
  EXPECT_EQ(doc.map.get_option("edit_limited"), "off");
  EXPECT_EQ(doc.sent_parcels, (std::set<int32_t>{kParcelA, kParcelB}));
  EXPECT_EQ(doc.worked_parcels, (std::set<int32_t>{kParcelA, kParcelB}));
  EXPECT_EQ(doc.parcel_dates, (std::map<int32_t, std::string>{{kParcelA, kD}, {kParcelB, kD}}));
  EXPECT_TRUE(shown.empty());
}

TEST_F(SaveEditing, TheServerKeepsTheNewVersionsReleasesTheLockAndMarksTheParcelsWorked) {
  fill_area();
  const int32_t lock = doc.edit_lock_id;
  const std::string before = query1(
      "SELECT group_concat(id, ',') FROM (SELECT id FROM suolo WHERE id_particella IN (1001, "
      "1005) ORDER BY id)");
  ASSERT_TRUE(doc.SaveEditing());
  struct Case {
    const char* what;
    std::string sql, expected;
  } cases[] = {
      {"the new soil, by parcel, number and code",
       "SELECT group_concat(id_particella || ':' || prog_poligono || ':' || cod_varieta || ':' || "
       "data_inizio_val || ':' || stato_colt, ' ') FROM (SELECT * FROM suolo WHERE id_particella "
       "IN (1001, 1005) ORDER BY id)",
       "1001:1:101:20260301000000:1 1005:2:102:20260301000000:4464 "
       "1005:1:103:20260301000000:2"},
      {"the old soil closed, once",
       "SELECT group_concat(id || ':' || data_fine_val, ' ') FROM "
       "(SELECT * FROM suolo_storico ORDER BY id)",
       ""},
      {"the plant groups with plants",
       "SELECT group_concat(id_particella || ':' || prog_poligono, ' ') "
       "FROM (SELECT * FROM piante WHERE id_particella IN (1001, 1005) ORDER BY id)",
       "1001:1 1001:2"},
      {"the overlay: deleted and re-sent closed, the rest kept",
       "SELECT (SELECT group_concat(pkid, ',') FROM overlay_storico) || ' ' || (SELECT "
       "group_concat(pkid, ',') FROM (SELECT pkid FROM overlay_elementi WHERE pkid IN (1, 2, 3, "
       "4, 24) ORDER BY pkid))",
       "1,2 3,4,24"},
      {"the pieces",
       "SELECT group_concat(id_particella || ':' || area || ':' || pkid, ' ') FROM "
       "overlay_particelle",
       "1001:12:24 1001:4:24"},
      {"the lock released",
       "SELECT rilasciato IS NOT NULL FROM edit_locks WHERE id = " + std::to_string(lock), "1"},
      {"one save of the lock, its parcels",
       "SELECT group_concat(p.id_particella || ':' || "
       "p.id_raster, ',') FROM salvataggi s JOIN salvataggi_particelle p ON p.id_salvataggio = "
       "s.id "
       "WHERE s.id_lock = " +
           std::to_string(lock),
       "1001:0,1005:0"},
      {"both parcels worked",
       "SELECT group_concat(id_particella || ':' || lav, ',') FROM "
       "lavorazione_particelle WHERE id_lav = 13 AND id_particella IN (1001, 1005)",
       "1001:S,1005:S"},
  };
  // The soil that was there is in the history under its own ids.
  cases[1].expected.clear();
  for (const std::string& id : split(before, ","))
    cases[1].expected += (cases[1].expected.empty() ? "" : " ") + id + ":" + kP;
  for (const Case& c : cases) EXPECT_EQ(query1(c.sql), c.expected) << c.what;

  // The area is free again: the second technician may lock it.
  log_in_second();
  other.map.set_extent(kW1, kN1, kE1, kS1);
  EXPECT_TRUE(other.LockEditArea());
}

TEST_F(SaveEditing, AFailedStepLeavesThePhaseAsItWasAndNothingCountsAsSaved) {
  struct Case {
    const char* what;
    bool locked;
    std::string time;       // che_ore_sono's answer; "" none
    const char* failing;    // the service refused, or null
    bool limit_off_before;  // the edit limit already lifted
    bool result;
    std::vector<std::string> services;
    bool phase_ends, sent, worked;
  } cases[] = {
      {"no lock", false, kD, nullptr, false, true, {}, false, false, false},
      {"no server time", true, "", nullptr, false, false, {"che_ore_sono"}, false, false, false},
      {"the clock refused",
       true,
       kD,
       "che_ore_sono",
       false,
       false,
       {"che_ore_sono"},
       false,
       false,
       false},
      {"the save refused",
       true,
       kD,
       "save_editing_parcels",
       false,
       false,
       {"che_ore_sono", "save_editing_parcels"},
       false,
       false,
       false},
      // The edit limit says nothing of the outcome.
      {"the save refused, the limit off before",
       true,
       kD,
       "save_editing_parcels",
       true,
       false,
       {"che_ore_sono", "save_editing_parcels"},
       false,
       false,
       false},
      {"the worked mark refused",
       true,
       kD,
       "lavora_particella_lav",
       false,
       true,
       {"che_ore_sono", "save_editing_parcels", "lavora_particella_lav"},
       true,
       true,
       false},
      {"saved",
       true,
       kD,
       nullptr,
       false,
       true,
       {"che_ore_sono", "save_editing_parcels", "lavora_particella_lav"},
       true,
       true,
       true},
  };
  view(kW1, kN1, kE1, kS1);
  put("tolmpart", rect(kW1, kS1, kW1 + 40, kS1 + 40), {{"id_particella", kParcelA}});
  put("tolmsuolo", rect(kW1, kS1, kW1 + 40, kS1 + 40),
      {{"id_particella", kParcelA}, {"cod_varieta", 101}});
  doc.CollectSaveParticelle();
  for (const Case& c : cases) {
    doc.edit_lock_id = 0;
    doc.map.set_options("limit_edit_window:off");
    doc.sent_parcels.clear();
    doc.worked_parcels.clear();
    doc.parcel_dates.clear();
    if (c.locked) {
      ASSERT_TRUE(doc.LockEditArea()) << c.what;
    }
    if (c.limit_off_before) doc.map.set_options("limit_edit_window:off");
    const int32_t lock = doc.edit_lock_id;
    const std::string limit = doc.map.get_option("edit_limited");
    server_time(c.time);
    if (c.failing) fail(c.failing, 5, "Rifiutato dal test");
    g.requests();
    shown.clear();
    EXPECT_EQ(doc.SaveEditing(), c.result) << c.what;
    EXPECT_EQ(services_run(), c.services) << c.what;
    EXPECT_EQ(doc.edit_lock_id, c.phase_ends ? 0 : lock) << c.what;
    EXPECT_EQ(doc.map.get_option("edit_limited"), c.phase_ends ? "off" : limit) << c.what;
    EXPECT_EQ(doc.sent_parcels.count(kParcelA), c.sent ? 1u : 0u) << c.what;
    EXPECT_EQ(doc.worked_parcels.count(kParcelA), c.worked ? 1u : 0u) << c.what;
    // Dates only from a clock that answered.
    EXPECT_EQ(
        doc.parcel_dates.size(),
        c.locked && !c.time.empty() && !(c.failing && std::string(c.failing) == "che_ore_sono")
            ? 1u
            : 0u)
        << c.what;
    // Each server error in its box; a clock without rows has none.
    EXPECT_EQ(shown.size(), c.failing ? 1u : 0u) << c.what;
    if (c.failing && !shown.empty()) {
      EXPECT_NE(shown[0].text.find("Rifiutato dal test"), std::string::npos) << shown[0].text;
    }
    if (c.failing) fail(c.failing, 0);
    if (!c.phase_ends && c.locked) {
      ASSERT_TRUE(doc.CancelEditing()) << c.what;
    }
  }
}

TEST_F(SaveEditing, TheServerClockIsFourteenDigitsAndItsLayerGoes) {
  const std::string now = doc.GetServerTime();
  ASSERT_EQ(now.size(), 14u) << now;
  EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos) << now;
  EXPECT_EQ(now.substr(0, 2), "20");
  EXPECT_EQ(doc.map.find_layer("tmp_ricerca"), nullptr);
  EXPECT_EQ(doc.map.find_recordset("tmp_ricerca"), nullptr);
  // The last row wins.
  ASSERT_EQ(g.command({"service", "tolmviewv2", "che_ore_sono", "1", "--columns", "adesso:3:255",
                       "--sql", "SELECT '20260101000000' UNION ALL SELECT '20260102000000'"}),
            0);
  EXPECT_EQ(doc.GetServerTime(), "20260102000000");
}

}  // namespace
}  // namespace velmo
