// The island's tree-unit services against the real gisserver with the demo
// database: cancella_unar_isola takes one type off the island's parcels
// into the history, the island form of inserisci_unar adds units to
// several parcels at once and refuses, whole, what is not the session's or
// not dated. Parameters written byte by byte.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "gisserver/database.h"
#include "gisserver/demo_unar_island.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/tests/demo_services.h"
#include "gisserver/tests/param_bytes.h"
#include "server/service_reply.h"

namespace gisserver {
namespace {

using testing::compressed;
using testing::params;

constexpr const char* kTime = "20260315101500";

class UnarIslandServices : public testing::demo_services {
 protected:
  void SetUp() override {
    demo_services::SetUp();
    start();
    demo = login("demo");
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(db.open(g.db(), false));
  }
  // "parcel:unar:type" of the island's units, in parcel and unar order.
  std::vector<std::string> units(const char* table = "tolmunar") {
    std::vector<std::string> out;
    statement st(db.handle(), (std::string("SELECT id_particella || ':' || unar || ':' || "
                                           "tipo_unar FROM ") +
                               table + " WHERE id_particella BETWEEN 2047 AND 2050 ORDER BY 1")
                                  .c_str());
    while (st.step() == SQLITE_ROW) out.push_back(st.text(0));
    return out;
  }
  std::string deletion(const char* time, const char* user, int32_t island, int32_t type) {
    return outcome(
        call(demo, "cancella_unar_isola", params().t(time).t(user).i(island).i(type).b, 2));
  }
  // One unit of the island form: its 25 values.
  struct unit {
    const char* time = kTime;
    const char* user = "demo";
    int32_t parcel = 2048, unar = 3, type = 3, prog = 1;
    int32_t address = 7001;
  };
  static void put(params& p, const unit& u) {
    p.item().t(u.time).t(u.time).t(u.user).i(u.parcel).i(u.unar).i(u.type).i(u.prog).i(250);
    p.i(500).i(600).i(12).i(2010).t("V").i(0).i(1).i(1).t("0").i(12).i(9).i(1).i(1).t("R-1");
    p.i(0).i(2026).i(u.address);
  }
  std::string insertion(const std::vector<unit>& list, const std::vector<int32_t>& parcels) {
    params p;
    p.end();
    for (const unit& u : list) put(p, u);
    p.end();
    for (int32_t parcel : parcels) p.item().i(parcel);
    p.end();
    return outcome(call(demo, "inserisci_unar", compressed(p.b), 4));
  }

  velmo::server_connection* demo = nullptr;
  gis_database db;
};

TEST_F(UnarIslandServices, TheDemoIslandHasFourParcelsTwoOfThemWithUnitsOfTwoTypes) {
  EXPECT_EQ(units(), (std::vector<std::string>{"2047:1:1", "2047:2:2", "2048:1:1", "2048:2:2"}));
  const auto r = call(demo, "part_ilo_desc", params().i(int32_t(kDemoUnarIsland)).b, 1);
  EXPECT_EQ(testing::read_rows(r, "it").lines,
            (std::vector<std::string>{"2047|47", "2048|48", "2049|49", "2050|50"}));
}

TEST_F(UnarIslandServices, DeletingATypeMovesItsUnitsOfTheIslandIntoTheHistory) {
  struct Case {
    const char* what;
    const char* time;
    const char* user;
    int32_t island, type;
    bool refused;
    std::vector<std::string> left;
  } cases[] = {
      {"another user",
       kTime,
       "verdi",
       2054,
       2,
       true,
       {"2047:1:1", "2047:2:2", "2048:1:1", "2048:2:2"}},
      {"an empty time",
       "",
       "demo",
       2054,
       2,
       true,
       {"2047:1:1", "2047:2:2", "2048:1:1", "2048:2:2"}},
      {"another island",
       kTime,
       "demo",
       2053,
       2,
       false,
       {"2047:1:1", "2047:2:2", "2048:1:1", "2048:2:2"}},
      {"type 2", kTime, "demo", 2054, 2, false, {"2047:1:1", "2048:1:1"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(deletion(c.time, c.user, c.island, c.type).empty(), !c.refused) << c.what;
    EXPECT_EQ(units(), c.left) << c.what;
  }
  EXPECT_EQ(units("tolmunar_storico"), (std::vector<std::string>{"2047:2:2", "2048:2:2"}));
  statement st(db.handle(), "SELECT DISTINCT data_fine || utente FROM tolmunar_storico");
  ASSERT_EQ(st.step(), SQLITE_ROW);
  EXPECT_EQ(st.text(0), std::string(kTime) + "demo");
}

TEST_F(UnarIslandServices, TheIslandFormAddsUnitsToTheListedParcelsOrNothing) {
  const std::vector<std::string> before = units();
  struct Case {
    const char* what;
    std::vector<unit> list;
    std::vector<int32_t> parcels;
    const char* refusal;  // the start of the error
  } cases[] = {
      {"an undated unit", {{.time = ""}}, {2048}, "error 22:"},
      {"another user's unit", {{.user = "verdi"}}, {2048}, "error 13:"},
      {"another address", {{.address = 7002}}, {2048}, "error 13:"},
      {"a parcel not listed", {{}, {.parcel = 2050, .unar = 1}}, {2048}, "error 22:"},
      {"a number in use", {{}, {.parcel = 2047, .unar = 2}}, {2047, 2048}, "error 5:"},
  };
  for (const Case& c : cases) {
    const std::string refusal = c.refusal;
    EXPECT_EQ(insertion(c.list, c.parcels).substr(0, refusal.size()), refusal) << c.what;
    EXPECT_EQ(units(), before) << c.what << ": nothing stored";
  }
  ASSERT_EQ(insertion({{}, {.unar = 4}, {.parcel = 2050, .unar = 1, .prog = 2}}, {2048, 2050}), "");
  EXPECT_EQ(units(), (std::vector<std::string>{"2047:1:1", "2047:2:2", "2048:1:1", "2048:2:2",
                                               "2048:3:3", "2048:4:3", "2050:1:3"}));
  statement st(db.handle(),
               "SELECT gruppo, prog_poligono, area, num_ceppi, num_pian_prod, cod_varieta, "
               "campagna FROM tolmunar WHERE id_particella = 2050 AND unar = 1");
  ASSERT_EQ(st.step(), SQLITE_ROW);
  EXPECT_EQ(st.integer(0), 2);
  EXPECT_EQ(st.integer(1), 2);
  EXPECT_EQ(st.integer(2), 250);
  EXPECT_EQ(st.integer(3), 12);
  EXPECT_EQ(st.integer(4), 12);
  EXPECT_EQ(st.text(5), "0");
  EXPECT_EQ(st.integer(6), 2026);
}

}  // namespace
}  // namespace gisserver
