// The tree units over the parcels of an island (dialog 221) against the
// real gisserver: the demo island, or parcels the test describes by
// services of its own (SQL answering per parcel id). Message boxes and
// the nested dialogs are answered through the modal hook; what the server
// received is read from its request log.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "client/dialogs/unar_dettaglio.h"
#include "client/document/unar_isola.h"
#include "client/entities/entita_particelle.h"
#include "client/entities/tests/field_session.h"
#include "core/text_utils.h"
#include "core/zlib_buffer.h"
#include "gisserver/tests/param_bytes.h"
#include "mapctl/spatial_ops.h"
#include "mapctl/tests/golden_image.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using gisserver::testing::params;
using command = std::vector<std::string>;

constexpr const char* kNow = "20260315101500";
constexpr int32_t kIsland = 2054;  // the demo's: 2047, 2048 groves; 2049, 2050 none

// A service of the test's own: SQL over the parcel id ?1.
command service(const char* name, const char* columns, const std::string& sql) {
  return {"service", "tolmviewv2", name, "1",         "--columns",
          columns,   "--sql",      sql,  "--handler", "strict:i"};
}
const command kClock = {
    "service",   "tolmviewv2",   "che_ore_sono", "1",
    "--columns", "adesso:3:255", "--sql",        std::string("SELECT '") + kNow + "'"};

std::string hex_blob(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out = "X'";
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out + "'";
}
// unar_particella_v3 answering, per parcel, units "unar, tipo_unar, area,
// num_ceppi" (every other column of the layer 0 or empty).
struct fixture_unit {
  int32_t parcel, unar, type, area, plants;
};
command units_service(const std::vector<fixture_unit>& units) {
  std::string sql;
  for (const fixture_unit& u : units) {
    if (!sql.empty()) sql += " UNION ALL ";
    sql +=
        "SELECT " + std::to_string(u.unar) + ", " + std::to_string(u.type) + ", 0, " +
        std::to_string(u.area) + ", 0, 0, 0, " + std::to_string(u.plants) +
        ", 0, '', 0, 0, 0, '', 0, 0, 0, 0, 0, '', 0, ?1, 0 WHERE ?1 = " + std::to_string(u.parcel);
  }
  return service("unar_particella_v3",
                 "unar:2,tipo_unar:2,gruppo:2,area:2,area_serv:2,sesto_su_fila:2,"
                 "sesto_tra_file:2,num_ceppi:2,anno_impi:2,forma_all:3:255,flag_irri:2,"
                 "cod_dest_prod:2,cod_tipo_colt:2,cod_varieta:3:255,num_pian_prod:2,"
                 "cod_tipo_vari:2,campagna:2,cod_tipo_vign:2,tipo_impi:2,iden_regi:3:255,"
                 "supplementari:2,id_particella:2,prog_poligono:2",
                 sql);
}

std::string square_blob(double e, double n, double side) {
  return hex_blob(gisserver::testing::ring_blob(
      {{e, n}, {e + side, n}, {e + side, n + side}, {e, n + side}, {e, n}}));
}

// suolo_unar_particella_v2 answering, per parcel, squares of `side` metres
// at (e, 4640000); the area as SQL text.
struct fixture_soil {
  int32_t parcel, prog, variety;
  double e, side;
  const char* area;
};
command soil_service(const std::vector<fixture_soil>& soils) {
  std::string sql;
  for (const fixture_soil& f : soils) {
    if (!sql.empty()) sql += " UNION ALL ";
    sql += "SELECT " + square_blob(f.e, 4640000, f.side) + ", " + std::to_string(f.prog) + ", " +
           std::to_string(f.prog) + ", " + std::to_string(f.variety) + ", " + f.area +
           ", ?1 WHERE ?1 = " + std::to_string(f.parcel);
  }
  return service("suolo_unar_particella_v2",
                 "geom:6,prog_poligono:2,gruppo:2,cod_varieta:2,area_colt:5,id_particella:2", sql);
}
// piante_unar_particella_v2 answering plant groups; nume_pian as SQL text.
struct fixture_plants {
  int32_t parcel, prog, variety;
  const char* nume_pian;
  std::vector<std::pair<double, double>> points;
};
command plants_service(const std::vector<fixture_plants>& groups) {
  std::string sql;
  for (const fixture_plants& f : groups) {
    if (!sql.empty()) sql += " UNION ALL ";
    sql += "SELECT " + hex_blob(gisserver::testing::points_blob(f.points)) + ", " +
           std::to_string(f.prog) + ", " + std::to_string(f.variety) + ", " + f.nume_pian +
           ", ?1 WHERE ?1 = " + std::to_string(f.parcel);
  }
  return service("piante_unar_particella_v2",
                 "geom:6,prog_poligono:2,cod_varieta:2,nume_pian:2,id_particella:2", sql);
}

class UnarIsola : public testing::field_session {
 protected:
  void SetUp() override {}
  void open(std::vector<command> commands = {}) {
    commands.push_back(kClock);
    start(commands);
    if (HasFatalFailure()) return;
    doc.LoadDecodeTables();
    doc.user_name = "demo";
    doc.id_indirizzo = 7001;
    app.message_catalogue.set("lbl_info", "Informazione", "GLOBAL");
    for (const char* key : {"canc_unar", "unar_suolo_esiste"})
      app.message_catalogue.set(key, key, "error_edit");
    app.message_catalogue.set("no_piante_sel", "no_piante_sel", "info_edit");
    g.requests();
  }
  // Runs the dialog for `island`; `inside` works it, then it ends with OK.
  int run(int32_t island, const std::function<void(CUnarIsola&)>& inside) {
    ui::ModalHooks h;
    h.message_box = [this](const ui::MessageBoxCall& m) {
      // The detail dialog's own questions are its tests'.
      if (dynamic_cast<CUnarDettaglio*>(m.owner) == nullptr) boxes.push_back(to_narrow(m.text));
      return m.buttons == ui::MB_YESNO ? answer : ui::IDOK;
    };
    h.dialog = [&](ui::Dialog& d) {
      if (d.template_id() == IDD_UNAR_DETTAGLIO) return detail(static_cast<CUnarDettaglio&>(d));
      inside(static_cast<CUnarIsola&>(d));
      return ui::IDOK;
    };
    ui::ScopedModalHooks hooks(h);
    CUnarIsola dlg(&doc, island);
    return dlg.DoModal();
  }
  static std::vector<std::string> rows(const CReportCtrl& list) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r) {
      std::string line;
      for (int c = 0; c < list.GetColumnCount(); ++c)
        line += (c ? "|" : "") + list.GetItemTextA(r, c);
      out.push_back(line);
    }
    return out;
  }
  static void select(CReportCtrl& list, uint64_t data) {
    list.UnselectAll();
    list.SelectItemByData(data);
  }
  std::vector<std::string> services() {
    std::vector<std::string> out;
    for (const auto& r : g.requests()) out.push_back(r.service);
    return out;
  }
  static int count_of(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const std::string& s : names) n += s == name;
    return n;
  }

  std::vector<std::string> boxes;
  int answer = ui::IDYES;
  std::function<int(CUnarDettaglio&)> detail = [](CUnarDettaglio& d) {
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
  };
};

// Parcels 12, 17 and 15, whose plant load fails on 17.
std::vector<command> totals_fixture() {
  return {
      service("part_ilo_desc", "id_particella:2,particella:3:255",
              "SELECT 12, 'P 12' UNION ALL SELECT 17, 'P 17' UNION ALL SELECT 15, 'P 15'"),
      units_service(
          {{12, 1, 3, 100, 7}, {15, 1, 3, 50, 5}, {15, 2, 9, 10, 1}, {17, 1, 3, 1000, 1000}}),
      soil_service({{12, 1, 102, 2480000, 10, "10.7"},
                    {15, 1, 102, 2480100, 10, "20.6"},
                    {15, 2, 103, 2480120, 10, "5.5"},
                    {17, 1, 102, 2480200, 10, "900"}}),
      plants_service({{12, 1, 102, "4", {{2480001, 4640001}}},
                      {15, 1, 102, "6", {{2480101, 4640001}}},
                      {17, 1, 102, "abs(-9223372036854775807 - 1)", {{2480201, 4640001}}}}),
  };
}

TEST_F(UnarIsola, TotalsSumTheLoadedParcelsByKeyAndSkipAFailedOne) {
  open(totals_fixture());
  run(0, [&](CUnarIsola& d) {
    EXPECT_EQ(rows(d.m_listParticelle),
              (std::vector<std::string>{"12|P 12", "17|P 17", "15|P 15"}));
    EXPECT_EQ(rows(d.m_listUnar), (std::vector<std::string>{"Olivi sparsi|150|12", "N.D.|10|1"}))
        << "type 3 over two parcels; type 9 has no decode entry";
    EXPECT_EQ(rows(d.m_listSuolo), (std::vector<std::string>{"102|30", "103|5"}))
        << "10.7 and 20.6 truncated before they are added";
    EXPECT_EQ(rows(d.m_listPiante), (std::vector<std::string>{"102|10"}));
    EXPECT_EQ(d.m_listUnar.GetItemData(1), 9u);
  });
  EXPECT_EQ(boxes.size(), 1u) << "the failed load of parcel 17 is shown";
}

TEST_F(UnarIsola, TheIslandLayersLiveFromOpeningToClosing) {
  open();
  const char* const names[] = {"tot_tolmunar",        "tot_tolmunar_picked",
                               "tot_tolmunar_suolo",  "tot_tolmunar_suolo_picked",
                               "tot_tolmunar_piante", "tot_tolmunar_piante_picked"};
  struct Case {
    const char* what;
    int32_t island;
    size_t parcels;
  } cases[] = {{"the demo island", kIsland, 4}, {"an island without parcels", 999999, 0}};
  for (const Case& c : cases) {
    run(c.island, [&](CUnarIsola& d) {
      for (const char* name : names) EXPECT_NE(doc.map.find_layer(name), nullptr) << c.what << name;
      EXPECT_EQ(size_t(d.m_listParticelle.GetItemCount()), c.parcels) << c.what;
      if (c.parcels == 0) {
        EXPECT_EQ(d.m_listUnar.GetItemCount() + d.m_listSuolo.GetItemCount(), 0) << c.what;
      }
      EXPECT_EQ(doc.map.find_layer("tot_tolmunar_suolo")->style,
                doc.map.find_style("tolmunar_suolo"))
          << c.what;
    });
    for (const char* name : names) EXPECT_EQ(doc.map.find_layer(name), nullptr) << c.what << name;
  }
}

TEST_F(UnarIsola, TheDocumentOpensTheDialogForAnIslandAndTellsItsOk) {
  open();
  for (int answer_given : {ui::IDOK, ui::IDCANCEL}) {
    std::vector<int32_t> seen;
    ui::ModalHooks h;
    h.dialog = [&](ui::Dialog& d) {
      seen.push_back(d.template_id());
      if (auto* island = dynamic_cast<CUnarIsola*>(&d))
        seen.push_back(island->m_listParticelle.GetItemCount());
      return answer_given;
    };
    ui::ScopedModalHooks hooks(h);
    ASSERT_TRUE(doc.show_unar_isola);
    EXPECT_EQ(doc.show_unar_isola(kIsland), answer_given == ui::IDOK);
    EXPECT_EQ(seen, (std::vector<int32_t>{IDD_UNAR_ISOLA, 4})) << answer_given;
  }
}

TEST_F(UnarIsola, CentraMovesTheMapOnlyToAParcelItFinds) {
  open();
  auto& parcels = make<entitaParticelle>();
  doc.parcel_entity = &parcels;
  view(2470000, 4630400, 2470800, 4629800);
  run(kIsland, [&](CUnarIsola& d) {
    const int row = d.m_listParticelle.InsertItem(kReportAppend, u"424242", {u"nessuna"});
    d.m_listParticelle.SetItemData(row, 424242);
    select(d.m_listParticelle, 424242);
    d.OnCentra();
    const extent unmoved = doc.map.view_extent;
    EXPECT_EQ(unmoved.x1, 2470000) << "an unknown parcel changes nothing";
    EXPECT_EQ(count("tolmpart"), 0);

    select(d.m_listParticelle, 2049);
    d.OnCentra();
    const extent moved = doc.map.view_extent;
    EXPECT_NEAR((moved.x1 + moved.x2) / 2, (2480408.06 + 2480453.43) / 2, 0.01);
    EXPECT_NEAR((moved.y1 + moved.y2) / 2, (4639710.93 + 4639764.43) / 2, 0.01);
    EXPECT_GT(count("tolmpart"), 1) << "fetched, so the parcels are reloaded for the window";
    map_layer* picked = doc.map.find_layer("tolmpart_picked");
    ASSERT_EQ(picked->count(), 1);
    picked->first();
    EXPECT_EQ(picked->get_long("id_particella"), 2049);
  });
}

TEST_F(UnarIsola, CancellaAsksThenSendsTheFirstSelectedType) {
  open();
  run(kIsland, [&](CUnarIsola& d) {
    EXPECT_EQ(rows(d.m_listUnar), (std::vector<std::string>{"Oliveto specializzato|2267|75",
                                                            "Oliveto consociato|2267|75"}))
        << "the demo island's two groves, halves of their polygons";
    select(d.m_listUnar, 2);
    answer = ui::IDNO;
    d.OnCancella();
    const int placeholder = d.m_listUnar.InsertItem(kReportAppend, u"vuota", {u"0", u"0"});
    d.m_listUnar.UnselectAll();
    d.m_listUnar.SelectItem(placeholder);
    answer = ui::IDYES;
    d.OnCancella();
    EXPECT_EQ(boxes, (std::vector<std::string>{"canc_unar", "canc_unar"}))
        << "asked also for a row without data";
    EXPECT_EQ(count_of(services(), "cancella_unar_isola"), 0);

    select(d.m_listUnar, 2);
    d.OnCancella();
    const auto sent = g.requests();
    ASSERT_FALSE(sent.empty());
    const auto deletion = std::find_if(
        sent.begin(), sent.end(), [](const auto& r) { return r.service == "cancella_unar_isola"; });
    ASSERT_NE(deletion, sent.end());
    EXPECT_EQ(deletion->kind, 2);
    EXPECT_EQ(deletion->params, params().t(kNow).t("demo").i(kIsland).i(2).b);
    EXPECT_EQ(rows(d.m_listUnar), (std::vector<std::string>{"Oliveto specializzato|2267|75"}))
        << "refreshed";
  });
}

TEST_F(UnarIsola, CancellaRefusedByTheServerLeavesTheTotals) {
  open({{"fail", "tolmviewv2", "cancella_unar_isola", "5", "Cancellazione rifiutata"}});
  run(kIsland, [&](CUnarIsola& d) {
    g.requests();  // the opening's
    select(d.m_listUnar, 2);
    d.OnCancella();
    const std::vector<std::string> names = services();
    EXPECT_EQ(count_of(names, "cancella_unar_isola"), 1);
    EXPECT_EQ(count_of(names, "unar_particella_v3"), 0) << "not refreshed";
    EXPECT_EQ(d.m_listUnar.GetItemCount(), 2);
  });
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "canc_unar");
  EXPECT_NE(boxes[1].find("Cancellazione rifiutata"), std::string::npos) << boxes[1];
}

TEST_F(UnarIsola, EditUnarEmptiesTheParcelLayersAndRefreshesOnlyAfterOk) {
  open();
  struct Case {
    const char* what;
    bool ok;
    int loads;  // unar_particella_v3 requests after the list closed
  } cases[] = {{"closed", false, 0}, {"OK after a split", true, 4}};
  for (const Case& c : cases) {
    std::vector<std::pair<int32_t, int32_t>> opened;
    doc.show_unars = [&](int32_t parcel, int32_t soil) {
      opened.emplace_back(parcel, soil);
      for (const char* name : {"tolmunar", "tolmunar_suolo", "tolmunar_piante"})
        EXPECT_EQ(count(name), 0) << c.what << " " << name;
      EXPECT_EQ(doc.map.find_layer("tot_tolmunar_suolo_picked")->count(), 0) << c.what;
      g.requests();
      return c.ok;
    };
    run(kIsland, [&](CUnarIsola& d) {
      map_layer* units = doc.map.find_layer("tolmunar");
      units->recordset()->insert_geometry(0, geometry_value{});
      doc.map.find_layer("tot_tolmunar_suolo_picked")->pick_set()->add(1);
      d.OnEditUnar();
      EXPECT_TRUE(opened.empty()) << c.what << ": no parcel selected";
      select(d.m_listParticelle, 2048);
      d.OnEditUnar();
      EXPECT_EQ(count_of(services(), "unar_particella_v3"), c.loads) << c.what;
      EXPECT_EQ(d.m_listUnar.GetItemCount(), 2) << c.what;
    });
    EXPECT_EQ(opened, (std::vector<std::pair<int32_t, int32_t>>{{2048, 0}})) << c.what;
  }
  doc.show_unars = nullptr;
}

// Parcels 12 (units 1, 2 of type 1 and 5 of type 2; soil 1 and 2 of
// variety 102, 3 of 103) and 15 (no units; soil 1 of 102), plants of 102
// and 104 in 12 and of 102 in 15.
std::vector<command> generation_fixture() {
  return {
      service("part_ilo_desc", "id_particella:2,particella:3:255",
              "SELECT 12, 'P 12' UNION ALL SELECT 15, 'P 15'"),
      units_service({{12, 1, 1, 10, 1}, {12, 2, 1, 10, 1}, {12, 5, 2, 10, 1}}),
      soil_service({{12, 1, 102, 2480000, 20, "250.9"},
                    {12, 2, 102, 2480030, 10, "40.2"},
                    {12, 3, 103, 2480050, 10, "80"},
                    {15, 1, 102, 2480100, 10, "99.5"}}),
      plants_service({{12,
                       1,
                       102,
                       "5",
                       {{2480001, 4640001},
                        {2480005, 4640005},
                        {2480019, 4640019},
                        {2480035, 4640005},
                        {2480025, 4640005}}},
                      {12, 2, 104, "2", {{2480002, 4640002}, {2480003, 4640003}}},
                      {15, 1, 102, "2", {{2480101, 4640001}, {2480109, 4640009}}}}),
  };
}

// An item of the island form of inserisci_unar, as the table of the new
// unit's fields lays it out, with the test's template.
void unit_item(params& p, int32_t parcel, int32_t unar, int32_t prog, int32_t area,
               int32_t plants) {
  p.item().t(kNow).t(kNow).t("demo").i(parcel).i(unar).i(3).i(prog).i(area);
  p.i(450).i(550).i(plants).i(2015).t("").i(0).i(0).i(0).t("0").i(plants);
  p.i(9).i(0).i(0).t("R-7").i(0).i(2026).i(7001);
}

class UnarIsolaGeneration : public UnarIsola {
 protected:
  void SetUp() override {
    open(generation_fixture());
    detail = [this](CUnarDettaglio& d) {
      ++details;
      d.along_row = u"450";
      d.between_rows = u"550";
      d.year = u"2015";
      d.region_code = u"R-7";
      d.UpdateData(false);
      if (!detail_ok) return ui::IDCANCEL;
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
    };
  }
  // Chooses the type of code `type`, the soil and plant rows of those
  // codes (0: none) and runs the command.
  void create(CUnarIsola& d, const char* type, int32_t soil, int32_t plants) {
    d.m_comboTipo.SetCurSel(-1);
    for (int i = 0; i < d.m_comboTipo.GetCount(); ++i)
      if (starts_with(to_narrow(d.m_comboTipo.GetLBTextW(i)), std::string(type) + " "))
        d.m_comboTipo.SetCurSel(i);
    d.m_listSuolo.UnselectAll();
    if (soil) d.m_listSuolo.SelectItemByData(uint64_t(soil));
    d.m_listPiante.UnselectAll();
    if (plants) d.m_listPiante.SelectItemByData(uint64_t(plants));
    g.requests();
    d.OnCreaUnar();
  }
  // The inflated parameters of the inserisci_unar sent, or "" when none was.
  std::string sent_units() {
    const auto sent = g.requests();
    last_sent.clear();
    for (const auto& r : sent) last_sent.push_back(r.service);
    for (const auto& r : sent) {
      if (r.service != "inserisci_unar") continue;
      EXPECT_EQ(r.kind, 4);
      std::vector<uint8_t> plain;
      const auto* data = reinterpret_cast<const uint8_t*>(r.params.data());
      if (r.params.size() < 4 ||
          zlib_inflate_buffer(data + 4, r.params.size() - 4, plain, 1 << 20) != 0)
        return "not inflated";
      return std::string(plain.begin(), plain.end());
    }
    return "";
  }
  // Type 3 on the soil of 102 with the plant row `plants` (0: none): the
  // three units in one request, then the refresh.
  void expect_units(int32_t plants, const std::vector<int32_t>& counted,
                    const std::vector<std::string>& asked) {
    run(0, [&](CUnarIsola& d) {
      EXPECT_EQ(rows(d.m_listSuolo), (std::vector<std::string>{"102|389", "103|80"}));
      create(d, "3", 102, plants);
      params golden;
      golden.end();
      unit_item(golden, 12, 6, 1, 250, counted.at(0));
      unit_item(golden, 12, 7, 2, 40, counted.at(1));
      unit_item(golden, 15, 1, 1, 99, counted.at(2));
      golden.end().item().i(12).item().i(15).end();
      EXPECT_EQ(sent_units(), golden.b);
      EXPECT_EQ(count_of(last_sent, "unar_particella_v3"), 2) << "refreshed";
    });
    EXPECT_EQ(boxes, asked);
  }
  int details = 0;
  bool detail_ok = true;
  std::vector<std::string> last_sent;  // the services sent_units saw
};

TEST_F(UnarIsolaGeneration, OneRequestCarriesAUnitPerPolygonNumberedPerParcel) {
  expect_units(102, {3, 1, 2}, {});
}

// Each with a server of its own: the units stored above would take 6 and 7.
TEST_F(UnarIsolaGeneration, WithoutPlantsChosenEveryUnitCountsNone) {
  expect_units(0, {0, 0, 0}, {"no_piante_sel"});
}

TEST_F(UnarIsolaGeneration, QuestionsAndTheTemplateCanStopIt) {
  struct Case {
    const char* what;
    const char* type;
    int32_t soil, plants;
    bool drop_plant_rows, detail_ok;
    int answer;
    std::vector<std::string> boxes;
    int details;
    bool sent;
  } cases[] = {
      // The demo's placeholder "0 Selezionare tipo" sorts first.
      {"the first type", "0", 102, 102, false, true, ui::IDYES, {}, 0, false},
      {"no soil row", "3", 0, 102, false, true, ui::IDYES, {}, 0, false},
      {"a type parcel 12 has, No",
       "2",
       102,
       102,
       false,
       true,
       ui::IDNO,
       {"unar_suolo_esiste"},
       0,
       false},
      {"no plant row, No", "3", 102, 0, false, true, ui::IDNO, {"no_piante_sel"}, 0, false},
      {"no plant rows at all", "3", 102, 0, true, false, ui::IDYES, {}, 1, false},
      {"the template cancelled", "3", 103, 102, false, false, ui::IDYES, {}, 1, false},
  };
  for (const Case& c : cases) {
    boxes.clear();
    details = 0;
    answer = c.answer;
    detail_ok = c.detail_ok;
    run(0, [&](CUnarIsola& d) {
      if (c.drop_plant_rows) d.m_listPiante.DeleteAllItems();
      create(d, c.type, c.soil, c.plants);
      EXPECT_EQ(sent_units().empty(), !c.sent) << c.what;
      if (std::string(c.type) == "2") {
        std::vector<int> selected;
        d.m_listParticelle.GetSelectedItems(selected);
        ASSERT_EQ(selected.size(), 1u) << c.what;
        EXPECT_EQ(d.m_listParticelle.GetItemData(selected[0]), 12u) << c.what;
      }
    });
    EXPECT_EQ(boxes, c.boxes) << c.what;
    EXPECT_EQ(details, c.details) << c.what;
  }
}

TEST_F(UnarIsola, UnitsGeneratedOnTheDemoIslandComeBackWithTheRefresh) {
  open();
  detail = [](CUnarDettaglio& d) {
    d.along_row = u"400";
    d.UpdateData(false);
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
  };
  run(kIsland, [&](CUnarIsola& d) {
    for (int i = 0; i < d.m_comboTipo.GetCount(); ++i)
      if (starts_with(to_narrow(d.m_comboTipo.GetLBTextW(i)), "3 ")) d.m_comboTipo.SetCurSel(i);
    select(d.m_listSuolo, 102);
    select(d.m_listPiante, 102);
    d.OnCreaUnar();
    ASSERT_EQ(d.m_listUnar.GetItemCount(), 3) << "the grove of 2047 has a unit of type 3 now";
    EXPECT_EQ(d.m_listUnar.GetItemTextA(2, 0), "Olivi sparsi");
    EXPECT_EQ(d.m_listUnar.GetItemTextA(2, 1), "3120") << "its polygon's whole area";
    const int32_t plants = string_to_int(d.m_listUnar.GetItemTextA(2, 2));
    EXPECT_GT(plants, 0);
    EXPECT_LT(plants, 120) << "the grid's points outside the polygon are not counted";
  });
  EXPECT_TRUE(boxes.empty());
}

TEST_F(UnarIsola, PlantsCountOnlyTheChosenVarietyInsideThePolygon) {
  open();
  map_control& map = doc.map;
  map.add_layer(kIslandSoilLayer, geometry_kind::polygon, "tolmunar_suolo");
  map.add_layer(kIslandPlantLayer, geometry_kind::multipoint, "tolmunar_piante");
  constexpr double e = 2480000, n = 4640000;
  polygon soil;
  soil.add_contour({{{e, n}, {e + 100, n}, {e + 100, n + 100}, {e, n + 100}, {e, n}}}, 0);
  soil.add_contour(
      {{{e + 40, n + 40}, {e + 60, n + 40}, {e + 60, n + 60}, {e + 40, n + 60}, {e + 40, n + 40}}},
      1);
  map_layer* soils = map.find_layer(kIslandSoilLayer);
  const int32_t soil_id = soils->recordset()->insert_geometry(0, soil);
  const auto plants = [&](int32_t parcel, int32_t variety, std::vector<geo_point> pts) {
    map_layer* l = map.find_layer(kIslandPlantLayer);
    ASSERT_TRUE(l->seek(l->recordset()->insert_geometry(0, vertex_list{pts})));
    l->set_long("id_particella", parcel);
    l->set_long("cod_varieta", variety);
  };
  // Inside twice, in the hole, outside; another variety inside; another
  // parcel's plants inside.
  plants(12, 102, {{e + 10, n + 10}, {e + 90, n + 90}, {e + 50, n + 50}, {e + 150, n + 50}});
  plants(12, 103, {{e + 20, n + 20}});
  plants(15, 102, {{e + 30, n + 30}, {e + 70, n + 30}});
  struct Case {
    int32_t parcel, variety, want;
  } cases[] = {{12, 102, 2}, {12, 103, 1}, {12, 104, 0}, {15, 102, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(CUnarIsola::CountPlants(map, soil_id, c.parcel, c.variety), c.want)
        << c.parcel << " " << c.variety;
  EXPECT_EQ(count("tot_tolmunar_piante"), 3) << "the island's groups stay whole";
}

TEST_F(UnarIsola, TheDemoIslandAsItOpens) {
  open();
  std::unique_ptr<platform::gfx::Bitmap> shot;
  run(kIsland, [&](CUnarIsola& d) {
    ui::pump_until_idle();
    shot = ui::grab_window(d);
  });
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "unar_isola.png");
}

}  // namespace
}  // namespace velmo
