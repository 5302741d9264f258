// The tree-unit save: the three lists of inserisci_unar written from layer
// tolmunar, byte by byte from their description, and the save against the
// demo server, its dates from get_data_inizio_unar or the server's clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/document/edit_tools_window.h"
#include "client/document/tests/save_fixture.h"
#include "core/bin_store.h"

namespace velmo {
namespace {

using testing::kParcelA;
using testing::params;

// A unit of tolmunar; a null text stands for a column left null.
struct unit {
  int32_t unar, gruppo;
  const char* forma_all;
  const char* cod_varieta;  // null: the column is null
  const char* iden_regi;
  int32_t campagna = 0;  // 0: null, the session's campaign goes
};

void put_unit(map_layer& units, const unit& u) {
  const int32_t id = units.recordset()->add_geometry(geometry_value{}, 0);
  ASSERT_TRUE(units.seek(id));
  units.set_long("unar", u.unar);
  units.set_long("tipo_unar", 2);
  units.set_long("gruppo", u.gruppo);
  units.set_long("area", 1500);
  units.set_long("area_serv", 99);  // not sent
  units.set_long("sesto_su_fila", 600);
  units.set_long("sesto_tra_file", 700);
  units.set_long("num_ceppi", 0);
  units.set_long("anno_impi", 1985);
  units.set_text("forma_all", u.forma_all);
  units.set_long("flag_irri", 1);
  units.set_long("cod_dest_prod", 3);
  units.set_long("cod_tipo_colt", 4);
  if (u.cod_varieta) units.set_text("cod_varieta", u.cod_varieta);
  else units.set_null("cod_varieta");
  units.set_long("num_pian_prod", 40);
  units.set_long("cod_tipo_vari", 5);
  if (u.campagna) units.set_long("campagna", u.campagna);
  else units.set_null("campagna");
  // cod_tipo_vign left null: sent as 0
  units.set_long("tipo_impi", 6);
  units.set_text("iden_regi", u.iden_regi);
  units.set_long("supplementari", 7);
  units.set_long("id_particella", 4444);  // not sent: the parcel given is
  units.set_long("prog_poligono", 8);     // not sent
}

// Item of list 2 for the unit as the description lays it out.
void expect_item(params& e, const std::string& s, int32_t parcel, const unit& u) {
  e.item().t(s).t(s).t("demo").i(parcel).i(u.unar).i(2);
  if (u.gruppo == 0) e.null();
  else e.i(u.gruppo);
  e.i(1500).i(600).i(700).i(0).i(1985).t(u.forma_all).i(1).i(3).i(4);
  e.t(u.cod_varieta ? u.cod_varieta : "0").i(40).i(5).i(0).i(6).t(u.iden_regi).i(7);
  e.i(u.campagna ? u.campagna : 2026).i(7001);
}

// The editing tool window, as far as the save looks at it.
struct open_tools : edit_tools_window {
  void OnResolveSuoloOverlaps() override {}
  void RunCommand(int32_t) override {}
  void ShowPickLayer(const std::u16string&) override {}
};

class RebuildUnar : public testing::save_phase {};

TEST_F(RebuildUnar, ThreeListsAroundOneItemPerUnit) {
  struct Case {
    const char* what;
    std::vector<unit> units;
  } cases[] = {
      {"no units: list 2 is a lone end mark", {}},
      {"gruppo 0 goes as null, 3 as 3; a null variety as \"0\"; empty texts stay texts",
       {{1, 0, "", nullptr, ""}, {2, 3, "V", "301", "VL-1"}}},
      {"a unit's own campaign goes, the session's for one without",
       {{1, 0, "", nullptr, "", 2025}, {2, 3, "V", "301", "VL-1", 0}}},
  };
  const std::string s = "20260301000000", c = "20260228235959";
  doc.campaign_year = 2026;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    map_layer* units = doc.map.find_layer("tolmunar");
    ASSERT_NE(units, nullptr);
    units->clear();
    for (const unit& u : k.units) put_unit(*units, u);
    bin_store store = bin_store::init_marked();
    CTolmviewV2Doc::RebuildUnar(c, store, doc, s, kParcelA);
    params e;
    e.item().t(c).t("demo").i(kParcelA).end();
    for (const unit& u : k.units) expect_item(e, s, kParcelA, u);
    e.end();
    e.item().i(kParcelA).end();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(store.data()), store.size()), e.b);
    EXPECT_EQ(units->count(), int32_t(k.units.size()));
  }
}

TEST_F(RebuildUnar, TheSaveTakesItsStartFromTheServerAndTheServerKeepsTheNewSet) {
  map_layer* units = doc.map.find_layer("tolmunar");
  const std::vector<std::string> before =
      query("SELECT count(*) FROM tolmunar WHERE id_particella = 1001");
  ASSERT_EQ(before.size(), 1u);
  struct Case {
    const char* what;
    std::string clock;         // che_ore_sono
    std::string start, close;  // S and C sent
    std::vector<unit> units;
    std::string stored;   // the parcel's units after, "unar:gruppo:variety" each
    std::string history;  // closed rows: "data_fine" count
  } cases[] = {
      // No start yet: the server's time, C across midnight and a month end.
      {"the server's time",
       "20260301000000",
       "20260301000000",
       "20260228235959",
       {{1, 0, "", nullptr, ""}, {2, 3, "V", "301", "VL-1"}},
       "1::0,2:3:301",
       "20260228235959:" + before[0]},
      // The start saved before wins over the clock.
      {"the parcel's data_inizio",
       "20260415101010",
       "20260301000000",
       "20260228235959",
       {{5, 2, "M", "302", ""}},
       "5:2:302",
       "20260228235959:" + std::to_string(std::stoi(before[0]) + 2)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    server_time(k.clock);
    units->clear();
    for (const unit& u : k.units) put_unit(*units, u);
    g.requests();
    ASSERT_TRUE(doc.SaveUnars(kParcelA));
    const auto sent = g.requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].service, "che_ore_sono");
    EXPECT_EQ(sent[1].service, "get_data_inizio_unar");
    EXPECT_EQ(sent[1].params, params().i(kParcelA).b);
    EXPECT_EQ(sent[2].service, "inserisci_unar");
    EXPECT_EQ(sent[2].kind, 4);
    const std::string head =
        params().item().t(k.close).t("demo").i(kParcelA).end().item().t(k.start).b;
    EXPECT_EQ(plain_params(sent[2]).substr(0, head.size()), head);
    EXPECT_EQ(
        query("SELECT group_concat(unar || ':' || coalesce(gruppo, '') || ':' || cod_varieta, "
              "',') FROM (SELECT * FROM tolmunar WHERE id_particella = 1001 ORDER BY unar)"),
        std::vector<std::string>{k.stored});
    EXPECT_EQ(query("SELECT data_inizio FROM unar_validita WHERE id_particella = 1001"),
              std::vector<std::string>{"20260301000000"});
    EXPECT_EQ(query("SELECT data_fine || ':' || count(*) FROM tolmunar_storico "
                    "WHERE id_particella = 1001 GROUP BY data_fine"),
              std::vector<std::string>{k.history});
  }
}

TEST_F(RebuildUnar, NothingIsSentWhileEditingOrWithoutAClockOrWhenRefused) {
  map_layer* units = doc.map.find_layer("tolmunar");
  put_unit(*units, {1, 0, "", "301", ""});
  server_time("");
  EXPECT_FALSE(doc.SaveUnars(kParcelA));
  auto sent = g.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].service, "che_ore_sono");

  server_time("20260301000000");
  doc.edit_tools = std::make_unique<open_tools>();
  EXPECT_FALSE(doc.SaveUnars(kParcelA));
  EXPECT_TRUE(g.requests().empty());
  doc.edit_tools.reset();

  // Another user's name or address is refused by the server; nothing
  // changes there.
  const std::vector<std::string> held =
      query("SELECT count(*) FROM tolmunar WHERE id_particella = 1001");
  struct Case {
    const char* what;
    std::string user;
    int32_t address;
  } cases[] = {{"another user", "neri", 7001}, {"another address", "demo", 7002}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.user_name = c.user;
    doc.id_indirizzo = c.address;
    EXPECT_FALSE(doc.SaveUnars(kParcelA));
    EXPECT_EQ(query("SELECT count(*) FROM unar_validita"), std::vector<std::string>{"0"});
    EXPECT_EQ(query("SELECT count(*) FROM tolmunar WHERE id_particella = 1001"), held);
    EXPECT_EQ(query("SELECT count(*) FROM tolmunar_storico"), std::vector<std::string>{"0"});
  }
}

}  // namespace
}  // namespace velmo
