// The main window logged in to `gisserver demo` on loopback for the editing
// road: the standing entity views made as the login makes them, sheet 1's
// islands loaded (campaign 2026 and work list 13 unless `campaign` says
// otherwise), the view on the demo user's island 1001,
// a manual timer clock, and every box answered by `answer` (default: Yes to
// questions, OK else) and recorded with its text in Windows-1252.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/entities/entita_base.h"
#include "client/entities/entita_frame.h"
#include "client/setup/layer_setup.h"
#include "client/tests/app_fixture.h"
#include "client/tests/demo_login.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "client/views/main_frame.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"
#include "platform/ui/wnd.h"
#include "server/server_session.h"
#include "server/service_reply.h"
#include "testsupport/gisserver.h"

namespace velmo::testing {

struct road_box {
  std::string caption, text;
  uint32_t buttons = 0, icon = 0;
};

class edit_road_test : public ::testing::Test {
 protected:
  // gisserver commands run on the demo database before the server starts.
  virtual std::vector<std::vector<std::string>> server_changes() { return {}; }
  // The campaign and the work list of the login.
  virtual std::pair<int32_t, int32_t> campaign() const { return {2026, 13}; }

  void SetUp() override {
    std::vector<std::vector<std::string>> changes = server_changes();
    changes.push_back({"service", "tolmviewv2", "t_query", "1", "--columns", "value:3:255", "--sql",
                       "SELECT ''"});
    make_demo_database(g, changes);
    ASSERT_TRUE(g.start());
    platform::ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const platform::ui::MessageBoxCall& c) {
      boxes.push_back({to_narrow(c.caption), to_narrow(c.text), c.buttons, c.icon});
      if (answer) return answer(boxes.back());
      return c.buttons == platform::ui::MB_YESNO ? platform::ui::IDYES : platform::ui::IDOK;
    };
    h.dialog = [this](platform::ui::Dialog& d) {
      dialogs.push_back(d.template_id());
      return on_dialog ? on_dialog(d) : platform::ui::IDOK;
    };
    h.popup_menu = [](const platform::ui::PopupMenuCall&) { return 0; };
    h.beep = [](uint32_t) {};
    hooks = std::make_unique<platform::ui::ScopedModalHooks>(h);
    ASSERT_TRUE(app.InitInstance());
    frame = app.main_frame();
    doc = frame->document();
    view = frame->map_view();
    ASSERT_TRUE(doc && view);
    platform::ui::pump_until_idle();
    log_in();
  }
  void TearDown() override {
    app.ExitInstance();
    hooks.reset();
  }

  void log_in() {
    server_session* s = log_in_demo(g, doc->map, ";TAG=gis");
    ASSERT_NE(s, nullptr);
    s->name = "gis";
    doc->main_session = s->server_id;
    doc->user_name = "demo";
    doc->id_indirizzo = 7001;
    doc->campaign_year = campaign().first;
    doc->work_list_id = campaign().second;
    doc->reference_province = "VL";
    SetupLayers(doc->map);
    doc->CreateEntityViews();
    doc->UpdateAllViews(nullptr);
    ASSERT_TRUE(doc->soil_entity && doc->parcel_entity && doc->island_entity);
    entitaFoglio sheet;
    sheet.SetKeys(u"VALDOLIVA F. 1", u"1", 1, 1);
    doc->NewEntita(&sheet);
    doc->reference_orthophoto_id = 0;  // as after the first slot's load
    g.requests();
  }

  // Chooses the islands by id (ilo_azienda_picked) and puts the view on
  // the first one's box.
  void choose_islands(std::initializer_list<int32_t> ids) {
    map_layer* islands = doc->map.find_layer("ilo_azienda");
    map_layer* picked = doc->map.find_layer("ilo_azienda_picked");
    ASSERT_TRUE(islands && picked);
    bool first = true;
    for (islands->first(); !islands->eof(); islands->next()) {
      const int32_t id = islands->get_long("id_ilo");
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
      picked->pick_set()->add(islands->current_id());
      if (first) {
        const double* b = islands->recordset()
                              ->record_at(islands->recordset()->slot_of(islands->current_id()))
                              ->bbox();
        doc->map.set_extent(b[0] - 10, b[3] + 10, b[2] + 10, b[1] - 10);
        first = false;
      }
    }
    ASSERT_FALSE(first) << "no such island";
  }

  // A click on the main toolbar's button of the command ("Edit
  // particelle", "Salva Edit", "Annulla Edit"), the main window shown.
  bool click_main(int32_t id) {
    if (!frame->IsWindowVisible()) frame->ShowWindow(true);
    platform::ui::ToolBar* bar = frame->main_toolbar();
    if (!bar) return false;
    platform::ui::user::click_toolbar(*bar, id);
    return true;
  }

  std::vector<std::string> services_run() {
    std::vector<std::string> out;
    for (const auto& r : g.requests()) out.push_back(r.service);
    return out;
  }
  // What the SQL gives on the server's database (one text column, rows
  // joined by blanks), through a query service of the tests' own.
  std::string server_value(const std::string& sql) {
    EXPECT_EQ(g.command({"service", "tolmviewv2", "t_query", "1", "--columns", "value:3:255",
                         "--sql", sql}),
              0);
    doc->map.add_layer("t_query", geometry_kind::none);
    doc->map.create_recordset("t_query", "value string");
    doc->map.bind_layer_recordset("t_query", "t_query");
    std::string out;
    if (service_reply* r = doc->map.execute_service(1, doc->main_session, kMainApplication,
                                                    "t_query", nullptr, "")) {
      doc->map.set_reply_handling(r->id, "t_query", true, "", kDefaultWaitCaption, "");
      int32_t errors = 0;
      doc->map.wait_replies(errors);
      map_layer* l = doc->map.find_layer("t_query");
      for (l->first(); !l->eof(); l->next()) out += (out.empty() ? "" : " ") + l->get_text_at(0);
    }
    doc->map.remove_layer("t_query");
    g.requests();
    return out;
  }

  gisserver_process g;
  app_folders folders;
  CTolmviewV2App app;
  platform::ui::ManualTimerClock clock;
  std::unique_ptr<platform::ui::ScopedModalHooks> hooks;
  std::function<int(const road_box&)> answer;
  std::function<int(platform::ui::Dialog&)> on_dialog;
  std::vector<road_box> boxes;
  std::vector<int32_t> dialogs;
  CMainFrame* frame = nullptr;
  CTolmviewV2Doc* doc = nullptr;
  CGISView* view = nullptr;
};

}  // namespace velmo::testing
