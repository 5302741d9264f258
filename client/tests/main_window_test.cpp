#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/tests/main_window_fixture.h"
#include "client/tests/once_running.h"
#include "client/tolmview_doc.h"
#include "client/tolmview_resources.h"
#include "client/views/gis_view.h"
#include "client/views/main_frame.h"
#include "client/views/tool_panel.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/window_state.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

struct point_call {
  int32_t code;
  double x, y;
};

class MainWindowTest : public testing::main_window_test {
 protected:
  static void on_point(void* user, int32_t code, double x, double y) {
    static_cast<MainWindowTest*>(user)->points.push_back({code, x, y});
  }

  std::vector<point_call> points;
};

TEST_F(MainWindowTest, MaximisedFrameWithMenu128PanesAndTheNewDocument) {
  EXPECT_TRUE(ui::IsZoomed(*frame));
  EXPECT_TRUE(frame->IsWindowVisible());
  ui::Menu* menu = frame->GetMenu();
  ASSERT_NE(menu, nullptr);
  for (int32_t id : {ID_FILE_LOGIN, ID_FILE_NEW, ID_FILE_OPEN, ID_APP_ABOUT})
    EXPECT_TRUE(menu->HasCommand(id)) << id;
  // The build's program folder holds the program's own plug-in only.
  EXPECT_EQ(menu->GetMenuItemText(ID_PLUGIN_FIRST), u"Sblocca area per ID");
  for (int32_t id = ID_PLUGIN_FIRST + 1; id <= ID_PLUGIN_LAST; ++id)
    EXPECT_EQ(menu->GetMenuItemText(id),
              u"Plugin 0" + std::u16string(1, u'1' + (id - ID_PLUGIN_FIRST)));
  // Automatic enabling is off: an item without a handler stays enabled, and
  // the plug-in items the program greyed stay grey.
  frame->UpdateCommandUI();
  EXPECT_TRUE(menu->IsEnabled(ID_FILE_LOGIN));
  EXPECT_TRUE(doc->plugins_loaded);
  EXPECT_TRUE(menu->IsEnabled(ID_PLUGIN_FIRST));
  for (int32_t id = ID_PLUGIN_FIRST + 1; id <= ID_PLUGIN_LAST; ++id)
    EXPECT_FALSE(menu->IsEnabled(id));
  EXPECT_NE(frame->tool_panel(), nullptr);
  EXPECT_EQ(doc->GetTitle(), u"Build 60");
  EXPECT_GT(host->GetClientRect().Width(), 100);
}

TEST_F(MainWindowTest, AboutBoxIsAnsweredByTheModalHook) {
  EXPECT_TRUE(frame->SendCommand(ID_APP_ABOUT));
  EXPECT_EQ(dialogs, std::vector<int32_t>{IDD_ABOUTBOX});
  EXPECT_EQ(captions, std::vector<std::u16string>{u"Informazioni su TolmviewV2"});
}

TEST_F(MainWindowTest, ClicksReachThePointCallbackThroughTheControl) {
  ui::Rect r = host->GetClientRect();
  doc->map.set_extent(1500000.0, 5000200.0, 1500000.0 + (r.Width() - 1),
                      5000200.0 - (r.Height() - 1));
  doc->map.set_point_entered_callback(&MainWindowTest::on_point, this);
  ASSERT_EQ(doc->link.mode(), 0);
  ui::sim_click(*host, ui::MouseButton::Left, {10, 20});
  ASSERT_EQ(points.size(), 1u) << "a control in no mode yet reports the click";
  doc->link.set_mode(1, 1);
  ui::sim_click(*host, ui::MouseButton::Left, {0, 0});
  ui::sim_click(*host, ui::MouseButton::Right, {r.Width() - 1, r.Height() - 1});
  ui::sim_click(*host, ui::MouseButton::Middle, {5, 5});
  ASSERT_EQ(points.size(), 3u) << "the middle button enters no point";
  EXPECT_EQ(points[1].code, 0);
  EXPECT_DOUBLE_EQ(points[1].x, 1500000.0);
  EXPECT_DOUBLE_EQ(points[1].y, 5000200.0);
  EXPECT_EQ(points[2].code, 2);
  EXPECT_DOUBLE_EQ(points[2].x, 1500000.0 + (r.Width() - 1));
  EXPECT_DOUBLE_EQ(points[2].y, 5000200.0 - (r.Height() - 1));
  EXPECT_EQ(doc->link.mode(), 1) << "mode 1 repeats";
  doc->CancelDrawing();
  EXPECT_EQ(doc->link.mode(), 0);
}

// The host passes the middle button and Ctrl with each move: either drags.
TEST_F(MainWindowTest, MiddleButtonOrCtrlDragsTheMap) {
  ui::Rect r = host->GetClientRect();
  doc->map.set_extent(1500000.0, 5000200.0, 1500000.0 + (r.Width() - 1),
                      5000200.0 - (r.Height() - 1));
  const double west = doc->map.view_extent.x1, north = doc->map.view_extent.y1;
  ui::sim_mouse_down(*host, ui::MouseButton::Middle, {50, 50});
  ui::sim_mouse_move(*host, {70, 50}, ui::MK_MBUTTON);
  ui::sim_mouse_up(*host, ui::MouseButton::Middle, {70, 50});
  EXPECT_NEAR(doc->map.view_extent.x1, west - 20, 1e-6);
  ui::sim_mouse_move(*host, {90, 50});
  EXPECT_NEAR(doc->map.view_extent.x1, west - 20, 1e-6) << "released, no more dragging";
  ui::sim_mouse_move(*host, {90, 50}, ui::MK_CONTROL);
  ui::sim_mouse_move(*host, {90, 40}, ui::MK_CONTROL);
  ui::sim_mouse_move(*host, {90, 40});
  EXPECT_NEAR(doc->map.view_extent.y1, north - 10, 1e-6);
}

TEST_F(MainWindowTest, EventsReachTheMapWithCtrl) {
  struct Case {
    const char* what;
    std::function<void()> act;
    map_input::kind_t kind;
    bool ctrl;
  } cases[] = {
      {"left down",
       [&] {
         ui::sim_mouse_down(*host, ui::MouseButton::Left, {30, 40}, ui::MK_CONTROL);
       },
       map_input::down, true},
      {"left up",
       [&] {
         ui::sim_mouse_up(*host, ui::MouseButton::Left, {30, 40});
       },
       map_input::up, false},
      {"move",
       [&] {
         ui::sim_mouse_move(*host, {31, 41}, ui::MK_CONTROL);
       },
       map_input::move, true},
      {"wheel",
       [&] {
         ui::sim_wheel(*host, -120, {32, 42});
       },
       map_input::wheel, false},
      {"middle down",
       [&] {
         ui::sim_mouse_down(*host, ui::MouseButton::Middle, {33, 43});
       },
       map_input::down, false},
      // Released again, so no later event finds it held.
      {"middle up",
       [&] {
         ui::sim_mouse_up(*host, ui::MouseButton::Middle, {33, 43});
       },
       map_input::up, false},
      // A key reaches the control when released, through the shortcut keys.
      {"key released", [&] { ui::sim_key_up(*host, ui::VK_ESCAPE); }, map_input::key_down, false},
  };
  for (const Case& c : cases) {
    c.act();
    const map_input& in = doc->link.last_input();
    EXPECT_EQ(in.kind, c.kind) << c.what;
    EXPECT_EQ(in.ctrl, c.ctrl) << c.what;
    EXPECT_FALSE(in.alt) << c.what;
  }
  EXPECT_EQ(doc->link.last_input().vk, ui::VK_ESCAPE);
  ui::sim_key_down(*host, ui::VK_DELETE);
  EXPECT_EQ(doc->link.last_input().vk, ui::VK_ESCAPE) << "a key pressed goes nowhere yet";
}

// Pixels of the window's middle band that differ from the map's background.
int centre_marks(const ui::Wnd& w) {
  auto shot = ui::grab_window(w);
  if (!shot) return -1;
  const uint32_t background = platform::gfx::Color(255, 200, 255, 200).argb();
  int n = 0;
  for (int y = shot->height() / 2 - 20; y < shot->height() / 2 + 20; ++y)
    for (int x = shot->width() / 4; x < shot->width() * 3 / 4; ++x)
      n += (shot->get_pixel(x, y).argb() | 0xFF000000u) != background;
  return n;
}

TEST_F(MainWindowTest, HostShowsTheMapAndItsOverlay) {
  EXPECT_GT(centre_marks(*host), 0) << "the login prompt in the middle";
  doc->link.show_message("", 3);
  ui::pump_until_idle();
  EXPECT_EQ(centre_marks(*host), 0) << "only the map's background";
}

TEST_F(MainWindowTest, InvalidateAndRepaintNowPaintTheHost) {
  ui::pump_until_idle();
  int32_t before = host->paint_count();
  doc->map.repaint_now();
  EXPECT_GT(host->paint_count(), before) << "repaint-now paints before it returns";
  before = host->paint_count();
  doc->map.invalidate();
  ui::pump_until_idle();
  EXPECT_GT(host->paint_count(), before);
}

// File/Esci takes the close box's road: the window closes and the
// program's loop ends, with the exit code of a normal end.
TEST(MainProgramLoop, FileEsciEndsTheLoop) {
  testing::app_folders folders;
  CTolmviewV2App app;
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  ui::ScopedModalHooks hooks(h);
  bool chose = false, timed_out = false;
  testing::once_running esci([&] {
    ASSERT_NE(app.main_frame(), nullptr);
    EXPECT_TRUE(app.main_frame()->IsWindowVisible());
    chose = app.main_frame()->SendCommand(ID_APP_EXIT);
  });
  // A loop that File/Esci did not end is ended here, and fails.
  testing::once_running watchdog(
      [&] {
        timed_out = true;
        ui::PostQuitMessage(3);
      },
      20000);
  static char name[] = "TolmviewV2";
  static char* argv[] = {name, nullptr};
  EXPECT_EQ(app.Run(1, argv), 0);
  EXPECT_TRUE(chose) << "the application takes File/Esci";
  EXPECT_FALSE(timed_out) << "the loop went on after File/Esci";
  EXPECT_EQ(app.main_frame(), nullptr) << "ExitInstance let the window go";
}

}  // namespace
}  // namespace velmo
