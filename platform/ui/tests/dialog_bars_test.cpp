// A dialog as a program's main window: its menu bar and window menu route
// their commands, toolbars docked at its left and right edges run down the
// height below the menu bar, and the window is minimised, restored and
// raised.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/resources.h"
#include "platform/ui/testing/user_driver.h"

namespace {

using namespace platform::ui;

enum : int32_t {
  IDR_BARS_MENU = 9301,
  IDR_BARS_LEFT = 9302,
  IDR_BARS_RIGHT = 9303,
  ID_BARS_OPEN = 39301,
  ID_BARS_SAVE,
  ID_BARS_DRAW,
  ID_BARS_CUT,
  ID_BARS_QUIT,
  IDC_BARS_MAP = 1000,
};
constexpr uint32_t kAboutItem = 0x10;

void register_bars() {
  MenuDef m;
  m.items = {menu_popup(u"&File", {menu_item(u"Apri", ID_BARS_OPEN), menu_separator(),
                                   menu_item(u"Esci", ID_BARS_QUIT)})};
  resources::add_menu(IDR_BARS_MENU, m);
  // No images: the bars' places are what counts here.
  ToolbarDef left;
  left.buttons = {ID_BARS_OPEN, 0, ID_BARS_SAVE};
  resources::add_toolbar(IDR_BARS_LEFT, left);
  ToolbarDef right = left;
  right.buttons = {ID_BARS_DRAW, ID_BARS_CUT};
  resources::add_toolbar(IDR_BARS_RIGHT, right);
}

class MainDialog : public Dialog {
 public:
  MainDialog()
      : Dialog(DialogTemplate{
            u"Principale", {ctl(ControlKind::Custom, IDC_BARS_MAP)}, DS_PLACED, 640, 480}) {}
  std::vector<int32_t> commands;
  std::vector<uint32_t> sys_commands;
  void OnOpen() { commands.push_back(ID_BARS_OPEN); }
  void OnDraw() { commands.push_back(ID_BARS_DRAW); }

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  void OnSysCommand(uint32_t id, int64_t) override { sys_commands.push_back(id); }
};

VELMO_BEGIN_MESSAGE_MAP(MainDialog, Dialog)
on_command(ID_BARS_OPEN, &MainDialog::OnOpen), on_command(ID_BARS_DRAW, &MainDialog::OnDraw),
    VELMO_END_MESSAGE_MAP()

        class DialogBarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_bars();
    ASSERT_TRUE(dlg.Create(nullptr, true));
  }
  void TearDown() override { dlg.DestroyWindow(); }
  MainDialog dlg;
  ToolBar left, right;
};

TEST_F(DialogBarsTest, MenuBarAndDockedToolbarsFrameThePlacedControls) {
  ASSERT_TRUE(dlg.SetMenu(IDR_BARS_MENU));
  EXPECT_FALSE(dlg.SetMenu(IDR_BARS_MENU)) << "one menu bar";
  ASSERT_TRUE(left.CreateDocked(&dlg, IDR_BARS_LEFT, ToolBar::Dock::Left));
  ASSERT_TRUE(right.CreateDocked(&dlg, IDR_BARS_RIGHT, ToolBar::Dock::Right));
  EXPECT_FALSE(left.CreateDocked(&dlg, IDR_BARS_LEFT, ToolBar::Dock::Left));

  for (const Size size : {Size{1024, 768}, Size{800, 600}}) {
    dlg.MoveWindow({0, 0, size.cx, size.cy});
    pump_until_idle();
    const Rect free = dlg.RepositionBars();
    const Rect l = left.GetWindowRect(), r = right.GetWindowRect();
    const Rect client = dlg.GetClientRect();
    SCOPED_TRACE(size.cx);
    EXPECT_GT(free.top, 10) << "below the menu bar";
    EXPECT_EQ(l.left, 0);
    EXPECT_EQ(l.top, free.top);
    EXPECT_EQ(l.bottom, client.bottom);
    EXPECT_GT(l.Height(), l.Width()) << "a vertical bar";
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.top, free.top);
    EXPECT_EQ(r.bottom, client.bottom);
    EXPECT_EQ(free.left, l.right);
    EXPECT_EQ(free.right, r.left);
    EXPECT_EQ(free.bottom, client.bottom);
    // The placed control stays where the program puts it.
    Wnd* map = dlg.GetDlgItem(IDC_BARS_MAP);
    ASSERT_NE(map, nullptr);
    map->MoveWindow({free.left + 2, free.top, free.right - 2, free.bottom});
    pump_until_idle();
    EXPECT_EQ(map->GetWindowRect().Width(), free.Width() - 4);
  }

  // Menu and toolbar commands reach the dialog's table; an item nobody
  // handles does nothing.
  ASSERT_NE(dlg.GetMenu(), nullptr);
  EXPECT_TRUE(dlg.GetMenu()->Invoke(ID_BARS_OPEN));
  EXPECT_TRUE(dlg.GetMenu()->Invoke(ID_BARS_QUIT));
  platform::ui::user::click_toolbar(right, ID_BARS_DRAW);
  platform::ui::user::click_toolbar(right, ID_BARS_CUT);
  EXPECT_EQ(dlg.commands, (std::vector<int32_t>{ID_BARS_OPEN, ID_BARS_DRAW}));
  EXPECT_TRUE(dlg.sys_commands.empty());
}

TEST_F(DialogBarsTest, WindowMenuItemsReachOnSysCommandOnly) {
  Menu* sys = dlg.GetSystemMenu();
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(dlg.GetSystemMenu(), sys) << "one window menu";
  EXPECT_TRUE(sys->AppendMenu(MF_SEPARATOR));
  EXPECT_TRUE(sys->AppendMenu(MF_STRING, kAboutItem, u"&Informazioni su..."));
  EXPECT_FALSE(sys->AppendMenu(MF_STRING, 0x20, u"")) << "a command needs a text";
  EXPECT_EQ(sys->GetMenuItemCount(), 2);
  EXPECT_EQ(sys->GetMenuItemText(kAboutItem), u"&Informazioni su...");
  // The menu bar made for the window menu takes the program's menu too.
  ASSERT_TRUE(dlg.SetMenu(IDR_BARS_MENU));
  EXPECT_TRUE(sys->Invoke(kAboutItem));
  EXPECT_FALSE(sys->Invoke(0x20));
  EXPECT_EQ(dlg.sys_commands, (std::vector<uint32_t>{kAboutItem}));
  EXPECT_TRUE(dlg.commands.empty()) << "not a command of the dialog";
  EXPECT_TRUE(dlg.GetMenu()->Invoke(ID_BARS_OPEN));
  EXPECT_EQ(dlg.sys_commands.size(), 1u);
}

TEST_F(DialogBarsTest, AMinimisedWindowIsRestoredAndRaised) {
  Dialog other(DialogTemplate{u"Altra", {ctl(ControlKind::Static, IDC_STATIC, u"x")}});
  ASSERT_TRUE(other.Create(nullptr, true));
  dlg.ShowMinimized();
  other.BringWindowToTop();
  pump_until_idle();
  EXPECT_TRUE(dlg.IsIconic());
  EXPECT_FALSE(dlg.IsActiveWindow());
  dlg.RestoreWindow();
  dlg.BringWindowToTop();
  pump_until_idle();
  EXPECT_FALSE(dlg.IsIconic());
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_TRUE(dlg.IsActiveWindow());
  EXPECT_FALSE(other.IsActiveWindow());
  // Restoring a window that is not minimised changes nothing.
  dlg.RestoreWindow();
  EXPECT_FALSE(dlg.IsIconic());
  other.DestroyWindow();
}

}  // namespace
