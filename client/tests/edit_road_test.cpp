// The editing road of the map view in the main window against `gisserver
// demo`: the start with its refusals, the start's message, the save with
// its questions and the server's outcome, the cancel, and the list of
// parcels with tree units. Island 1005 of sheet 1 holds parcel 1025 (work
// list 13, no field survey required); the other parcels of the sheet are
// excluded at the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "client/dialogs/part_unar.h"
#include "client/editing/edit_tools.h"
#include "client/setup/layer_setup.h"
#include "client/tests/edit_road_fixture.h"
#include "client/views/view_commands.h"
#include "core/hashes.h"
#include "mapctl/tests/golden_image.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class EditRoad : public testing::edit_road_test {
 protected:
  CEditTools* tools() { return dynamic_cast<CEditTools*>(doc->edit_tools.get()); }
  int32_t count(const char* layer) { return doc->map.find_layer(layer)->count(); }
  bool ran(const std::vector<std::string>& log, const std::string& service) {
    return std::find(log.begin(), log.end(), service) != log.end();
  }
  // The first soil record of the parcel gets the code.
  void recode_soil(int32_t parcel, const char* code) {
    map_layer* soil = doc->map.find_layer("tolmsuolo");
    for (soil->first(); !soil->eof(); soil->next())
      if (soil->get_long("id_particella") == parcel) {
        soil->set_text("cod_varieta", code);
        return;
      }
    ADD_FAILURE() << "no soil of " << parcel;
  }
  void start_on_1005() {
    choose_islands({1005});
    ASSERT_TRUE(click_main(ID_EDIT_START));
    ASSERT_NE(doc->edit_lock_id, 0);
    ASSERT_NE(tools(), nullptr);
    boxes.clear();
    g.requests();
  }
};

TEST_F(EditRoad, StartSaveAndTheServerHoldsTheNewSoil) {
  const std::string units =
      server_value("SELECT count(*) FROM tolmunar WHERE id_particella = 1025");
  choose_islands({1005});
  doc->map.current_layer = doc->map.find_layer("tolmpart");
  ASSERT_TRUE(click_main(ID_EDIT_START));
  EXPECT_TRUE(boxes.empty());
  ASSERT_NE(doc->edit_lock_id, 0);
  EXPECT_EQ(server_value("SELECT count(*) FROM edit_locks WHERE rilasciato IS NULL"), "1");
  EXPECT_EQ(doc->layer_before_edit, "tolmpart");
  ASSERT_NE(tools(), nullptr);
  EXPECT_TRUE(tools()->IsWindowVisible());
  EXPECT_EQ(tools()->GetWindowRect().left, 10);
  EXPECT_EQ(tools()->GetWindowRect().top, 140);
  EXPECT_EQ(tools()->m_nTab, 1) << "the Suolo tab";
  ASSERT_NE(doc->edit_utility, nullptr);
  EXPECT_EQ(doc->edit_utility->GetWindowRect().left, 10);
  EXPECT_EQ(doc->edit_utility->GetWindowRect().top, 80);
  EXPECT_EQ(doc->map.get_option("right_pick_clear"), "on");
  EXPECT_EQ(count("ilo_azienda"), 1) << "only the chosen island stays";
  EXPECT_EQ(count("ilo_azienda_picked"), 0);
  EXPECT_EQ(count("tolmpart"), 1);
  const int32_t excluded = count("tolmpart_ext");
  EXPECT_GT(excluded, 0);
  EXPECT_EQ(count("tolmpart_save"), 1);
  EXPECT_EQ(doc->link.message(3),
            u"Le part. non presenti in elenco lav.\nsono escluse dall'editing");
  EXPECT_EQ(doc->soil_fingerprint, take_soil_fingerprint(doc->map));
  ASSERT_TRUE(doc->edit_centre.has_value());

  recode_soil(1025, "101");
  g.requests();
  ASSERT_TRUE(click_main(ID_EDIT_SAVE));
  for (const auto& b : boxes) ADD_FAILURE() << b.caption << ": " << b.text;
  const std::vector<std::string> log = services_run();
  EXPECT_TRUE(ran(log, "save_editing_parcels"));
  EXPECT_TRUE(ran(log, "part_con_unar"));
  EXPECT_EQ(doc->edit_lock_id, 0);
  EXPECT_EQ(doc->edit_tools, nullptr);
  EXPECT_EQ(doc->edit_utility, nullptr);
  EXPECT_EQ(doc->code_picker, nullptr);
  EXPECT_TRUE(doc->parcels_to_save.empty());
  EXPECT_EQ(count("tolmpart"), 1 + excluded) << "the excluded parcels are back";
  EXPECT_EQ(count("tolmpart_ext"), 0);
  EXPECT_EQ(server_value("SELECT group_concat(cod_varieta) FROM suolo WHERE id_particella = 1025"),
            "101");
  EXPECT_EQ(server_value("SELECT count(*) FROM edit_locks WHERE rilasciato IS NULL"), "0");
  const bool listed = std::count(dialogs.begin(), dialogs.end(), IDD_PART_UNAR) == 1;
  EXPECT_EQ(listed, units != "0") << "dialog 230 only when the server names a parcel";
}

TEST_F(EditRoad, StartThenCancelReloadsOnlyTheModifiedLayers) {
  start_on_1005();
  // What the start did to the layers is taken as loaded; then one soil edit.
  for (const char* layer : {"tolmpart", "tolmsuolo", "tolmpiante"})
    doc->map.find_layer(layer)->recordset()->set_modified(false);
  recode_soil(1025, "101");
  ASSERT_TRUE(click_main(ID_EDIT_CANCEL));
  const std::vector<std::string> log = services_run();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "cancella_editing_parcels");
  EXPECT_TRUE(ran(log, "load_tolmpart")) << "the excluded parcels came back first";
  EXPECT_TRUE(ran(log, "load_tolmsuolo"));
  EXPECT_FALSE(ran(log, "load_tolmpiante")) << "the plants were not changed";
  EXPECT_EQ(doc->edit_lock_id, 0);
  EXPECT_EQ(doc->edit_tools, nullptr);
  EXPECT_EQ(count("tolmpart_ext"), 0);
  // With no phase open the commands do nothing.
  ASSERT_TRUE(click_main(ID_EDIT_CANCEL));
  ASSERT_TRUE(click_main(ID_EDIT_SAVE));
  EXPECT_TRUE(services_run().empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EditRoad, TheStartMessageLeavesAfterSixSecondsAndGoesWithTheView) {
  start_on_1005();
  ASSERT_FALSE(doc->link.message(3).empty());
  ASSERT_EQ(clock.PendingTimers(), 1u);
  clock.Advance(5999);
  EXPECT_FALSE(doc->link.message(3).empty()) << "not before six seconds";
  clock.Advance(1);
  EXPECT_TRUE(doc->link.message(3).empty());
  EXPECT_EQ(clock.PendingTimers(), 0u) << "a single shot";

  // A start with the excluded parcels already out excludes none: no message.
  ASSERT_TRUE(click_main(ID_EDIT_START));
  EXPECT_EQ(clock.PendingTimers(), 0u);
  EXPECT_TRUE(doc->link.message(3).empty());
  ASSERT_TRUE(click_main(ID_EDIT_CANCEL));
  choose_islands({1005});
  ASSERT_TRUE(click_main(ID_EDIT_START));
  ASSERT_EQ(clock.PendingTimers(), 1u);
  app.ExitInstance();  // the view goes within the six seconds
  EXPECT_EQ(clock.PendingTimers(), 0u);
  clock.Advance(6000);
}

// The tool window as the start opens it over island 1005, then on each tab.
TEST_F(EditRoad, TheToolWindowOnEachTab) {
  start_on_1005();
  struct Case {
    int tab;
    const char* png;
  } cases[] = {
      {1, "edit_tools_suolo.png"},
      {0, "edit_tools_particelle.png"},
      {2, "edit_tools_overlay.png"},
      {3, "edit_tools_piante.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.png);
    if (tools()->m_nTab != c.tab) platform::ui::user::choose(tools()->tabs(), c.tab);
    ui::pump_until_idle();
    ASSERT_EQ(tools()->m_nTab, c.tab);
    const auto shot = ui::grab_window(*tools());
    ASSERT_NE(shot, nullptr);
    testing::expect_golden(*shot, c.png);
  }
}

TEST_F(EditRoad, StartRefusals) {
  // Island 1005 holds parcel 1025 (no field survey required); island 1011
  // a parcel of list 13 with moti_rich 2 (a field survey required).
  struct Case {
    const char* what;
    int32_t island;
    int32_t orthophoto;
    const char* check_date;
    bool parcel_also_outside;  // started once, then a copy of 1025 in tolmpart_ext
    const char* caption;
    const char* text;  // start of the only box
    bool phase_open;
  } cases[] = {
      {"no orthophoto of the first slot", 1005, -1, "", false, "Editing error",
       "Per entrare in editing \xE8 necessario", false},
      {"a parcel both in and out of the edit", 1005, 0, "", true, "TolmviewV2",
       "Impossibile attivare la fase di editing", false},
      {"a field check needed but not set", 1011, 0, "", false, "TolmviewV2",
       "Le particelle selezionate richiedono", false},
      {"a field check set and needed: no box", 1011, 0, "20260301", false, "", "", true},
      {"a field check not needed only warns", 1005, 0, "20260301", false, "TolmviewV2",
       "Le particelle selezionate NON richiedono", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    doc->reference_orthophoto_id = c.orthophoto;
    doc->field_check_date = c.check_date;
    choose_islands({c.island});
    if (c.parcel_also_outside) {
      // The layers stay loaded for the phase, so a second start takes the
      // set-aside parcels as they are: one of them now also the kept 1025.
      ASSERT_TRUE(click_main(ID_EDIT_START));
      ASSERT_NE(doc->edit_lock_id, 0);
      boxes.clear();
      map_layer* outside = doc->map.find_layer("tolmpart_ext");
      polygon p;
      p.add_contour(
          vertex_list{
              {{2479000, 4639600}, {2479010, 4639600}, {2479010, 4639610}, {2479000, 4639610}}},
          0);
      outside->seek(outside->recordset()->add_geometry(p, 0));
      outside->set_long("id_particella", 1025);
    }
    g.requests();
    ASSERT_TRUE(click_main(ID_EDIT_START));
    ASSERT_EQ(boxes.size(), *c.caption ? 1u : 0u);
    if (*c.caption) {
      EXPECT_EQ(boxes[0].caption, c.caption);
      EXPECT_EQ(boxes[0].text.rfind(c.text, 0), 0u) << boxes[0].text;
    }
    EXPECT_EQ(doc->edit_lock_id != 0, c.phase_open);
    EXPECT_EQ(doc->edit_tools != nullptr, c.phase_open);
    if (!c.phase_open) {
      EXPECT_EQ(server_value("SELECT count(*) FROM edit_locks WHERE rilasciato IS NULL"), "0")
          << "a refused start holds no lock";
    }
    if (c.phase_open) {
      ASSERT_TRUE(click_main(ID_EDIT_CANCEL));
    }
    doc->map.find_layer("tolmpart_ext")->clear();
    entitaFoglio sheet;  // the islands back
    sheet.SetKeys(u"VALDOLIVA F. 1", u"1", 1, 1);
    doc->current_sheet_id = 0;
    doc->NewEntita(&sheet);
  }
}

TEST_F(EditRoad, SaveRefusalsAndQuestionsKeepThePhaseAndSendNothing) {
  start_on_1005();
  map_layer* islands = doc->map.find_layer("ilo_azienda");
  islands->first();
  const std::string condiz =
      "Ci sono isole che richiedono condizionalit\xE0, hai fatto i dovuti controlli?";
  const std::string nomodi = "Non \xE8 stata effettuata alcuna modifica sul suolo.";
  struct Case {
    const char* what;
    const char* code;                // of the parcel's first soil record ("" unchanged)
    const char* controllo;           // of the island
    int no_at;                       // the question answered No (0 none)
    std::vector<std::string> texts;  // start of each box, in order
  } cases[] = {
      {"a soil record without crop code", "0", "", 0, {"Colturale non valido"}},
      {"islands need checks: No", "", "C", 1, {condiz}},
      {"checks done, soil unchanged: No", "", "A+C", 2, {condiz, nomodi}},
      {"soil unchanged: No", "", "A", 1, {nomodi}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    int asked = 0;
    answer = [&](const testing::road_box& b) {
      if (b.buttons != ui::MB_YESNO) return ui::IDOK;
      return ++asked == c.no_at ? ui::IDNO : ui::IDYES;
    };
    islands->first();
    islands->set_text("controllo", c.controllo);
    if (*c.code) recode_soil(1025, c.code);
    ASSERT_TRUE(click_main(ID_EDIT_SAVE));
    ASSERT_EQ(boxes.size(), c.texts.size());
    for (size_t k = 0; k < boxes.size(); ++k) {
      EXPECT_EQ(boxes[k].text.rfind(c.texts[k], 0), 0u) << boxes[k].text;
      EXPECT_EQ(boxes[k].caption, boxes[k].buttons == ui::MB_YESNO ? "Informazione" : "Save error");
    }
    EXPECT_FALSE(ran(services_run(), "save_editing_parcels"));
    EXPECT_NE(doc->edit_lock_id, 0);
    EXPECT_NE(doc->edit_tools, nullptr);
    if (c.no_at == 1 && c.texts[0] == condiz) {
      EXPECT_TRUE(doc->parcels_to_save.empty()) << "refused before the parcels were collected";
    }
    if (*c.code) recode_soil(1025, "101");
    if (*c.code) doc->soil_fingerprint = take_soil_fingerprint(doc->map);
  }
}

TEST_F(EditRoad, AServerLostMidSaveKeepsThePhaseAndTheEditsAndTheSaveSucceedsLater) {
  start_on_1005();
  recode_soil(1025, "101");
  const uint32_t taken = take_soil_fingerprint(doc->map);
  const int32_t lock = doc->edit_lock_id;
  doc->map.reply_wait_limit_ms = 3000;
  g.hold("save_editing_parcels", "commit");
  std::atomic<bool> held = false;
  std::thread killer([&] {
    for (int i = 0; i < 2000 && !held; ++i) {
      held = g.held() == 1;
      if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    g.kill();
  });
  ASSERT_TRUE(click_main(ID_EDIT_SAVE));
  killer.join();
  ASSERT_TRUE(held);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().caption, "Save error");
  EXPECT_EQ(boxes.back().text, "Server error");
  EXPECT_EQ(doc->edit_lock_id, lock);
  ASSERT_NE(tools(), nullptr);
  EXPECT_NE(doc->edit_utility, nullptr);
  EXPECT_EQ(take_soil_fingerprint(doc->map), taken) << "the edits stay";

  const int32_t old = doc->main_session;
  ASSERT_TRUE(g.start());
  server_session* s = testing::log_in_demo(g, doc->map, ";TAG=gis");
  ASSERT_NE(s, nullptr);
  s->name = "gis";
  doc->map.remove_server(old);
  doc->main_session = s->server_id;
  boxes.clear();
  ASSERT_TRUE(click_main(ID_EDIT_SAVE));
  for (const auto& b : boxes) ADD_FAILURE() << b.caption << ": " << b.text;
  EXPECT_EQ(doc->edit_lock_id, 0);
  EXPECT_EQ(doc->edit_tools, nullptr);
  EXPECT_EQ(server_value("SELECT group_concat(cod_varieta) FROM suolo WHERE id_particella = 1025"),
            "101");
}

// The fingerprint text as its description gives it: per record, code then
// the whole part of the area as a stream writes a double.
TEST(SoilFingerprint, CodesInOrderAndWholeAreasInTheStreamsDefaultForm) {
  map_control map;
  SetupLayers(map);
  map_layer* soil = map.find_layer("tolmsuolo");
  struct rec {
    const char* code;
    double width, height;  // metres, at the national grid's magnitudes
  };
  auto fingerprint = [&](std::vector<rec> records) {
    soil->clear();
    double x = 2479000;
    for (const rec& r : records) {
      polygon p;
      p.add_contour(vertex_list{{{x, 4639600},
                                 {x + r.width, 4639600},
                                 {x + r.width, 4639600 + r.height},
                                 {x, 4639600 + r.height}}},
                    0);
      soil->seek(soil->recordset()->add_geometry(p, 0));
      soil->set_text("cod_varieta", r.code);
      x += r.width + 10;
    }
    return take_soil_fingerprint(map);
  };
  struct Case {
    const char* what;
    std::vector<rec> records;
    const char* text;
  } cases[] = {
      {"empty layer", {}, ""},
      {"areas cut to their whole part", {{"101", 50, 100.004}, {"417", 20, 20}}, "1015000417400"},
      {"six digits then the exponent form",
       {{"101", 1000, 1000}, {"9", 1234, 1000.5}},
       "1011e+069"
       "1.23462e+06"},
      {"999,999 still whole", {{"7", 999.999, 1000}}, "7999999"},
  };
  for (const Case& c : cases) EXPECT_EQ(fingerprint(c.records), elf_hash_string(c.text)) << c.what;
  // What the save compares: same codes, order and whole areas give the same
  // fingerprint, the same records in another order another one.
  const uint32_t taken = fingerprint({{"101", 50, 100}, {"417", 20, 20}});
  EXPECT_EQ(fingerprint({{"101", 50, 100.009}, {"417", 20.01, 20}}), taken);
  EXPECT_NE(fingerprint({{"417", 20, 20}, {"101", 50, 100}}), taken);
  EXPECT_NE(fingerprint({{"101", 50, 100}, {"418", 20, 20}}), taken);
}

TEST(PartConUnarLabel, SubOnlyWhenItSaysSomething) {
  struct Case {
    const char* sub;
    const char* label;
  } cases[] = {
      {"", "VALDOLIVA - Foglio: 1 - Particella: 25"},
      {" ", "VALDOLIVA - Foglio: 1 - Particella: 25"},
      {"2", "VALDOLIVA - Foglio: 1 - Particella: 25/2"},
      {"  ", "VALDOLIVA - Foglio: 1 - Particella: 25/  "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(part_con_unar_label("VALDOLIVA", "1", "25", c.sub), c.label) << "[" << c.sub << "]";
}

class EditRoadUnar : public testing::edit_road_test {
 protected:
  // The service answers two rows for parcel 1025 and one for 1030, and
  // records the ids it was asked for.
  std::vector<std::vector<std::string>> server_changes() override {
    return {{"service", "tolmviewv2", "part_con_unar", "13", "--columns",
             "id_particella:2,nome_comune:3:255,foglio:3:255,particella:3:255,sub:3:255", "--sql",
             "SELECT 1030, 'B', '2', '30', ' ' UNION ALL SELECT 1025, 'A', '1', '25', '' UNION "
             "ALL SELECT 1025, 'Z', '9', '99', '9'"}};
  }
};

TEST_F(EditRoadUnar, OneLinePerParcelTheFirstLabelKeptAndIdsAscending) {
  std::map<int32_t, std::string> shown;
  on_dialog = [&](ui::Dialog& d) {
    if (auto* list = dynamic_cast<CPartUnarDlg*>(&d)) shown = list->parcels();
    return ui::IDOK;
  };
  doc->parcels_to_save = {1030, 1025};
  view->CheckParticelleConUnar();
  const auto sent = g.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, 13);
  // Items 1025 then 1030 (item mark, marked integer), then the end mark.
  EXPECT_EQ(sent[0].params, std::string("\x01\x01\x01\x01\x04\x00\x00", 7) +
                                std::string("\x01\x01\x01\x06\x04\x00\x00\x01\x00", 9));
  EXPECT_EQ(shown, (std::map<int32_t, std::string>{{1025, "A - Foglio: 1 - Particella: 25"},
                                                   {1030, "B - Foglio: 2 - Particella: 30"}}));
  // Nothing to ask about: no request, no dialog.
  dialogs.clear();
  doc->parcels_to_save.clear();
  view->CheckParticelleConUnar();
  EXPECT_TRUE(g.requests().empty());
  EXPECT_TRUE(dialogs.empty());
}

}  // namespace
}  // namespace velmo
