// The wine list programs' services on the demo: the user a request names
// must be the session's, the filters of the parcel list, the tray and the
// recalculation with their right, which "verdi" lacks.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "gisserver/database.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/tests/demo_services.h"
#include "gisserver/tests/param_bytes.h"

namespace gisserver::testing {
namespace {

class WineListServices : public demo_services {};

params parcels(const char* prov_rif, params pairs, const char* code = "V001", int list = 11) {
  params p;
  if (prov_rif) p.t(prov_rif);
  else p.null();
  p.i(51).raw(pairs.b).t(code);
  if (prov_rif) p.t(prov_rif);
  else p.null();
  return p.i(list);
}
params pair(int sel) { return sel < 0 ? params().null().i(1) : params().i(sel).i(0); }

TEST_F(WineListServices, WorkListsAndParcelsOfTheSessionsUserOnly) {
  start();
  velmo::server_connection* demo = login("demo");
  ASSERT_NE(demo, nullptr);
  auto lists = read_rows(
      call(demo, "elenco_id_lavorazione_filtrata", params().t("demo").i(2025).b, 1), "itt");
  EXPECT_EQ(lists.lines, std::vector<std::string>{"11|VL|Controlli 2025 - demo"});
  auto other = call(demo, "elenco_id_lavorazione_filtrata", params().t("verdi").i(2025).b, 1);
  EXPECT_EQ(read_rows(other, "itt").lines.size(), 0u) << "another user's lists are not given";
  auto verdi_list = call(demo, "elenco_provincie", params().i(12).b, 1);
  EXPECT_EQ(read_rows(verdi_list, "it").lines.size(), 0u);
  EXPECT_EQ(read_rows(call(demo, "elenco_provincie", params().i(11).b, 1), "it").lines,
            std::vector<std::string>{"51|VALDOLIVA"});
  EXPECT_EQ(
      read_rows(call(demo, "elenco_comuni", params().i(51).i(0).i(1).i(0).i(1).i(11).b, 1), "tt")
          .lines,
      (std::vector<std::string>{"V002|P\xE8rgola", "V001|Valdoliva"}));

  struct Case {
    const char* what;
    const char* prov_rif;
    int unar, vine;  // -1: filter off
    std::vector<std::string> particelle;
  } cases[] = {
      {"no filter", "VL", -1, -1, {"1", "5", "9", "13", "17", "21", "25", "29"}},
      {"no reference province: two nulls",
       nullptr,
       -1,
       -1,
       {"1", "5", "9", "13", "17", "21", "25", "29"}},
      {"another reference province", "PG", -1, -1, {}},
      {"without tree units", "VL", 0, -1, {"5", "9", "21", "25"}},
      {"with tree units", "VL", 1, -1, {"1", "13", "17", "29"}},
      {"split", "VL", -1, 1, {"1", "9", "17", "25"}},
      {"with units, not split", "VL", 1, 0, {"13", "29"}},
  };
  for (const Case& c : cases) {
    auto r = call(demo, "elenco_particelle_vino_elenco_v2",
                  parcels(c.prov_rif, params().raw(pair(c.unar).b).raw(pair(c.vine).b)).b, 1);
    ASSERT_EQ(outcome(r), "") << c.what;
    auto rows = read_rows(r, "tttttttt");
    std::vector<std::string> numbers;
    for (size_t i = 2; i < rows.texts.size(); i += 8) numbers.push_back(rows.texts[i]);
    EXPECT_EQ(numbers, c.particelle) << c.what;
  }
  auto first = read_rows(call(demo, "elenco_particelle_vino_elenco_v2",
                              parcels("VL", params().raw(pair(-1).b).raw(pair(-1).b)).b, 1),
                         "tttttttt");
  ASSERT_FALSE(first.lines.empty());
  EXPECT_EQ(first.lines[0], "V001|1|1||S|4|7001|1001");
}

TEST_F(WineListServices, TheTrayAndTheRecalculationNeedTheWineRight) {
  start();
  velmo::server_connection* demo = login("demo");
  velmo::server_connection* verdi = login("verdi");
  ASSERT_TRUE(demo && verdi);
  const std::string tray = compressed(params()
                                          .item()
                                          .t("demo")
                                          .end()
                                          .item()
                                          .i(7001)
                                          .t("demo")
                                          .item()
                                          .i(0)
                                          .t("demo")
                                          .item()
                                          .i(7003)
                                          .t("demo")
                                          .end()
                                          .b);
  EXPECT_EQ(outcome(call(demo, "carica_vassoio_particelle", tray, 4)), "");
  {
    gis_database db;
    ASSERT_TRUE(db.open(g.db(), false));
    statement st(db.handle(),
                 "SELECT group_concat(utente || ':' || id_particella, ' ') FROM (SELECT * FROM "
                 "vino_vassoio ORDER BY id_particella)");
    ASSERT_EQ(st.step(), SQLITE_ROW);
    EXPECT_EQ(st.text(0), "demo:1001 demo:1009") << "the parcels of records 7001 and 7003";
  }
  const std::string verdi_tray =
      compressed(params().item().t("verdi").end().item().i(7009).t("verdi").end().b);
  EXPECT_EQ(outcome(call(verdi, "carica_vassoio_particelle", verdi_tray, 4)),
            "error 13: Diritti insufficienti");
  EXPECT_EQ(outcome(call(demo, "carica_vassoio_particelle", verdi_tray, 4)),
            "error 22: Parametri non validi: utente diverso da quello collegato");
  EXPECT_EQ(outcome(call(verdi, "ricalcola_comune_vino", params().i(51).t("V001").b, 2)),
            "error 13: Diritti insufficienti");

  auto unar_of_five = [&] {
    auto rows = read_rows(call(demo, "elenco_particelle_vino_elenco_v2",
                               parcels("VL", params().raw(pair(-1).b).raw(pair(-1).b)).b, 1),
                          "tttttttt");
    return rows.texts.size() > 13 ? rows.texts[13] : std::string("?");
  };
  EXPECT_EQ(unar_of_five(), "0");
  EXPECT_EQ(outcome(call(demo, "ricalcola_comune_vino", params().i(51).t("V001").b, 2)), "");
  EXPECT_NE(unar_of_five(), "0") << "parcel 5's units counted again";
}

}  // namespace
}  // namespace gisserver::testing
