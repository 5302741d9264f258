// The side panel against `gisserver demo` on loopback: a new sheet block
// loads the sheet and its islands, closing cancels a locked edit, and the
// main window on the demo municipality as the user sees it (a golden PNG of
// tests/data, offscreen at 96 dpi; VELMO_WRITE_GOLDEN=1 writes it again,
// to be looked at before it is committed).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "client/dialogs/scegli_lavoro.h"
#include "client/entities/entita_frame.h"
#include "client/setup/layer_setup.h"
#include "client/tests/demo_blocks.h"
#include "client/tests/demo_login.h"
#include "client/tests/panel_window_fixture.h"
#include "client/tolmview_resources.h"
#include "client/user_settings.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/codepage.h"
#include "platform/gfx/bitmap.h"
#include "platform/login/tarno_login.h"
#include "platform/ui/controls.h"
#include "platform/ui/testing/user_driver.h"
#include "server/server_session.h"
#include "testsupport/bytes.h"
#include "testsupport/gisserver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

// Parameters as they travel: an integer, a text, a null.
std::string i32(int32_t v) { return "\x01" + testing::le32(static_cast<uint32_t>(v)); }
std::string text(std::string_view t) { return "\x01" + testing::counted(t); }
const std::string kNull(1, '\0');

class PanelOnDemo : public testing::panel_window_test {
 protected:
  void SetUp() override {
    testing::make_demo_database(
        g, {{"service", "tolmviewv2", "cancella_editing_parcels", "2", "--parameters", "id:2",
             "--columns", "x:2", "--sql", "SELECT ?1"}});
    ASSERT_TRUE(g.start());
    panel_window_test::SetUp();
  }
  // The document's main session as the login leaves it, with the standing
  // layers; the login's own requests are forgotten.
  void log_in() {
    server_session* s = testing::log_in_demo(g, doc->map, ";TAG=gis");
    ASSERT_NE(s, nullptr);
    s->name = "gis";
    doc->main_session = s->server_id;
    doc->user_name = "demo";
    SetupLayers(doc->map);
    g.requests();
  }
  // "NAME KIND" and the parameter bytes of each request since the last call.
  std::vector<std::pair<std::string, std::string>> sent() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r : g.requests())
      out.emplace_back(r.service + " " + std::to_string(r.kind), r.params);
    return out;
  }

  testing::gisserver_process g;
};

TEST_F(PanelOnDemo, ANewSheetBlockBecomesCurrentAndLoadsItsIslandsToWork) {
  log_in();
  doc->campaign_year = 2026;
  doc->reference_province = "VL";
  entitaIsoleContinuo islands;
  islands.SetKeys(u"Isole", u"Vista corr.", 1, 0);
  doc->NewEntita(&islands);
  ASSERT_NE(doc->island_entity, nullptr);
  const std::string common =
      i32(2026) + i32(1) + text("N") + text("N") + i32(0) + i32(0) + text("VL") + kNull + kNull;
  struct Case {
    bool tray;
    std::string service;
    std::string params;
  } cases[] = {
      {false, "load_isole_foglio_prif 1", common},
      {true, "load_isole_foglio_vassoio 1", common + text("demo")},
  };
  for (const Case& c : cases) {
    doc->filter_user_tray = c.tray;
    doc->current_sheet_id = 0;
    doc->map.set_env("tarnoenv", "clear_pick_context");
    entitaFoglio sheet;
    sheet.SetKeys(u"VALDOLIVA F. 1", u"1", 1, 1);
    doc->NewEntita(&sheet);
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 2u) << c.service;
    EXPECT_EQ(requests[0].first, "gis_tavo_foglio 1");
    EXPECT_EQ(requests[0].second, i32(1)) << "the sheet is loaded by its id";
    EXPECT_EQ(requests[1].first, c.service);
    EXPECT_EQ(requests[1].second, c.params) << c.service;
    EXPECT_EQ(doc->current_entity_id, 1);
    EXPECT_EQ(doc->current_sheet_id, 1);
    EXPECT_FALSE(doc->filter_user_tray) << "the tray flag is used once";
    EXPECT_EQ(doc->map.find_layer("gis_tavo_foglio")->count(), 1);
    EXPECT_EQ(panel->m_blockList.GetSelectionMark(), panel->m_lastAddedRow);
    EXPECT_EQ(doc->update_hint, "");
    ASSERT_NE(doc->map.pick_context, nullptr) << "the islands' layer is the pick layer";
    EXPECT_EQ(doc->map.pick_context->name, "ilo_azienda");
    if (!c.tray) {
      const map_layer* loaded = doc->map.find_layer("ilo_azienda");
      EXPECT_GT(loaded->count(), 0) << "the demo has islands to work on sheet 1";
    }
  }
}

TEST_F(PanelOnDemo, ClosingTheWindowWithALockCancelsTheEditWithoutABox) {
  log_in();
  doc->edit_lock_id = 77;
  app.ExitInstance();  // the panel goes with the main window
  doc = nullptr;
  const auto requests = sent();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].first, "cancella_editing_parcels 2");
  EXPECT_EQ(requests[0].second, i32(77));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(PanelOnDemo, CancelOnCloseForgetsTheLockOnlyWhenTheServerAgrees) {
  log_in();
  struct Case {
    const char* what;
    int32_t lock;
    bool fails;
    size_t requests, boxes;
    int32_t lock_after;
    const char* limited_after;
  } cases[] = {
      {"no lock", 0, false, 0, 0, 0, "on"},
      {"cancelled", 77, false, 1, 0, 0, "off"},
      {"refused", 78, true, 1, 1, 78, "on"},
  };
  for (const Case& c : cases) {
    if (c.fails) {
      ASSERT_EQ(g.command({"fail", "tolmviewv2", "cancella_editing_parcels", "1", "rifiutato"}), 0);
    }
    doc->edit_lock_id = c.lock;
    doc->map.set_options("limit_edit_window:current_view");
    boxes.clear();
    doc->CancelEditingOnClose();
    EXPECT_EQ(sent().size(), c.requests) << c.what;
    EXPECT_EQ(boxes.size(), c.boxes) << c.what << ": only the server's error is shown";
    EXPECT_EQ(doc->edit_lock_id, c.lock_after) << c.what;
    EXPECT_EQ(doc->map.get_option("edit_limited"), c.limited_after) << c.what;
  }
  doc->edit_lock_id = 0;  // the window's close sends nothing more
}

using step = std::function<int(ui::Dialog&)>;

TEST_F(PanelOnDemo, TheMainWindowOnTheDemoMunicipality) {
  app.user_settings.set("port", std::to_string(g.port), kUserSection);
  std::deque<step> steps = {
      [](ui::Dialog& d) {
        ui::user::type_into(*d.GetDlgItem(platform::login::IDC_LOGIN_USER), std::string("demo"));
        ui::user::type_into(*d.GetDlgItem(platform::login::IDC_LOGIN_PASSWORD),
                            std::string("demo"));
        ui::user::click(*d.Item<ui::Button>(ui::IDOK));
        return d.IsModalRunning() ? int(ui::IDCANCEL) : ui::kNoAnswer;
      },
  };
  for (int row : {1, 0, 0})  // year 2026, its first work list and job
    steps.push_back([row](ui::Dialog& d) {
      auto* choice = dynamic_cast<CScegliLavoro*>(&d);
      if (!choice) return int(ui::IDCANCEL);
      ui::user::click_item(choice->list, row);
      ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      return d.IsModalRunning() ? int(ui::IDCANCEL) : ui::kNoAnswer;
    });
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.beep = [](uint32_t) {};
  h.message_box = [this](const ui::MessageBoxCall& c) {
    boxes.push_back(c);
    return ui::IDOK;
  };
  h.dialog = [&steps](ui::Dialog& d) {
    if (steps.empty()) return ui::IDCANCEL;
    step next = steps.front();
    steps.pop_front();
    return next(d);
  };
  hooks.reset();
  hooks = std::make_unique<ui::ScopedModalHooks>(h);
  if (!frame->IsWindowVisible()) frame->ShowWindow(true);
  ASSERT_TRUE(ui::user::choose_menu(*frame, {u"File", u"Login"}));
  ASSERT_TRUE(steps.empty());
  ASSERT_TRUE(boxes.empty());
  ASSERT_EQ(doc->entities.size(), 12u) << "the standing views";
  EXPECT_EQ(panel->m_blockList.GetItemCount(), 12);

  testing::add_demo_sheet_blocks(*doc);
  // Back to the whole municipality, as its block's load does.
  doc->SetCurrentEntita(*panel->BlockEntity(12));
  ui::pump_until_idle();
  EXPECT_EQ(panel->m_tabs.GetCurSel(), 0);
  EXPECT_TRUE(panel->m_layerList.IsWindowVisible());
  EXPECT_GT(panel->m_layerList.GetItemCount(), 10);
  EXPECT_TRUE(boxes.empty());

  const auto shot = ui::grab_window(*frame);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "main_window_demo.png");
}

}  // namespace
}  // namespace velmo
