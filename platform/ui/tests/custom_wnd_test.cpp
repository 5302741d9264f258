#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/custom_wnd.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/shell.h"

namespace {

using namespace platform::ui;

class Host : public CustomWnd {
 public:
  std::vector<std::string> log;
  int cursor_requests = 0;

 protected:
  void OnLButtonDown(uint32_t f, Point p) override { add("ldown", f, p); }
  void OnLButtonUp(uint32_t f, Point p) override { add("lup", f, p); }
  void OnLButtonDblClk(uint32_t f, Point p) override { add("ldbl", f, p); }
  void OnRButtonDown(uint32_t f, Point p) override { add("rdown", f, p); }
  void OnRButtonUp(uint32_t f, Point p) override { add("rup", f, p); }
  void OnMouseMove(uint32_t f, Point p) override { add("move", f, p); }
  bool OnMouseWheel(uint32_t f, int16_t delta, Point) override {
    log.push_back("wheel " + std::to_string(delta) + " " + std::to_string(f));
    return true;
  }
  void OnKeyDown(int vk, uint32_t) override { log.push_back("keydown " + std::to_string(vk)); }
  void OnKeyUp(int vk, uint32_t) override { log.push_back("keyup " + std::to_string(vk)); }
  void OnChar(char16_t c) override { log.push_back("char " + std::to_string(int(c))); }
  bool OnSetCursor() override {
    ++cursor_requests;
    SetCursor(StandardCursor::Cross);
    return true;
  }

 private:
  void add(const char* what, uint32_t f, Point p) {
    log.push_back(std::string(what) + " " + std::to_string(f) + " " + std::to_string(p.x) + "," +
                  std::to_string(p.y));
  }
};

TEST(CustomWndTest, MouseWheelAndKeysReachTheHandlersWithFlagsAndPoints) {
  Host h;
  ASSERT_TRUE(h.Create(nullptr, 1000, {0, 0, 200, 100}));
  sim_click(h, MouseButton::Left, {10, 20}, MK_CONTROL);
  sim_mouse_move(h, {11, 21});
  sim_mouse_down(h, MouseButton::Right, {30, 40});
  sim_mouse_move(h, {31, 41});
  sim_mouse_up(h, MouseButton::Right, {32, 42}, MK_SHIFT);
  sim_double_click(h, MouseButton::Left, {5, 6});
  sim_wheel(h, -120, {50, 50}, MK_SHIFT);
  sim_key_down(h, VK_F1 + 9);  // F10
  sim_key_up(h, VK_F1 + 9);
  sim_key_down(h, VK_DELETE);
  sim_char(h, u'\u00E0');
  const std::vector<std::string> expected = {
      "ldown 9 10,20", "lup 8 10,20", "move 0 11,21", "rdown 2 30,40", "move 2 31,41",
      "rup 4 32,42",   "ldown 1 5,6", "lup 0 5,6",    "ldbl 1 5,6",    "lup 0 5,6",
      "wheel -120 4",  "keydown 121", "keyup 121",    "keydown 46",    "char 224",
  };
  EXPECT_EQ(h.log, expected);
  EXPECT_EQ(h.cursor_requests, 2);
}

}  // namespace

#include "platform/ui/modal_hooks.h"
#include "test_dialog.h"

namespace {

TEST(CustomWndTest, HostedInADialogPlaceholderAndDestroyedWithTheDialog) {
  uitest::TestDlg dlg;
  ASSERT_TRUE(dlg.Create(nullptr, true));
  Host host;
  ASSERT_TRUE(host.Create(&dlg, 0));
  ASSERT_TRUE(dlg.HostCustom(uitest::IDC_HOST, host));
  EXPECT_EQ(host.GetDlgCtrlID(), uitest::IDC_HOST);
  EXPECT_EQ(host.GetParent(), &dlg);
  pump_until_idle();
  EXPECT_TRUE(host.IsWindowVisible());
  sim_click(host, MouseButton::Left, {1, 1});
  EXPECT_EQ(host.log.front(), "ldown 1 1,1");
  EXPECT_FALSE(dlg.HostCustom(4242, host));  // no such placeholder
  Host other;
  ASSERT_TRUE(other.Create(&dlg, 0));
  EXPECT_FALSE(dlg.HostCustom(uitest::IDC_RED, other));  // a button is no placeholder
  EXPECT_EQ(other.GetDlgCtrlID(), 0);
  dlg.DestroyWindow();
  EXPECT_FALSE(host.IsWindow());
}

}  // namespace

namespace {

// The pointer coming and going, for a window of its own and for a
// subclassed static alike.
class Hover : public CustomWnd {
 public:
  std::vector<std::string> log;

 protected:
  void OnMouseEnter() override { log.push_back("enter"); }
  void OnMouseLeave() override { log.push_back("leave"); }
  void OnMouseMove(uint32_t, Point) override { log.push_back("move"); }
};

TEST(CustomWndTest, EnterAndLeaveReachCreatedAndSubclassedWindows) {
  uitest::TestDlg dlg;
  ASSERT_TRUE(dlg.Create(nullptr, true));
  Hover created, subclassed;
  ASSERT_TRUE(created.Create(&dlg, 0));
  ASSERT_TRUE(subclassed.SubclassDlgItem(uitest::IDC_LABEL, &dlg));
  for (Hover* h : {&created, &subclassed}) {
    sim_mouse_enter(*h, {2, 2});
    sim_mouse_move(*h, {3, 3});
    sim_mouse_leave(*h);
    EXPECT_EQ(h->log, (std::vector<std::string>{"enter", "move", "leave"}));
  }
  dlg.DestroyWindow();
}

}  // namespace

#include "platform/ui/resources.h"
#include "platform/ui/testing/user_driver.h"

namespace {

// Key releases in a dialog, over a control that leaves them to it and over
// one that takes them.
class KeyDlg : public uitest::TestDlg {
 public:
  std::vector<int> released;

 protected:
  void OnKeyUp(int vk, uint32_t) override { released.push_back(vk); }
};

TEST(CustomWndTest, KeysReleasedInADialogReachItsKeyHandler) {
  KeyDlg dlg;
  ASSERT_TRUE(dlg.Create(nullptr, true));
  pump_until_idle();
  Wnd* button = dlg.GetDlgItem(uitest::IDC_RED);
  ASSERT_NE(button, nullptr);
  user::key(*button, 'S');
  user::key(*button, VK_F1 + 1);
  EXPECT_EQ(dlg.released, (std::vector<int>{'S', VK_F1 + 1}));
  // An edit that takes the keys: the window hears the release once.
  Wnd* edit = dlg.GetDlgItem(uitest::IDC_READONLY);
  ASSERT_NE(edit, nullptr);
  dlg.released.clear();
  user::key(*edit, 'D');
  user::key(*edit, VK_LEFT);
  EXPECT_EQ(dlg.released, (std::vector<int>{'D', VK_LEFT}));
  // Hidden and shown again, the window hands its keys to the edit as before.
  dlg.ShowWindow(false);
  pump_until_idle();
  dlg.ShowWindow(true);
  pump_until_idle();
  dlg.released.clear();
  user::key(dlg, 'F');
  EXPECT_EQ(dlg.released, std::vector<int>{'F'});
  dlg.DestroyWindow();
}

// A cursor the program has not registered is its fault: under the test
// hooks it is reported, and the window keeps its own cursor.
TEST(CustomWndTest, AMissingCursorResourceIsReportedUnderTheTestHooks) {
  std::vector<std::string> reported;
  ModalHooks h;
  h.unanswered = [&](const std::string& what) { reported.push_back(what); };
  ScopedModalHooks scoped(h);
  Host host;
  ASSERT_TRUE(host.Create(nullptr, 0, {0, 0, 40, 40}));
  resources::add_bitmap(4901, {});  // no picture in it
  resources::add_cursor(4902, CursorDef{4901, {0, 0}});
  EXPECT_FALSE(host.SetCursor(4903));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], "cursor resource 4903 is missing");
  EXPECT_FALSE(host.SetCursor(4902)) << "a picture that cannot be read";
  EXPECT_EQ(reported.size(), 1u) << "the resource is there";
}

}  // namespace
