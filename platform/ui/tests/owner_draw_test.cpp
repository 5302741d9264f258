// Owner-drawn buttons: every paint reaches DrawItem of the Button bound to
// the control, with the states it shows and what changed, while the click
// still reaches the dialog.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace {

using namespace platform::ui;
namespace gfx = platform::gfx;

constexpr int32_t IDC_DRAWN = 1200;
constexpr int32_t IDC_PLAIN = 1201;

class DrawnButton : public Button {
 public:
  std::vector<DrawItemStruct> draws;
  void DrawItem(DrawItemStruct& item) override {
    draws.push_back(item);
    const bool pressed = item.state & ODS_SELECTED;
    item.graphics->fill_rectangle(
        gfx::SolidBrush(pressed ? gfx::Color(200, 0, 0) : gfx::Color(0, 0, 200)), 0, 0,
        item.item.Width(), item.item.Height());
  }
};

class DrawDlg : public Dialog {
 public:
  DrawDlg()
      : Dialog(DialogTemplate{
            u"Prova",
            {ctl(ControlKind::Button, IDC_DRAWN, u"Vai", BS_OWNERDRAW).at(0, 0).size(90, 40),
             ctl(ControlKind::Button, IDC_PLAIN, u"Altro").at(0, 1)}}) {}
  DrawnButton drawn;
  int clicks = 0;

 protected:
  void DoDataExchange(DataExchange& dx) override { DDX_Control(dx, IDC_DRAWN, drawn); }
  VELMO_DECLARE_MESSAGE_MAP()
  void OnDrawn() { ++clicks; }
};

VELMO_BEGIN_MESSAGE_MAP(DrawDlg, Dialog)
on_bn_clicked(IDC_DRAWN, &DrawDlg::OnDrawn),
    VELMO_END_MESSAGE_MAP()

        TEST(OwnerDrawTest, PaintsGoToDrawItemWithTheStatesAndWhatChanged) {
  DrawDlg dlg;
  ASSERT_TRUE(dlg.Create(nullptr, true));
  dlg.GotoDlgCtrl(IDC_PLAIN);
  pump_until_idle();
  DrawnButton& b = dlg.drawn;
  // What the owner drew is what the button shows.
  auto shown = [&] {
    b.draws.clear();
    auto shot = grab_window(b);
    return shot ? shot->get_pixel(45, 20).argb() & 0xFFFFFF : 0u;
  };
  EXPECT_EQ(shown(), 0x0000C8u);
  ASSERT_FALSE(b.draws.empty());
  const DrawItemStruct first = b.draws.back();
  EXPECT_EQ(first.ctl_type, ODT_BUTTON);
  EXPECT_EQ(first.ctl_id, IDC_DRAWN);
  EXPECT_EQ(first.item.Width(), b.GetClientRect().Width());
  EXPECT_EQ(first.item.Height(), b.GetClientRect().Height());
  EXPECT_EQ(first.state & (ODS_SELECTED | ODS_DISABLED | ODS_FOCUS), 0u);

  struct Case {
    const char* what;
    void (*change)(DrawDlg&);
    uint32_t state;   // the bits of interest after the change
    uint32_t action;  // of the first paint after it
  } cases[] = {
      {"held down", [](DrawDlg& d) { d.drawn.SetState(true); }, ODS_SELECTED, ODA_SELECT},
      {"released", [](DrawDlg& d) { d.drawn.SetState(false); }, 0, ODA_SELECT},
      {"disabled", [](DrawDlg& d) { d.drawn.EnableWindow(false); }, ODS_DISABLED, ODA_DRAWENTIRE},
      {"enabled", [](DrawDlg& d) { d.drawn.EnableWindow(true); }, 0, ODA_DRAWENTIRE},
      {"focused", [](DrawDlg& d) { d.drawn.SetFocus(); }, ODS_FOCUS, ODA_FOCUS},
      {"unfocused", [](DrawDlg& d) { d.GotoDlgCtrl(IDC_PLAIN); }, 0, ODA_FOCUS},
  };
  for (const Case& c : cases) {
    b.draws.clear();
    c.change(dlg);
    pump_until_idle();
    ASSERT_FALSE(b.draws.empty()) << c.what;
    EXPECT_EQ(b.draws.front().action, c.action) << c.what;
    EXPECT_EQ(b.draws.back().state & (ODS_SELECTED | ODS_DISABLED | ODS_FOCUS), c.state) << c.what;
    EXPECT_EQ(b.GetState(), (c.state & ODS_SELECTED) != 0) << c.what;
  }
  b.SetState(true);
  EXPECT_EQ(shown(), 0xC80000u);
  b.SetState(false);

  platform::ui::user::click(b);
  EXPECT_EQ(dlg.clicks, 1);
  dlg.DestroyWindow();
}

}  // namespace
