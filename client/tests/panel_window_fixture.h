// The main program's window offscreen for the tests of the main frame and
// the side panel: the application's own frame with its document, panel and
// map view after their first update, no server. Popup menus, message boxes
// and dialogs are answered by the hooks and recorded; anything else
// unanswered fails the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/entities/entita_area.h"
#include "client/entities/entita_factory.h"
#include "client/tests/app_fixture.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "client/views/main_frame.h"
#include "client/views/tool_panel.h"
#include "mapctl/map_control.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"

namespace velmo::testing {

class panel_window_test : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.popup_menu = [this](const platform::ui::PopupMenuCall& c) {
      popups.push_back(c);
      return popup_answer;
    };
    h.message_box = [this](const platform::ui::MessageBoxCall& c) {
      boxes.push_back(c);
      return platform::ui::IDOK;
    };
    h.dialog = [this](platform::ui::Dialog& d) {
      dialogs.push_back(d.GetWindowTextW());
      return platform::ui::IDCANCEL;
    };
    h.beep = [](uint32_t) {};
    hooks = std::make_unique<platform::ui::ScopedModalHooks>(h);
    ASSERT_TRUE(app.InitInstance());
    frame = app.main_frame();
    ASSERT_NE(frame, nullptr);
    doc = frame->document();
    panel = frame->tool_panel();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(panel, nullptr);
    platform::ui::pump_until_idle();
  }
  void TearDown() override {
    app.ExitInstance();
    hooks.reset();
  }

  // A polygon layer with the environment text (its description, "pickable:on" ...).
  map_layer* add_layer(const std::string& name, const std::string& env) {
    map_layer* l = doc->map.add_layer(name, geometry_kind::polygon);
    doc->map.set_env(name, env);
    return l;
  }

  // Files an entity of `kind` (the work area's class for 6) in the
  // document's table and queues it, without updating the views; its key.
  int32_t queue(int32_t kind, const std::u16string& name = u"N.D.", int32_t id = 0) {
    std::unique_ptr<entitaBase> e =
        kind == 6 ? std::make_unique<entitaAreaLavFoglio>() : make_entita(kind);
    e->SetKeys(name, u"", id, 0);
    const int32_t key = ++doc->last_entity_number;
    doc->entities[key] = std::move(e);
    doc->new_entities.push_back(key);
    return key;
  }
  entitaBase* entity(int32_t key) { return doc->entities.at(key).get(); }
  void update() { doc->UpdateAllViews(nullptr); }

  // The layer names of the layer list's rows, in row order.
  std::vector<std::string> layer_rows() {
    std::vector<std::string> out;
    for (const auto& [row, name] : doc->layer_rows) out.push_back(name);
    return out;
  }
  int layer_row(const std::string& name) {
    for (const auto& [row, n] : doc->layer_rows)
      if (n == name) return row;
    return -1;
  }

  app_folders folders;
  CTolmviewV2App app;
  std::unique_ptr<platform::ui::ScopedModalHooks> hooks;
  std::vector<platform::ui::PopupMenuCall> popups;
  int32_t popup_answer = 0;
  std::vector<platform::ui::MessageBoxCall> boxes;
  std::vector<std::u16string> dialogs;
  CMainFrame* frame = nullptr;
  CTolmviewV2Doc* doc = nullptr;
  CToolPanel* panel = nullptr;
};

}  // namespace velmo::testing
