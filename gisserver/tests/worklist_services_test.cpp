// The work-list services against the real gisserver with the demo
// database: the browser's levels and their filters (the counts of a level
// add up to the level above, the filters split them), the work list's
// parcels by their five parameters, and the tray's emptying, which takes
// only the session's own name. Parameters written byte by byte.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "gisserver/database.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/tests/demo_services.h"
#include "gisserver/tests/param_bytes.h"
#include "server/service_reply.h"

namespace gisserver {
namespace {

using testing::params;
using testing::read_rows;

// The filters every level starts with: year, sector twice, status twice.
struct filters {
  int32_t year = 2025, sector = 0;
  const char* status = nullptr;  // null: none
  const char* kind = nullptr;
};
params& head(params& p, const filters& f) {
  p.i(f.year).i(f.sector).i(f.sector);
  return f.status ? p.t(f.status).t(f.status) : p.null().null();
}
params& kinds(params& p, const filters& f) {
  return f.kind ? p.t(f.kind).t(f.kind) : p.null().null();
}

class WorklistServices : public testing::demo_services {
 protected:
  void SetUp() override {
    demo_services::SetUp();
    start();
    demo = login("demo");
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(db.open(g.db(), false));
  }
  std::string value(const std::string& sql) {
    statement st(db.handle(), sql.c_str());
    return st.step() == SQLITE_ROW ? st.text(0) : "(none)";
  }
  // Province rows "ID|ISTATP|NAME|QUANTI" of work list 11.
  std::vector<std::string> provinces(const filters& f, const char* tray = nullptr) {
    params p;
    kinds(head(p, f).i(11), f);
    if (tray) p.t(tray);
    return read_rows(call(demo, tray ? "tolmplav_provincie_vassoio" : "tolmplav_provincie_iso_tl",
                          p.b, 1),
                     "itti")
        .lines;
  }
  // Section rows "id_sezione|ISTATC|SEZIONE|nome|QUANTI" of province 7, list 11.
  std::vector<std::string> sections(const filters& f) {
    params p;
    kinds(head(p, f).i(7), f).i(11);
    return read_rows(call(demo, "tolmplav_comuni_iso_tl", p.b, 1), "ittti").lines;
  }
  std::vector<std::string> sheets(const filters& f, int32_t section) {
    params p;
    kinds(head(p, f).i(section), f);
    return read_rows(call(demo, "tolmplav_fogli_iso_tl", p.b, 1), "iiiii").lines;
  }
  // The last value of a row; -1 for none.
  static int32_t count_of(const std::string& line) {
    const size_t bar = line.rfind('|');
    return bar == std::string::npos ? -1 : std::stoi(line.substr(bar + 1));
  }
  static int32_t count_of(const std::vector<std::string>& rows) {
    return rows.empty() ? -1 : count_of(rows[0]);
  }

  velmo::server_connection* demo = nullptr;
  gis_database db;
};

TEST_F(WorklistServices, TheLevelsCountTheWorkListsIslandsAndTheFiltersSplitThem) {
  const std::vector<std::string> all = provinces({});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1], "8|008|Monti Falchi|0") << "a province without islands is listed with 0";
  const int32_t total = count_of(all[0]);
  EXPECT_EQ(all[0], "7|007|Valle dell'Olivo|" + std::to_string(total));
  EXPECT_EQ(std::to_string(total),
            value("SELECT count(*) FROM isole WHERE anno = 2025 AND provincia = 'VL'"));
  struct Case {
    const char* what;
    std::vector<filters> parts;
  } cases[] = {
      {"status", {{2025, 0, "L"}, {2025, 0, "S"}, {2025, 0, "N"}}},
      {"kind", {{2025, 0, nullptr, "C"}, {2025, 0, nullptr, "S"}, {2025, 0, nullptr, "F"}}},
      {"sector", {{2025, 21}, {2025, 22}}},
  };
  for (const Case& c : cases) {
    int32_t sum = 0;
    for (const filters& f : c.parts) {
      const auto rows = provinces(f);
      ASSERT_EQ(rows.size(), 2u) << c.what;
      EXPECT_GT(count_of(rows[0]), 0) << c.what;
      sum += count_of(rows[0]);
    }
    EXPECT_EQ(sum, total) << c.what;
  }
  // Sections add up to the province; each holds one of the two sheets.
  const auto s = sections({});
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].substr(0, s[0].rfind('|')), "11|V001| |Valdoliva");
  EXPECT_EQ(s[1].substr(0, s[1].rfind('|')), "12|V001|A|Valdoliva");
  EXPECT_EQ(count_of(s[0]) + count_of(s[1]), total);
  const auto first = sheets({}, 11), second = sheets({}, 12);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0].substr(0, 6), "1|1|1|");
  EXPECT_EQ(first[0].back(), '0') << "sheet 1 was not reported";
  EXPECT_EQ(second[0].substr(0, 6), "1|2|2|");
  EXPECT_EQ(second[0].back(), '1') << "sheet 2 was reported to the back office";
  EXPECT_GT(count_of(first[0].substr(0, first[0].rfind('|'))), 0) << "parcels under islands";
  // Another year's list holds none of this year's islands.
  EXPECT_EQ(count_of(provinces({2026})), 0);
}

TEST_F(WorklistServices, TheTrayCountsOnlyTheSessionUsersIslandsAndEmptiesOnlyForIt) {
  const int32_t in_tray = count_of(provinces({}, "demo"));
  EXPECT_EQ(std::to_string(in_tray),
            value("SELECT count(*) FROM isole WHERE anno = 2025 AND vassoio = 'demo'"));
  ASSERT_GT(in_tray, 0);
  EXPECT_EQ(count_of(provinces({}, "verdi")), 0) << "another user's name answers nothing";
  EXPECT_EQ(outcome(call(demo, "delete_vassoio_user", params().t("verdi").b, 2)),
            "error 22: Utente diverso da quello collegato");
  EXPECT_EQ(outcome(call(demo, "delete_vassoio_user", params().t("demo").b, 2)), "");
  EXPECT_EQ(value("SELECT count(*) FROM isole WHERE vassoio = 'demo'"), "0");
  EXPECT_NE(value("SELECT count(*) FROM isole WHERE vassoio = 'verdi'"), "0");
  EXPECT_EQ(count_of(provinces({}, "demo")), 0);
}

TEST_F(WorklistServices, TheWorkListsParcelsFollowTheirFiveParameters) {
  auto rows = [&](const params& p) {
    const velmo::service_reply r = call(demo, "elenco_di_lav_particella", p.b, 1);
    uint32_t n = 0;
    std::vector<uint8_t> plain;
    if (r.state != velmo::reply_complete || !velmo::inflate_data_block(r.data(), n, plain))
      return -1;
    return int(n);
  };
  const std::string all = value("SELECT count(*) FROM lavorazione_particelle WHERE id_lav = 11");
  const std::string to_work =
      value("SELECT count(*) FROM lavorazione_particelle WHERE id_lav = 11 AND lav = 'N'");
  struct Case {
    const char* what;
    params p;
    std::string expected;
  } cases[] = {
      {"every parcel", params().s(1).null().s(1).i(11).null(), all},
      {"only those to work", params().null().null().s(1).i(11).null(), to_work},
      {"by fiscal code", params().s(1).t("V001").s(0).i(11).null(), all},
      {"another code", params().s(1).t("M140").s(0).i(11).null(), "0"},
      {"another user's list", params().s(1).null().s(1).i(12).null(), "0"},
      {"another user's tray", params().s(1).null().s(1).i(11).t("verdi"), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::to_string(rows(c.p)), c.expected) << c.what;
  const int tray = rows(params().s(1).null().s(1).i(11).t("demo"));
  EXPECT_GT(tray, 0);
  EXPECT_LT(tray, std::stoi(all));
  EXPECT_EQ(rows(params().i(1).null().s(1).i(11).null()), -1) << "a 32-bit first value is refused";
  // A parcel outside the work list is not marked worked.
  const auto block = [](int32_t parcel) {
    return params().null().t("demo").null().null().null().null().i(parcel).i(11).b;
  };
  EXPECT_NE(outcome(call(demo, "lavora_particella_lav", block(1002), 2)), "");
  EXPECT_EQ(outcome(call(demo, "lavora_particella_lav", block(1005), 2)), "");
  EXPECT_EQ(
      value("SELECT lav FROM lavorazione_particelle WHERE id_lav = 11 AND id_particella = 1005"),
      "S");
}

}  // namespace
}  // namespace gisserver

namespace gisserver {
namespace {

TEST_F(WorklistServices, ANoteIsKeptOnlyForAKnownParcelInTheUsersOwnWorkList) {
  const int32_t parcel = std::stoi(value("SELECT min(id_particella) FROM particelle"));
  const int32_t others =
      std::stoi(value("SELECT min(id_lav) FROM lavorazioni WHERE utente = 'verdi'"));
  struct Case {
    const char* what;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"own list", params().t("Confine \xE8 da rivedere").i(parcel).i(11).b, ""},
      {"another user's list", params().t("x").i(parcel).i(others).b,
       "error 22: Elenco di lavorazione di un altro utente"},
      {"unknown parcel", params().t("x").i(999999).i(11).b, "error 22: Particella sconosciuta"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(call(demo, "assegna_nota_plav", c.bytes, 2)), c.expected) << c.what;
  // Only the first was kept, its text as sent (UTF-8 in the database).
  EXPECT_EQ(value("SELECT count(*) FROM note_plav"), "1");
  EXPECT_EQ(value("SELECT id_lav || '|' || id_particella || '|' || nota || '|' || utente "
                  "FROM note_plav"),
            "11|" + std::to_string(parcel) + "|Confine \xC3\xA8 da rivedere|demo");
  // A malformed block (the work list missing) is refused whole.
  EXPECT_NE(outcome(call(demo, "assegna_nota_plav", params().t("x").i(parcel).b, 2)), "");
  EXPECT_EQ(value("SELECT count(*) FROM note_plav"), "1");
}

}  // namespace
}  // namespace gisserver
