// The vineyard survey services of the demo: the card's load, insert,
// update and archive, the applications of parcels and the vine tree units
// made from a card, called with parameter blocks written from the
// callers' layouts; what they stored is read back from the database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gisserver/database.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/tests/demo_services.h"

namespace gisserver {
namespace {

using testing::block;
using testing::params;
using testing::ring_blob;

// A 100 m square at E 2,480,000, N 4,640,000.
std::string square_blob() {
  return ring_blob({{2480000, 4640000},
                    {2480100, 4640000},
                    {2480100, 4640100},
                    {2480000, 4640100},
                    {2480000, 4640000}});
}

// The 22 card values: field date 3 June 2026, technician, body 1, state 2,
// planting April 2019, then the 17 integers 250, 100, 1 ... 15.
params card_values(params p) {
  p.date(2026, 6, 3).t("T003").i(1).i(2).date(2019, 4, 1);
  p.i(250).i(100);
  for (int v = 1; v <= 15; ++v) p.i(v);
  return p;
}

class VinoServices : public testing::demo_services {
 protected:
  void SetUp() override {
    demo_services::SetUp();
    start();
    c = login("demo");
    ASSERT_NE(c, nullptr);
  }
  // The rows of a query, values joined by "|", rows by ";".
  std::string query(const std::string& sql) {
    gis_database db;
    EXPECT_TRUE(db.open(g.db(), false)) << db.error();
    statement st(db.handle(), sql.c_str());
    std::string out;
    while (st.step() == SQLITE_ROW) {
      if (!out.empty()) out += ";";
      for (int i = 0; i < sqlite3_column_count(st.get()); ++i)
        out += (i ? "|" : "") +
               (sqlite3_column_type(st.get(), i) == SQLITE_NULL ? std::string("null") : st.text(i));
    }
    return out;
  }
  std::string run(const char* service, const std::string& bytes, int32_t kind = 2) {
    return outcome(call(c, service, bytes, kind));
  }
  velmo::server_connection* c = nullptr;
};

constexpr const char* kCardRow =
    "SELECT data_camp, codi_tecn, codi_ente, stat_colt, data_iniz, sest_traf, sest_sufi, "
    "pali_test, fili_usat, codi_doma, nume_appe, scaduta FROM schede_vino WHERE iden_sche = ";

TEST_F(VinoServices, ACardIsInsertedUpdatedAndArchivedWhole) {
  const std::string before = query("SELECT max(iden_sche) FROM schede_vino");
  params insert = card_values(params().raw(block(square_blob())));
  insert.raw(block(square_blob())).d(1204.5).raw(block(square_blob())).d(10000).t("DU7").i(2);
  ASSERT_EQ(run("inserisci_rili_sche_vino_new", insert.b), "");
  const std::string id = query("SELECT max(iden_sche) FROM schede_vino");
  ASSERT_NE(id, before);
  EXPECT_EQ(query(kCardRow + id), "20260603000000|T003|1|2|20190401000000|250|100|1|15|DU7|2|0");
  EXPECT_EQ(query("SELECT minx, miny, maxx, maxy FROM schede_vino WHERE iden_sche = " + id),
            "2480000.0|4640000.0|2480100.0|4640100.0");
  EXPECT_EQ(
      query("SELECT area_fascia, area_semi_sesto FROM schede_vino_fasce WHERE iden_sche = " + id),
      "1204.5|10000.0");

  // Dates, application and plot empty: nulls.
  params update;
  update.null().t("T001").i(0).i(1).null().i(300).i(90);
  for (int v = 1; v <= 15; ++v) update.i(-1);
  update.null().null().i(std::stoi(id));
  ASSERT_EQ(run("aggiorna_rili_sche_vino_new", update.b), "");
  EXPECT_EQ(query(kCardRow + id), "null|T001|0|1|null|300|90|-1|-1|null|null|0");

  const params card = params().i(std::stoi(id));
  ASSERT_EQ(run("scadi_rili_sche_vino", card.b), "");
  EXPECT_EQ(query(kCardRow + id), "null|T001|0|1|null|300|90|-1|-1|null|null|1");
  const velmo::service_reply gone = call(c, "load_rili_sche_vino_new", card.b, 1);
  EXPECT_EQ(outcome(gone), "");
  EXPECT_TRUE(testing::read_rows(gone, "").lines.empty());
  EXPECT_NE(run("aggiorna_rili_sche_vino_new", update.b), "") << "an archived card stays";
  EXPECT_NE(run("scadi_rili_sche_vino", card.b), "");
}

TEST_F(VinoServices, ADemoCardLoadsEveryField) {
  const std::string card = query("SELECT min(iden_sche) FROM schede_vino");
  const velmo::service_reply r =
      call(c, "load_rili_sche_vino_new", params().i(std::stoi(card)).b, 1);
  ASSERT_EQ(outcome(r), "");
  const testing::rows_read rows = testing::read_rows(r, "ttiitiiiiiiiiiiiiiiiiiitt");
  ASSERT_TRUE(rows.ok);
  EXPECT_EQ(rows.lines,
            std::vector<std::string>{query(
                "SELECT data_camp, codi_tecn, codi_ente, stat_colt, data_iniz, sest_traf, "
                "sest_sufi, pali_test, pali_tess, dist_pali, tipo_fili, pres_anco, tipo_irri, "
                "vera_form_alle, form_alle, vari_uvaa, vari_acce, dens_cepp, tipo_colt, "
                "giac_terr, tipo_lavo, pali_usat, fili_usat, codi_doma, nume_appe FROM "
                "schede_vino WHERE iden_sche = " +
                card)});
  EXPECT_EQ(query("SELECT count(*) FROM schede_vino WHERE sest_sufi IS NULL OR dens_cepp IS NULL "
                  "OR vera_form_alle IS NULL"),
            "0")
      << "every card has its fields";
  EXPECT_EQ(query("SELECT count(*) FROM schede_vino WHERE data_camp IS NULL AND data_iniz IS NULL"),
            "1");
  EXPECT_EQ(query("SELECT count(*) FROM schede_vino WHERE codi_doma IS NOT NULL"), "1");
}

TEST_F(VinoServices, MalformedStoresAreRefused) {
  const std::string card = query("SELECT min(iden_sche) FROM schede_vino");
  const std::string row = query(kCardRow + card);
  params point;
  point.u8(1).f64(2480000).f64(4640000);
  params good_tail;
  good_tail.null().null().i(std::stoi(card));
  struct Case {
    const char* what;
    const char* service;
    std::string bytes;
  } cases[] = {
      {"24 values", "aggiorna_rili_sche_vino_new", card_values(params()).null().i(1).b},
      {"month 13", "aggiorna_rili_sche_vino_new",
       params().date(2026, 13, 1).raw(card_values(params()).b.substr(8)).raw(good_tail.b).b},
      {"an empty text for a null application", "aggiorna_rili_sche_vino_new",
       card_values(params()).t("").null().i(std::stoi(card)).b},
      {"an unknown card", "aggiorna_rili_sche_vino_new",
       card_values(params()).null().null().i(999999).b},
      {"a point for the polygon", "inserisci_rili_sche_vino_new",
       card_values(params().raw(block(point.b)))
           .raw(block(square_blob()))
           .d(0)
           .raw(block(square_blob()))
           .d(0)
           .null()
           .null()
           .b},
  };
  const std::string count = query("SELECT count(*) FROM schede_vino");
  for (const Case& k : cases) EXPECT_NE(run(k.service, k.bytes), "") << k.what;
  EXPECT_EQ(query("SELECT count(*) FROM schede_vino"), count);
  EXPECT_EQ(query(kCardRow + card), row);
}

TEST_F(VinoServices, ApplicationsComeInTheOrderOfTheParcelItems) {
  // An even parcel and its odd neighbour share application DU<P/2>.
  const int p =
      std::stoi(query("SELECT min(id_particella) FROM particelle WHERE "
                      "id_particella % 2 = 0"));
  const std::string du = "DU" + std::to_string(p / 2);
  const velmo::service_reply r =
      call(c, "elenco_domande_appezzamenti", params().item().i(p + 1).item().i(p).end().b, 13);
  ASSERT_EQ(outcome(r), "");
  const testing::rows_read rows = testing::read_rows(r, "tti");
  ASSERT_TRUE(rows.ok);
  const std::string a = du + "|Domanda unica (part. " + std::to_string(p + 1) + ")|";
  const std::string b = du + "|Domanda unica (part. " + std::to_string(p) + ")|";
  EXPECT_EQ(rows.lines, (std::vector<std::string>{a + "1", a + "3", b + "1", b + "2"}));
  const velmo::service_reply none = call(c, "elenco_domande_appezzamenti", params().end().b, 13);
  EXPECT_EQ(outcome(none), "");
  EXPECT_TRUE(testing::read_rows(none, "tti").lines.empty());
}

TEST_F(VinoServices, TreeUnitsOfACardOnlyForTheSessionsOwnUser) {
  const std::string card = query("SELECT min(iden_sche) FROM schede_vino");
  const int32_t id = std::stoi(card);
  const std::string units =
      "SELECT count(*) FROM tolmunar WHERE tipo_unar = 4 AND iden_regi = 'RILI" + card + "'";
  const std::string touched = query(
      "SELECT count(*) FROM particelle p JOIN schede_vino s ON p.maxx > s.minx AND p.minx < "
      "s.maxx AND p.maxy > s.miny AND p.miny < s.maxy WHERE s.iden_sche = " +
      card);
  ASSERT_NE(touched, "0");
  struct Case {
    const char* what;
    const char* service;
    std::string bytes;
    bool ok;
    std::string units;
  } cases[] = {
      {"another user", "insert_rili_unar", params().i(id).t("verdi").i(7002).b, false, "0"},
      {"another address", "insert_rili_unar", params().i(id).t("demo").i(7002).b, false, "0"},
      {"an unknown card", "insert_rili_unar", params().i(999999).t("demo").i(7001).b, false, "0"},
      {"generated", "insert_rili_unar", params().i(id).t("demo").i(7001).b, true, touched},
      {"generated again, replaced", "insert_rili_unar", params().i(id).t("demo").i(7001).b, true,
       touched},
      {"deleting as another user", "scari_rili_unar", params().i(id).t("verdi").i(7002).b, false,
       touched},
      {"deleted", "scari_rili_unar", params().i(id).t("demo").i(7001).b, true, "0"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(run(k.service, k.bytes).empty(), k.ok) << k.what;
    EXPECT_EQ(query(units), k.units) << k.what;
  }
}

}  // namespace
}  // namespace gisserver
