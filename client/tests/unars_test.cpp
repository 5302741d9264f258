// The tree-unit list of a parcel opened through the document's show_unars
// against `gisserver demo`: its rows, creating and editing units through
// the detail dialog, the save of the parcel's set, and the commands that
// delete, uproot and prepare the split of a unit at once on the server.
// Every dialog and message box is answered by the modal hook.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/decode_tables.h"
#include "client/dialogs/scegli_poli_est.h"
#include "client/dialogs/unar_dettaglio.h"
#include "client/dialogs/unars.h"
#include "client/document/tests/save_fixture.h"
#include "client/entities/entita_particelle.h"
#include "core/text_utils.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::kS1;
using testing::kW1;
using testing::params;

constexpr int32_t kParcel = 1003;  // units 1, 2, 3 of soil polygon 2

// What the dialogs do when they open; each gives the id that ends it.
struct script {
  std::function<int(CUnars&)> list = {};
  std::function<int(CUnarDettaglio&)> detail = {};
  std::function<int(CScegliPoliEst&)> areas = {};
  int answer = ui::IDYES;  // every message box
};

// The list's rows, "record:cell|cell|..." each.
std::vector<std::string> rows(CUnars& d) {
  std::vector<std::string> out;
  for (int r = 0; r < d.m_listUnar.GetItemCount(); ++r) {
    std::string line = std::to_string(d.m_listUnar.GetItemData(r)) + ":";
    for (int c = 0; c < 7; ++c) line += (c ? "|" : "") + to_narrow(d.m_listUnar.GetItemTextW(r, c));
    out.push_back(line);
  }
  return out;
}
std::string cancel_text(CUnars& d) { return to_narrow(d.GetDlgItemTextW(ui::IDCANCEL)); }
void press(ui::Dialog& d, int32_t id) { platform::ui::user::click(*d.Item<ui::Button>(id)); }
// Selects the row as a click does (the selection mark follows).
void choose(CUnars& d, int row) { platform::ui::user::click_item(d.m_listUnar, row); }
// The detail dialog's planting year changed, then OK: a change it stores.
int change_year(CUnarDettaglio& d) {
  const bool was = d.GetDlgItemTextW(IDC_UNAR_ANNO) == u"2001";
  platform::ui::user::type_into(*d.GetDlgItem(IDC_UNAR_ANNO), was ? u"2002" : u"2001");
  return ui::IDOK;
}
// Chooses the type item of the sorted box that shows `text`.
void type_item(CUnars& d, const char* text) {
  auto* combo = d.Item<ui::ComboBox>(IDC_UNARS_TIPO);
  for (int i = 0; i < combo->GetCount(); ++i)
    if (to_narrow(combo->GetLBTextW(i)) == text) {
      combo->SetCurSel(i);
      return;
    }
  ADD_FAILURE() << "no type " << text;
}

class UnarsTest : public testing::save_phase {
 public:
  using save_phase::fail;
  using save_phase::g;
  void SetUp() override {
    std::vector<std::vector<std::string>> commands = {{"service", "tolmviewv2", "t_query", "1",
                                                       "--columns", "value:3:255", "--sql",
                                                       "SELECT ''"}};
    for (const std::string& s : left_out()) commands.push_back({"unservice", "tolmviewv2", s});
    start(commands);
    doc.user_name = "demo";
    doc.id_indirizzo = 7001;
    LoadDecodeTables(doc.map, doc.main_session, g.folder());
    server_time("20260301101500");
    g.requests();
  }
  virtual std::vector<std::string> left_out() const { return {}; }

  // Runs the list of `parcel`; the document's answer (true: OK).
  bool run(const script& s, int32_t parcel = kParcel, int32_t polygon = 0) {
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << "unanswered " << what; };
    h.message_box = [this, &s](const ui::MessageBoxCall& c) {
      boxes.push_back(to_narrow(c.caption) + "|" + to_narrow(c.text) + "|" +
                      std::to_string(c.icon));
      return s.answer;
    };
    h.dialog = [&s](ui::Dialog& d) -> int {
      if (auto* list = dynamic_cast<CUnars*>(&d)) return s.list(*list);
      if (auto* detail = dynamic_cast<CUnarDettaglio*>(&d))
        return s.detail ? s.detail(*detail) : ui::IDCANCEL;
      if (auto* areas = dynamic_cast<CScegliPoliEst*>(&d))
        return s.areas ? s.areas(*areas) : ui::IDCANCEL;
      ADD_FAILURE() << "another dialog";
      return ui::IDCANCEL;
    };
    ui::ScopedModalHooks hooks(h);
    return doc.show_unars(parcel, polygon);
  }
  // Changes the server's tables (one statement, its RETURNING row ignored).
  void change(const std::string& sql) { query(sql + " RETURNING 'x'"); }
  std::string units_on_server(int32_t parcel = kParcel) {
    return query1(
        "SELECT coalesce(group_concat(unar, ','), '') FROM (SELECT unar FROM tolmunar "
        "WHERE id_particella = " +
        std::to_string(parcel) + " ORDER BY unar)");
  }

  std::vector<std::string> boxes;
};

TEST_F(UnarsTest, OpeningEmptiesThePickedParcelsAndListsTheUnits) {
  change("UPDATE tolmunar SET tipo_unar = 3 WHERE id_particella = 1003");
  change(
      "UPDATE tolmunar SET sesto_su_fila = NULL, sesto_tra_file = NULL WHERE id_particella = "
      "1003 AND unar = 1");
  change(
      "UPDATE tolmunar SET sesto_tra_file = NULL, tipo_unar = 9 WHERE id_particella = 1003 "
      "AND unar = 3");
  const int32_t parcel =
      put("tolmpart", testing::rect(kW1, kS1, kW1 + 10, kS1 + 10), {{"id_particella", 1001}});
  doc.map.find_layer("tolmpart_picked")->pick_set()->add(parcel);
  int repaints = 0;
  doc.map.set_repaint_now_callback([](void* n) { ++*static_cast<int*>(n); }, &repaints);
  std::vector<std::string> shown;
  bool filter_shown = true;
  int picked_at_open = -1, repaints_at_open = -1;
  EXPECT_FALSE(run({[&](CUnars& d) {
    picked_at_open = doc.map.find_layer("tolmpart_picked")->count();
    repaints_at_open = repaints;
    shown = rows(d);
    filter_shown = d.GetDlgItem(IDC_UNARS_FILTRO)->IsWindowVisible();
    return ui::IDCANCEL;
  }}));
  EXPECT_EQ(picked_at_open, 0);
  EXPECT_GE(repaints_at_open, 1);
  EXPECT_FALSE(filter_shown);
  // The rows, as the server's units and the demo's decode table give them.
  const std::vector<std::string> server = query(
      "SELECT unar || '|' || tipo_unar || '|' || area || '|' || num_ceppi || '|' || "
      "coalesce(sesto_su_fila, '') || '|' || coalesce(sesto_tra_file, '') || '|' || anno_impi || "
      "'|' || campagna FROM tolmunar WHERE id_particella = 1003 ORDER BY unar");
  ASSERT_EQ(server.size(), 3u);
  ASSERT_EQ(shown.size(), 3u);
  map_layer* units = doc.map.find_layer("tolmunar");
  struct Case {
    int row;
    std::string type, sesti;
  } cases[] = {
      {0, "Olivi sparsi", "N.D."}, {1, "Olivi sparsi", "700 x 700"}, {2, "N.D.", "700 x "}};
  for (const Case& c : cases) {
    const std::vector<std::string> f = split_keep_empty(server[size_t(c.row)], "|");
    const std::string record = shown[size_t(c.row)].substr(0, shown[size_t(c.row)].find(':'));
    EXPECT_TRUE(units->seek(std::stoi(record))) << c.row;
    EXPECT_EQ(units->get_text("unar"), f[0]) << "row data is the unit's record";
    EXPECT_EQ(shown[size_t(c.row)], record + ":" + f[0] + "|" + c.type + "|" + f[2] + "|" + f[3] +
                                        "|" + c.sesti + "|" + f[6] + "|" + f[7])
        << c.row;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(UnarsTest, CreatingAndEditingThroughTheDetailDialog) {
  change("DELETE FROM tolmunar WHERE id_particella = 1003 AND unar IN (1, 3)");
  change(
      "INSERT INTO tolmunar SELECT id_particella, 5, tipo_unar, gruppo, area, area_serv, "
      "sesto_su_fila, sesto_tra_file, num_ceppi, anno_impi, forma_all, flag_irri, "
      "cod_dest_prod, cod_tipo_colt, cod_varieta, num_pian_prod, cod_tipo_vari, campagna, "
      "cod_tipo_vign, tipo_impi, iden_regi, supplementari, prog_poligono FROM tolmunar WHERE "
      "id_particella = 1003 AND unar = 2");
  struct Case {
    const char* what;
    bool editing;
    std::function<void(CUnars&)> act;
    int detail_answer;  // -1: the detail dialog must not open
    size_t rows;        // listed after the act
    int32_t units;      // in tolmunar after the act
    std::string cancel_text;
    bool changed;
    std::string new_unit;  // "unar:tipo_unar" of the highest record; "" none made
    size_t boxes;
  } cases[] = {
      {"no type chosen", false, [](CUnars& d) { press(d, IDC_UNARS_CREA); }, -1, 2, 2, "Chiudi",
       false, "", 0},
      {"the first item of the sorted types", false,
       [](CUnars& d) {
         EXPECT_EQ(to_narrow(d.Item<ui::ComboBox>(IDC_UNARS_TIPO)->GetLBTextW(0)),
                   "0 Selezionare tipo");
         d.Item<ui::ComboBox>(IDC_UNARS_TIPO)->SetCurSel(0);
         press(d, IDC_UNARS_CREA);
       },
       -1, 2, 2, "Chiudi", false, "", 0},
      {"a type, the detail ends with OK", false,
       [](CUnars& d) {
         type_item(d, "2 Oliveto consociato");
         press(d, IDC_UNARS_CREA);
       },
       ui::IDOK, 3, 3, "Annulla", true, "6:2", 1 /* no soil link: asked */},
      {"a type, the detail cancelled: the record stays, the state does not change", false,
       [](CUnars& d) {
         type_item(d, "3 Olivi sparsi");
         press(d, IDC_UNARS_CREA);
       },
       ui::IDCANCEL, 2, 3, "Chiudi", false, "6:3", 0},
      {"details of the chosen unit", false,
       [](CUnars& d) {
         choose(d, 1);
         press(d, IDC_UNARS_DETTAGLI);
       },
       ui::IDOK, 2, 2, "Annulla", true, "", 0},
      {"details without a chosen unit", false, [](CUnars& d) { press(d, IDC_UNARS_DETTAGLI); }, -1,
       2, 2, "Chiudi", false, "", 0},
      {"create refused during graphic editing", true,
       [](CUnars& d) {
         type_item(d, "2 Oliveto consociato");
         press(d, IDC_UNARS_CREA);
       },
       -1, 2, 2, "Chiudi", false, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    doc.edit_lock_id = c.editing ? 77 : 0;
    int details = 0;
    size_t listed = 0;
    std::string cancel;
    bool changed = false;
    run({[&](CUnars& d) {
           EXPECT_EQ(d.m_maxUnar, 5) << "units 2 and 5";
           c.act(d);
           listed = size_t(d.m_listUnar.GetItemCount());
           cancel = cancel_text(d);
           changed = d.m_bModificato;
           return ui::IDCANCEL;
         },
         [&](CUnarDettaglio& d) {
           ++details;
           return c.detail_answer == ui::IDOK ? change_year(d) : c.detail_answer;
         }});
    EXPECT_EQ(details, c.detail_answer < 0 ? 0 : 1);
    EXPECT_EQ(listed, c.rows);
    map_layer* units = doc.map.find_layer("tolmunar");
    EXPECT_EQ(units->count(), c.units);
    EXPECT_EQ(cancel, c.cancel_text);
    EXPECT_EQ(changed, c.changed);
    if (!c.new_unit.empty()) {
      units->seek(int32_t(units->recordset()->last_id()));
      EXPECT_EQ(units->get_text("unar") + ":" + units->get_text("tipo_unar"), c.new_unit);
    }
    ASSERT_EQ(boxes.size(), c.boxes);
    if (c.editing) {
      EXPECT_EQ(boxes[0], "Informazione|Uscire dalla fase di editing grafico|" +
                              std::to_string(ui::MB_ICONINFORMATION));
    }
  }
  doc.edit_lock_id = 0;
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// Into the changed state: the first unit's details ended with OK.
void edit_first(CUnars& d) {
  choose(d, 0);
  press(d, IDC_UNARS_DETTAGLI);
}

// The head of inserisci_unar's parameters: list 1 {C, user, parcel} and the
// first item's S of list 2.
std::string save_head(const std::string& closing, const std::string& start) {
  return params().item().t(closing).t("demo").i(kParcel).end().item().t(start).b;
}

class UnarsWithoutStartDate : public UnarsTest {
  std::vector<std::string> left_out() const override {
    return {"get_data_inizio_unar", "load_aree_servizio"};
  }
};
class UnarsWithoutSave : public UnarsTest {
  std::vector<std::string> left_out() const override { return {"inserisci_unar"}; }
};

struct save_case {
  const char* what;
  std::string clock;                    // che_ore_sono
  std::function<void()> start_service;  // sets up get_data_inizio_unar
  std::vector<std::string> services;    // run by the save
  std::string start, closing;           // S and C sent
  size_t boxes;
};

// Saves after an edit and checks what went and the saved state.
void check_save(UnarsTest& t, const save_case& c) {
  SCOPED_TRACE(c.what);
  t.server_time(c.clock);
  if (c.start_service) c.start_service();
  t.g.requests();
  t.boxes.clear();
  std::string before, after;
  bool open = false, changed = true;
  t.run({[&](CUnars& d) {
           edit_first(d);
           before = cancel_text(d);
           press(d, ui::IDOK);
           open = d.IsModalRunning();
           after = cancel_text(d);
           changed = d.m_bModificato;
           return ui::IDCANCEL;
         },
         change_year});
  EXPECT_EQ(before, "Annulla");
  EXPECT_TRUE(open) << "Salva does not close the list";
  EXPECT_EQ(after, "Chiudi");
  EXPECT_FALSE(changed);
  std::vector<std::string> names;
  std::string sent;
  for (const testing::received& r : t.g.requests()) {
    names.push_back(r.service);
    if (r.service == "inserisci_unar") sent = testing::editing_phase::plain_params(r);
  }
  // The list's load comes first.
  ASSERT_GE(names.size(), 3u);
  names.erase(names.begin(), names.begin() + 3);
  EXPECT_EQ(names, c.services);
  const std::string head = save_head(c.closing, c.start);
  EXPECT_EQ(sent.substr(0, head.size()), head);
  EXPECT_EQ(t.boxes.size(), c.boxes);
}

TEST_F(UnarsTest, TheSaveTakesItsStartFromTheServerOrItsClock) {
  const std::vector<std::string> all = {"che_ore_sono", "get_data_inizio_unar", "inserisci_unar"};
  auto answer = [this](const std::string& sql) {
    return [this, sql] {
      ASSERT_EQ(g.command({"service", "tolmviewv2", "get_data_inizio_unar", "1", "--columns",
                           "data_inizio:3:255", "--sql", sql}),
                0);
    };
  };
  const save_case cases[] = {
      {"a start date given", "20260301101500", answer("SELECT '20260215080000'"), all,
       "20260215080000", "20260215075959", 0},
      {"a null start: the clock, one second back across a year's end", "20270101000000",
       answer("SELECT NULL"), all, "20270101000000", "20261231235959", 0},
      {"no record: the clock, across a day's end", "20260302000000", answer("SELECT 'x' WHERE 0"),
       all, "20260302000000", "20260301235959", 0},
      {"an error: shown, the clock, across a minute", "20260301101500",
       [this] { fail("get_data_inizio_unar", 77, "Data non disponibile"); }, all, "20260301101500",
       "20260301101459", 1},
  };
  for (const save_case& c : cases) check_save(*this, c);
}

TEST_F(UnarsWithoutStartDate, AServerWithoutTheStartDateGivesTheClock) {
  check_save(*this, {"not in the catalogue",
                     "20260301101500",
                     nullptr,
                     {"che_ore_sono", "inserisci_unar"},
                     "20260301101500",
                     "20260301101459",
                     0});
}

// Edits the first unit, saves, and keeps the state after the save.
script edit_then_save(std::string& after, bool& changed) {
  return {[&after, &changed](CUnars& d) {
            edit_first(d);
            press(d, ui::IDOK);
            after = cancel_text(d);
            changed = d.m_bModificato;
            return ui::IDCANCEL;
          },
          change_year};
}

// The detail dialog's OK pressed on the first unit (what `act` typed or
// chose first), then "Salva": what the server holds of the parcel's units
// afterwards. The session works in campaign 2025, the units are of 2026.
TEST_F(UnarsTest, WhatTheDetailDialogDidNotChangeReachesTheServerUnchanged) {
  doc.campaign_year = 2025;
  // Codes the decode table has no entry for, on the first unit.
  change(
      "UPDATE tolmunar SET tipo_impi = 7, forma_all = 'Q', cod_varieta = '977' WHERE "
      "id_particella = 1003 AND unar = 1");
  const std::string columns =
      "unar || '|' || coalesce(area, 'null') || '|' || coalesce(area_serv, 'null') || '|' || "
      "anno_impi || '|' || forma_all || '|' || cod_dest_prod || '|' || cod_varieta || '|' || "
      "tipo_impi || '|' || coalesce(cod_tipo_vign, 'null') || '|' || campagna || '|' || "
      "coalesce(cod_tipo_vari, 'null') || '|' || gruppo";
  const auto units = [&] {
    return query1("SELECT group_concat(u, ' ') FROM (SELECT " + columns +
                  " AS u FROM tolmunar WHERE id_particella = 1003 ORDER BY unar)");
  };
  const std::string before = units();
  // The cases run in turn on what the one before left.
  const auto first = [](const std::string& all) { return all.substr(0, all.find(' ')); };
  const std::string others = before.substr(before.find(' '));
  struct Case {
    const char* what;
    std::function<void(CUnarDettaglio&)> act;
    std::string first_unit;  // "" unchanged
  } cases[] = {
      {"nothing changed", [](CUnarDettaglio&) {}, ""},
      {"the planting year typed",
       [](CUnarDettaglio& d) { ui::user::type_into(*d.GetDlgItem(IDC_UNAR_ANNO), u"1999"); },
       "year"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> shown;
    bool stayed = true;
    run({[&](CUnars& d) {
           edit_first(d);
           press(d, ui::IDOK);
           return ui::IDCANCEL;
         },
         [&](CUnarDettaglio& d) {
           for (int32_t id : {IDC_UNAR_TIPO_IMPI, IDC_UNAR_FORMA, IDC_UNAR_VARIETA}) {
             std::string chosen;
             if (auto* combo = d.Item<ui::ComboBox>(id); combo && combo->GetCurSel() >= 0)
               chosen = to_narrow(combo->GetLBTextW(combo->GetCurSel()));
             if (auto* list = d.Item<ui::ListBox>(id); list && list->GetCurSel() >= 0)
               chosen = to_narrow(list->GetTextW(list->GetCurSel()));
             shown.push_back(chosen);
           }
           c.act(d);
           press(d, ui::IDOK);
           stayed = d.IsModalRunning();
           return stayed ? ui::IDCANCEL : ui::kNoAnswer;
         }});
    EXPECT_FALSE(stayed);
    EXPECT_EQ(shown, (std::vector<std::string>{"7", "Q", "977"})) << "the stored codes";
    const std::string after = units();
    EXPECT_EQ(after.substr(after.find(' ')), others) << "the units not opened";
    std::string wanted = first(before);
    if (!c.first_unit.empty()) {
      // unar|area|area_serv|anno_impi|...|campagna|cod_tipo_vari|gruppo
      std::vector<std::string> f;
      for (size_t at = 0, bar; at <= wanted.size(); at = bar + 1) {
        bar = wanted.find('|', at);
        if (bar == std::string::npos) bar = wanted.size();
        f.push_back(wanted.substr(at, bar - at));
      }
      f[3] = "1999";
      f[9] = "2025";
      f[10] = "9";
      wanted.clear();
      for (const std::string& v : f) wanted += (wanted.empty() ? "" : "|") + v;
    }
    EXPECT_EQ(first(after), wanted);
  }
}

TEST_F(UnarsTest, ASaveThatFailedKeepsTheChangedState) {
  fail("inserisci_unar", 55, "Salvataggio rifiutato");
  g.requests();
  std::string after;
  bool changed = false;
  run(edit_then_save(after, changed));
  std::vector<std::string> names = services_run();
  names.erase(names.begin(), names.begin() + 3);
  EXPECT_EQ(names,
            (std::vector<std::string>{"che_ore_sono", "get_data_inizio_unar", "inserisci_unar"}));
  EXPECT_EQ(after, "Annulla");
  EXPECT_TRUE(changed);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Salvataggio rifiutato"), std::string::npos) << boxes[0];
}

TEST_F(UnarsTest, DuringGraphicEditingTheSaveSendsNothingAndSaysNothing) {
  doc.edit_lock_id = 77;
  g.requests();
  run({[&](CUnars& d) {
    press(d, ui::IDOK);
    return ui::IDCANCEL;
  }});
  doc.edit_lock_id = 0;
  std::vector<std::string> names = services_run();
  names.erase(names.begin(), names.begin() + 3);
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(UnarsWithoutSave, ASaveThatCouldNotBeSentKeepsTheChangedState) {
  std::string after;
  bool changed = false;
  run(edit_then_save(after, changed));
  EXPECT_EQ(after, "Annulla");
  EXPECT_TRUE(changed);
}

TEST_F(UnarsTest, WithTheSoilFilterTheListHidesOtherUnitsAndTheSaveSendsEveryUnit) {
  change("UPDATE tolmunar SET gruppo = 1 WHERE id_particella = 1003 AND unar = 2");
  size_t listed = 0;
  bool filter_shown = false;
  int32_t max_unar = 0;
  run({[&](CUnars& d) {
        listed = size_t(d.m_listUnar.GetItemCount());
        filter_shown = d.GetDlgItem(IDC_UNARS_FILTRO)->IsWindowVisible();
        max_unar = d.m_maxUnar;
        press(d, ui::IDOK);
        return ui::IDCANCEL;
      }},
      kParcel, 1);
  EXPECT_EQ(listed, 1u);
  EXPECT_TRUE(filter_shown);
  EXPECT_EQ(max_unar, 3) << "hidden units still count";
  EXPECT_EQ(doc.map.find_layer("tolmunar")->count(), 3);
  EXPECT_EQ(query1("SELECT count(*) FROM tolmunar_storico WHERE id_particella = 1003"), "3")
      << "the set was saved";
  EXPECT_EQ(units_on_server(), "1,2,3") << "no unit was ended";
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// The requests of a command, "<soil>" standing for the soil entity's load.
struct command_case {
  const char* what;
  int32_t parcel;
  bool editing, unsaved, select;
  int32_t button;
  std::function<void()> before;                // the server's set-up
  std::function<int(CScegliPoliEst&)> picker;  // null: it must not open
  std::vector<std::string> services;           // after the list's load
  std::string command, params;                 // the command's request
  std::string boxes;                           // caption|text, ";" between
  bool kept;                                   // the chosen unit stays
};

class UnarsCommands : public UnarsTest {
 public:
  void SetUp() override {
    UnarsTest::SetUp();
    entitaSuolo& soil = make<entitaSuolo>();
    doc.soil_entity = &soil;
    load(soil);
    soil_services = services_run();
    ASSERT_FALSE(soil_services.empty());
  }
  void check(const command_case& c) {
    SCOPED_TRACE(c.what);
    if (c.before) c.before();
    boxes.clear();
    const std::string units_before = units_on_server(c.parcel);
    g.requests();
    doc.edit_lock_id = c.editing ? 77 : 0;
    int32_t chosen_unar = 0;
    size_t rows_before = 0, rows_after = 0;
    int32_t layer_after = 0;
    int picked = 0;
    script s;
    s.list = [&](CUnars& d) {
      if (c.unsaved) edit_first(d);
      map_layer* units = doc.map.find_layer("tolmunar");
      if (c.select) {
        choose(d, 1);
        units->seek(int32_t(d.m_listUnar.GetItemData(1)));
        chosen_unar = units->get_long("unar");
      }
      g.requests();
      rows_before = size_t(d.m_listUnar.GetItemCount());
      press(d, c.button);
      rows_after = size_t(d.m_listUnar.GetItemCount());
      layer_after = units->count();
      return ui::IDCANCEL;
    };
    s.detail = change_year;
    s.areas = [&](CScegliPoliEst& a) {
      ++picked;
      return c.picker ? c.picker(a) : ui::IDCANCEL;
    };
    EXPECT_FALSE(run(s, c.parcel));
    doc.edit_lock_id = 0;
    std::vector<std::string> names;
    std::string sent;
    for (const testing::received& r : g.requests()) {
      names.push_back(r.service);
      if (r.service == c.command) sent = r.params;
    }
    std::vector<std::string> expected;
    for (const std::string& e : c.services) {
      if (e != "<soil>") expected.push_back(e);
      else expected.insert(expected.end(), soil_services.begin(), soil_services.end());
    }
    EXPECT_EQ(names, expected);
    if (!c.command.empty()) {
      EXPECT_EQ(sent, c.params);
    }
    EXPECT_EQ(picked, c.picker ? 1 : 0);
    std::string shown;
    // Caption and the text's last line (a server error's own text).
    for (const std::string& b : boxes) {
      const std::string box = b.substr(0, b.rfind('|'));
      const size_t caption = box.find('|'), line = box.rfind('\n');
      shown += (shown.empty() ? "" : ";") + box.substr(0, caption + 1) +
               box.substr(line == std::string::npos ? caption + 1 : line + 1);
    }
    EXPECT_EQ(shown, c.boxes);
    const bool removed = !c.kept;
    EXPECT_EQ(rows_after, rows_before - (removed ? 1 : 0));
    EXPECT_EQ(layer_after, int32_t(rows_before) - (removed ? 1 : 0));
    const std::string units_after = units_on_server(c.parcel);
    if (c.kept) {
      EXPECT_EQ(units_after, units_before);
    } else {
      EXPECT_EQ(units_after.find(std::to_string(chosen_unar)), std::string::npos) << units_after;
    }
  }
  std::vector<std::string> soil_services;
};

const std::string kT = "20260301101500";
std::string uproot(int32_t parcel, int32_t unar, std::optional<int32_t> area) {
  params p;
  p.i(parcel).i(unar);
  if (area) p.i(*area);
  return p.t("demo").date(2026, 3, 1, 10, 15, 0).i(7001).b;
}
const char* const kEditing = "Informazione|Uscire dalla fase di editing grafico";
const char* const kUnsaved = "Attenzione|Non hai salvato";

TEST_F(UnarsCommands, DeleteUprootAndSplitRefusalsAndTheServersAnswer) {
  auto three_areas = [this] {
    ASSERT_EQ(g.command({"service", "tolmviewv2", "load_aree_servizio", "1", "--columns",
                         "prog_poligono:2,area_colt:5,se_row_id:2", "--sql",
                         "SELECT 1, 50.5, 501003 UNION ALL SELECT 2, 60, 501003 UNION ALL "
                         "SELECT 3, 70.25, 501003"}),
              0);
  };
  const command_case cases[] = {
      {"delete while editing",
       kParcel,
       true,
       false,
       true,
       IDC_UNARS_CANCELLA,
       nullptr,
       nullptr,
       {},
       "",
       "",
       kEditing,
       true},
      {"uproot while editing",
       kParcel,
       true,
       false,
       true,
       IDC_UNARS_ESTIRPA,
       nullptr,
       nullptr,
       {},
       "",
       "",
       kEditing,
       true},
      {"split while editing",
       kParcel,
       true,
       false,
       true,
       IDC_UNARS_SCOMPONI,
       nullptr,
       nullptr,
       {},
       "",
       "",
       kEditing,
       true},
      {"delete without a chosen unit",
       kParcel,
       false,
       false,
       false,
       IDC_UNARS_CANCELLA,
       nullptr,
       nullptr,
       {},
       "",
       "",
       "",
       true},
      {"uproot without a chosen unit",
       kParcel,
       false,
       false,
       false,
       IDC_UNARS_ESTIRPA,
       nullptr,
       nullptr,
       {},
       "",
       "",
       "",
       true},
      {"split without a chosen unit",
       kParcel,
       false,
       false,
       false,
       IDC_UNARS_SCOMPONI,
       nullptr,
       nullptr,
       {},
       "",
       "",
       "",
       true},
      {"uproot with unsaved changes",
       kParcel,
       false,
       true,
       true,
       IDC_UNARS_ESTIRPA,
       nullptr,
       nullptr,
       {},
       "",
       "",
       kUnsaved,
       true},
      {"split with unsaved changes",
       kParcel,
       false,
       true,
       true,
       IDC_UNARS_SCOMPONI,
       nullptr,
       nullptr,
       {},
       "",
       "",
       kUnsaved,
       true},
      {"delete refused by the server",
       kParcel,
       false,
       false,
       true,
       IDC_UNARS_CANCELLA,
       [this] { fail("cancella_unar", 66, "Cancellazione rifiutata"); },
       nullptr,
       {"che_ore_sono", "cancella_unar"},
       "cancella_unar",
       params().t(kT).t("demo").i(kParcel).i(2).b,
       "Tolmview V2|Error text: Cancellazione rifiutata",
       true},
      {"delete with unsaved changes",
       kParcel,
       false,
       true,
       true,
       IDC_UNARS_CANCELLA,
       [this] { fail("cancella_unar", 0); },
       nullptr,
       {"che_ore_sono", "cancella_unar"},
       "cancella_unar",
       params().t(kT).t("demo").i(kParcel).i(2).b,
       "",
       false},
      {"uproot refused by the server: the soil is not reloaded",
       kParcel,
       false,
       false,
       true,
       IDC_UNARS_ESTIRPA,
       [this] { fail("estirpa_unita_area", 67, "Estirpazione rifiutata"); },
       nullptr,
       {"load_aree_servizio", "che_ore_sono", "estirpa_unita_area"},
       "estirpa_unita_area",
       uproot(kParcel, 3, 2),
       "Tolmview V2|Error text: Estirpazione rifiutata",
       true},
      {"uproot on the parcel's one service area",
       kParcel,
       false,
       false,
       true,
       IDC_UNARS_ESTIRPA,
       [this] { fail("estirpa_unita_area", 0); },
       nullptr,
       {"load_aree_servizio", "che_ore_sono", "estirpa_unita_area", "<soil>"},
       "estirpa_unita_area",
       uproot(kParcel, 3, 2),
       "",
       false},
      {"uproot on a parcel without service areas",
       1001,
       false,
       false,
       true,
       IDC_UNARS_ESTIRPA,
       nullptr,
       nullptr,
       {"load_aree_servizio", "che_ore_sono", "estirpa_unita_area", "<soil>"},
       "estirpa_unita_area",
       uproot(1001, 2, 0),
       "",
       false},
      {"three areas: the soil reloaded, the one chosen",
       1001,
       false,
       false,
       true,
       IDC_UNARS_ESTIRPA,
       [&] {
         three_areas();
         change("INSERT INTO unar_aree_servizio VALUES(1001, 1, 50.5)");
       },
       [](CScegliPoliEst& a) {
         platform::ui::user::click_item(a.list, 0);
         return ui::IDOK;
       },
       {"load_aree_servizio", "<soil>", "che_ore_sono", "estirpa_unita_area", "<soil>"},
       "estirpa_unita_area",
       uproot(1001, 3, 1),
       "",
       false},
      {"three areas, the choice cancelled: no area",
       1001,
       false,
       false,
       true,
       IDC_UNARS_ESTIRPA,
       nullptr,
       [](CScegliPoliEst&) { return ui::IDCANCEL; },
       {"load_aree_servizio", "<soil>", "che_ore_sono", "estirpa_unita_area", "<soil>"},
       "estirpa_unita_area",
       uproot(1001, 4, 0),
       "",
       false},
  };
  for (const command_case& c : cases) check(c);
}

class UnarsCommandsWithoutAreas : public UnarsCommands {
  std::vector<std::string> left_out() const override {
    return {"get_data_inizio_unar", "load_aree_servizio", "cancella_unar"};
  }
};

TEST_F(UnarsCommandsWithoutAreas, TheUprootGoesWithoutAnAreaAndAnUnsentDeleteKeepsTheUnit) {
  const command_case cases[] = {
      {"no service areas on this server: five values",
       kParcel,
       false,
       false,
       true,
       IDC_UNARS_ESTIRPA,
       nullptr,
       nullptr,
       {"che_ore_sono", "estirpa_unita", "<soil>"},
       "estirpa_unita",
       uproot(kParcel, 2, std::nullopt),
       "",
       false},
      {"a delete that cannot be sent",
       kParcel,
       false,
       false,
       true,
       IDC_UNARS_CANCELLA,
       nullptr,
       nullptr,
       {"che_ore_sono"},
       "",
       "",
       "",
       true},
  };
  for (const command_case& c : cases) check(c);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

TEST_F(UnarsTest, TheSplitIsPreparedForDrawingOnTheMap) {
  // Unit 2 of the parcel is a vineyard on soil polygon 2; the parcel has a
  // shift on orthophoto 1.
  change("INSERT INTO suolo_unar_vigneti VALUES(1003, 2, 2, 250)");
  change("INSERT INTO shift_particelle VALUES(1003, 1, 2.5, -1.25, 'rilievo')");
  const std::string split_layer = "svc:gis:suolo_da_scomporre";
  const std::string shift_layer = "svc:gis:get_shift_particella";
  struct Case {
    const char* what;
    int row;           // the unit chosen
    bool gone;         // its record taken out of the layer before the split
    int32_t ortofoto;  // the orthophoto shown
    int answer;        // to the shift question
    bool ended_ok;
    std::vector<std::string> services;
    std::string boxes;  // captions and texts
    std::string shift;  // deltax/deltay of "0ortofoto" after
  } cases[] = {
      {"a unit without a soil polygon to split",
       0,
       false,
       1,
       ui::IDYES,
       false,
       {"suolo_da_scomporre"},
       "Attenzione|Nessun poligono suolo da scomporre, verificare che l'unit\xE0 selezionata sia "
       "collegata ad un poligono suolo 410",
       "0/0"},
      {"the shift applied",
       1,
       false,
       1,
       ui::IDYES,
       true,
       {"suolo_da_scomporre", "get_shift_particella"},
       "Informazione|La particella corrente ha delta foto impostato, vuoi applicarlo?",
       "2.5/-1.25"},
      {"the shift refused",
       1,
       false,
       1,
       ui::IDNO,
       true,
       {"suolo_da_scomporre", "get_shift_particella"},
       "Informazione|La particella corrente ha delta foto impostato, vuoi applicarlo?",
       "0/0"},
      {"no shift on the orthophoto shown: no question",
       1,
       false,
       2,
       ui::IDYES,
       true,
       {"suolo_da_scomporre", "get_shift_particella"},
       "",
       "0/0"},
      {"a unit no longer in the layer ends the command",
       1,
       true,
       1,
       ui::IDYES,
       false,
       {},
       "",
       "0/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.map.set_env("0ortofoto", "deltax:0;deltay:0");
    doc.CancelDrawing();
    doc.pending_action = 0;
    theApp().ortho_id = c.ortofoto;
    boxes.clear();
    g.requests();
    int32_t unar = 0, split_unar = 0;
    script s;
    s.answer = c.answer;
    s.list = [&](CUnars& d) {
      choose(d, c.row);
      map_layer* units = doc.map.find_layer("tolmunar");
      const auto record = int32_t(d.m_listUnar.GetItemData(c.row));
      units->seek(record);
      unar = units->get_long("unar");
      if (c.gone) units->remove_ids(record);
      g.requests();
      press(d, IDC_UNARS_SCOMPONI);
      split_unar = d.m_unarScomposizione;
      return d.IsModalRunning() ? ui::IDCANCEL : ui::IDOK;
    };
    EXPECT_EQ(run(s), c.ended_ok);
    std::vector<std::string> names;
    for (const testing::received& r : g.requests()) {
      names.push_back(r.service);
      if (r.service == "suolo_da_scomporre") {
        EXPECT_EQ(r.params, params().i(kParcel).i(unar).b);
      }
      if (r.service == "get_shift_particella") {
        EXPECT_EQ(r.params, params().i(kParcel).i(c.ortofoto).b);
      }
    }
    EXPECT_EQ(names, c.services);
    std::string shown;
    for (const std::string& b : boxes) shown += b.substr(0, b.rfind('|'));
    EXPECT_EQ(shown, c.boxes);
    EXPECT_EQ(doc.map.get_env("0ortofoto", "deltax") + "/" + doc.map.get_env("0ortofoto", "deltay"),
              c.shift);
    EXPECT_EQ(split_unar, c.gone ? 0 : unar);
    map_layer* polygons = doc.map.find_layer(split_layer);
    if (c.ended_ok) {
      EXPECT_EQ(doc.pending_action, CTolmviewV2Doc::kPendingVineyardSplit);
      EXPECT_EQ(doc.link.mode(), 7);
      ASSERT_NE(doc.map.current_layer, nullptr);
      EXPECT_EQ(doc.map.current_layer->name, "ll_misura");
      ASSERT_NE(polygons, nullptr);
      EXPECT_EQ(polygons->count(), 1);
      ASSERT_NE(polygons->style, nullptr);
      EXPECT_EQ(polygons->style->name, "ll_verde_leggero");
      map_layer* shift = doc.map.find_layer(shift_layer);
      ASSERT_NE(shift, nullptr);
      EXPECT_EQ(shift->count(), 0) << "the shift's reply is emptied";
    } else {
      EXPECT_EQ(doc.pending_action, 0);
      EXPECT_NE(doc.link.mode(), 7);
    }
  }
  theApp().ortho_id = 0;
}

}  // namespace
}  // namespace velmo
