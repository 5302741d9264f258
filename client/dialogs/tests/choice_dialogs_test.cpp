// The choice dialogs against the demo server, answered by the modal hook.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/dialogs/scegli_data.h"
#include "client/dialogs/scegli_lavoro.h"
#include "client/tests/demo_login.h"
#include "core/settings_store.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "server/server_session.h"
#include "testsupport/bytes.h"
#include "testsupport/gisserver.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class ChoiceDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g = new testing::gisserver_process;
    testing::make_demo_database(*g);
    ASSERT_TRUE(g->start());
  }
  static void TearDownTestSuite() {
    delete g;
    g = nullptr;
  }
  void SetUp() override {
    server_session* s = testing::log_in_demo(*g, map);
    ASSERT_NE(s, nullptr);
    server_id = s->server_id;
    for (auto [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"caption_lavoro", "Lavori associati all'utente corrente"},
             {"caption_anno", "Anni di lavorazione associati all'utente corrente"},
             {"caption_elenco", "Elenchi di lavorazione associati all'utente corrente"},
             {"caption_tecnico", "Elenco tecnici elenco di lavorazione corrente"},
             {"caption_data_campo", "Data di controllo in campo"}})
      catalogue.set(key, text, "scegli_dlg");
  }
  void TearDown() override { ui::clear_modal_hooks(); }

  // Answers the next dialog: keeps caption and rows, then picks `row` (-1:
  // none) and presses `button`.
  void answer(int row, int button = ui::IDOK) {
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.beep = [this](uint32_t) { ++beeps; };
    h.message_box = [](const ui::MessageBoxCall& c) {
      ADD_FAILURE() << "box: " << platform::utf16_to_utf8(c.text);
      return ui::IDOK;
    };
    h.dialog = [this, row, button](ui::Dialog& d) {
      caption = d.GetWindowTextW();
      rows.clear();
      if (auto* c = dynamic_cast<CScegliLavoro*>(&d)) {
        for (int r = 0; r < c->list.GetItemCount(); ++r)
          rows.push_back(c->list.GetItemTextW(r, 0) + u"|" + c->list.GetItemTextW(r, 1));
        if (row >= 0) c->list.SelectItem(row);
      }
      return button;
    };
    ui::set_modal_hooks(h);
  }

  static testing::gisserver_process* g;
  map_control map;
  int32_t server_id = 0;
  settings_store catalogue;
  std::u16string caption;
  std::vector<std::u16string> rows;
  int beeps = 0;
};
testing::gisserver_process* ChoiceDialogs::g = nullptr;

TEST_F(ChoiceDialogs, EachModeSendsItsParametersAndGivesItsChoice) {
  const std::string kMarker(1, '\x01');  // a value follows
  struct Case {
    int32_t mode;
    int32_t preset;       // year, or the work list in mode 3
    const char* service;  // the one request, kind 1
    std::string params;
    std::u16string caption;
    std::vector<std::u16string> rows;
    int pick;
  } cases[] = {
      {CScegliLavoro::kYears,
       0,
       "anno_lavori", kMarker + testing::counted("demo") + std::string(1, '\0'),
       u"Anni di lavorazione associati all'utente corrente",
       {u"2025|Annualita 2025", u"2026|Annualita 2026"},
       1},
      {CScegliLavoro::kWorkLists,
       2026,
       "elenco_lavorazione", kMarker + testing::counted("demo") + kMarker + testing::le32(2026),
       u"Elenchi di lavorazione associati all'utente corrente",
       {u"VL|Controlli 2026 - demo"},
       0},
      {CScegliLavoro::kJobs,
       2026,
       "elenco_lavori", kMarker + testing::counted("demo") + kMarker + testing::le32(2026),
       u"Lavori associati all'utente corrente",
       {u"2026|Aggiornamento oliveti 2026"},
       0},
      {CScegliLavoro::kTechnicians,
       13,
       "elenco_tecnici", kMarker + testing::le32(13),
       u"Elenco tecnici elenco di lavorazione corrente",
       {u"T001|Rossi Mario", u"T002|Verdi Anna"},
       1},
  };
  for (const Case& c : cases) {
    g->requests();  // the log starts empty
    CScegliLavoro dlg(&map, server_id, "demo", c.mode, catalogue);
    if (c.mode == CScegliLavoro::kTechnicians) dlg.work_list_id = c.preset;
    else dlg.year = c.preset;
    answer(c.pick);
    ASSERT_EQ(dlg.DoModal(), ui::IDOK) << c.mode;
    const auto sent = g->requests();
    ASSERT_EQ(sent.size(), 1u) << c.mode;
    EXPECT_EQ(sent[0].service, c.service) << c.mode;
    EXPECT_EQ(sent[0].kind, 1) << c.mode;
    EXPECT_EQ(sent[0].params, c.params) << c.mode;
    EXPECT_EQ(caption, c.caption) << c.mode;
    EXPECT_EQ(rows, c.rows) << c.mode;
    EXPECT_EQ(map.find_layer("tmp_ricerca"), nullptr) << c.mode;
    EXPECT_EQ(map.find_recordset("tmp_ricerca"), nullptr) << c.mode;
    switch (c.mode) {
      case CScegliLavoro::kYears:
        EXPECT_EQ(dlg.year, 2026);
        break;
      case CScegliLavoro::kWorkLists:
        EXPECT_EQ(dlg.work_list_id, 13);
        EXPECT_EQ(dlg.reference_province, "VL");
        break;
      case CScegliLavoro::kJobs:
        EXPECT_EQ(dlg.job_id, 23);
        break;
      case CScegliLavoro::kTechnicians:
        EXPECT_EQ(dlg.technician_code, "T002");
        break;
    }
  }
  EXPECT_EQ(beeps, 0);
}

TEST_F(ChoiceDialogs, OkWithoutARowBeepsAndStaysAndTheJobsStay) {
  CScegliLavoro dlg(&map, server_id, "demo", CScegliLavoro::kJobs, catalogue);
  dlg.year = 2025;
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.beep = [this](uint32_t) { ++beeps; };
  bool stayed = false;
  h.dialog = [&](ui::Dialog& d) {
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    stayed = d.IsModalRunning();
    return ui::IDCANCEL;
  };
  ui::set_modal_hooks(h);
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(dlg.job_id, -1) << "a cancel keeps the member";
  map_layer* jobs = map.find_layer("ll_lavori");
  ASSERT_NE(jobs, nullptr) << "the works of the year stay after a cancel";
  ASSERT_EQ(jobs->count(), 1);
  jobs->first();
  EXPECT_EQ(jobs->get_long("id_lavoro"), 21);

  // A later choice empties it first and refills it.
  CScegliLavoro again(&map, server_id, "demo", CScegliLavoro::kJobs, catalogue);
  again.year = 2026;
  answer(-1, ui::IDCANCEL);
  EXPECT_EQ(again.DoModal(), ui::IDCANCEL);
  ASSERT_EQ(jobs->count(), 1);
  jobs->first();
  EXPECT_EQ(jobs->get_long("id_lavoro"), 23);

  // Without the catalogue's key the caption is "Choose".
  settings_store empty;
  CScegliLavoro plain(&map, server_id, "demo", CScegliLavoro::kYears, empty);
  answer(-1, ui::IDCANCEL);
  plain.DoModal();
  EXPECT_EQ(caption, u"Choose");
}

TEST_F(ChoiceDialogs, DateIsEightDigitsZeroPadded) {
  struct Case {
    ui::Date day;
    const char* text;
  } cases[] = {
      {{2026, 4, 4}, "20260404"}, {{2025, 11, 25}, "20251125"}, {{2026, 1, 9}, "20260109"}};
  for (const Case& c : cases) {
    CScegliData dlg(catalogue);
    ui::ModalHooks h;
    h.dialog = [&](ui::Dialog& d) {
      caption = d.GetWindowTextW();
      d.Item<ui::MonthCalCtrl>(IDC_SCEGLI_CALENDAR)->SetCurSel(c.day);
      return ui::IDOK;
    };
    ui::ScopedModalHooks hooks(h);
    ASSERT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(dlg.date_text, c.text);
    EXPECT_EQ(caption, u"Data di controllo in campo");
  }
  CScegliData cancelled(catalogue);
  ui::ModalHooks h;
  h.dialog = [](ui::Dialog&) { return ui::IDCANCEL; };
  ui::ScopedModalHooks hooks(h);
  EXPECT_EQ(cancelled.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(cancelled.date_text, "");
}

}  // namespace
}  // namespace velmo
