// The main program's window as a user meets it after start-up: the
// application object over a registry and data folder of its own, its main
// frame with the side panel and the map view, and every modal request
// answered and recorded (dialogs by `on_dialog`, message boxes by
// `box_answer` (OK when unset), popup menus
// by `popup_answer`, file and folder choosers by `chooser_answer`, beeps counted, links handed to
// the desktop recorded and answered by `open_url_answer`). A test may change the user settings in
// `before_start` before the frame is made.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/tests/app_fixture.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "client/views/main_frame.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"

namespace velmo::testing {

class main_window_test : public ::testing::Test {
 protected:
  virtual void before_start() {}

  void SetUp() override {
    platform::ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.dialog = [this](platform::ui::Dialog& d) {
      dialogs.push_back(d.template_id());
      captions.push_back(d.GetWindowTextW());
      return on_dialog ? on_dialog(d) : platform::ui::IDOK;
    };
    h.message_box = [this](const platform::ui::MessageBoxCall& m) {
      boxes.push_back(m);
      return box_answer ? box_answer(m) : platform::ui::IDOK;
    };
    h.popup_menu = [this](const platform::ui::PopupMenuCall& c) {
      popups.push_back(c);
      return popup_answer;
    };
    h.beep = [this](uint32_t) { ++beeps; };
    h.chooser = [this](const platform::ui::ChooserCall& c) -> std::optional<std::u16string> {
      choosers.push_back(c);
      if (!chooser_answer) ADD_FAILURE() << "a chooser nobody answers";
      return chooser_answer ? chooser_answer(c) : std::nullopt;
    };
    h.open_url = [this](const std::u16string& target) {
      opened.push_back(target);
      return open_url_answer;
    };
    hooks = std::make_unique<platform::ui::ScopedModalHooks>(h);
    before_start();
    ASSERT_TRUE(app.InitInstance());
    frame = app.main_frame();
    ASSERT_NE(frame, nullptr);
    doc = frame->document();
    ASSERT_NE(doc, nullptr);
    view = frame->map_view();
    ASSERT_NE(view, nullptr);
    platform::ui::pump_until_idle();
    host = view->host();
  }
  void TearDown() override {
    app.ExitInstance();
    hooks.reset();
  }

  // The map's view at national-grid magnitudes, one map unit a pixel.
  void set_view_at_host_size() {
    const platform::ui::Rect r = host->GetClientRect();
    doc->map.set_extent(1500000.0, 5000200.0, 1500000.0 + (r.Width() - 1),
                        5000200.0 - (r.Height() - 1));
  }

  app_folders folders;
  CTolmviewV2App app;
  std::unique_ptr<platform::ui::ScopedModalHooks> hooks;
  std::function<int(platform::ui::Dialog&)> on_dialog;
  std::vector<int32_t> dialogs;
  std::vector<std::u16string> captions;
  std::vector<platform::ui::MessageBoxCall> boxes;
  std::function<int(const platform::ui::MessageBoxCall&)> box_answer;  // default: OK
  std::vector<platform::ui::PopupMenuCall> popups;
  int32_t popup_answer = 0;
  std::vector<platform::ui::ChooserCall> choosers;
  std::function<std::optional<std::u16string>(const platform::ui::ChooserCall&)> chooser_answer;
  int beeps = 0;
  std::vector<std::u16string> opened;
  bool open_url_answer = true;
  CMainFrame* frame = nullptr;
  CTolmviewV2Doc* doc = nullptr;
  CGISView* view = nullptr;
  MapHost* host = nullptr;
};

}  // namespace velmo::testing
