#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/custom_wnd.h"
#include "platform/ui/dialog.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/shell.h"

namespace {

using namespace platform::ui;
namespace gfx = platform::gfx;

constexpr int32_t IDC_SWATCH = 1201;

class ClickDlg : public Dialog {
 public:
  ClickDlg()
      : Dialog(DialogTemplate{
            u"Prova",
            {ctl(ControlKind::Static, IDC_SWATCH, u"Campione", SS_NOTIFY).at(0, 0).size(80, 30)}}) {
  }
  int stn_clicks = 0;
  VELMO_DECLARE_MESSAGE_MAP()
  void OnSwatch() { ++stn_clicks; }
};

VELMO_BEGIN_MESSAGE_MAP(ClickDlg, Dialog)
on_notify(STN_CLICKED, IDC_SWATCH, &ClickDlg::OnSwatch), VELMO_END_MESSAGE_MAP()

    // Paints itself green and counts its clicks.
    class Swatch : public CustomWnd {
 public:
  int presubclassed = 0;
  std::vector<Point> downs;

 protected:
  void PreSubclassWindow() override { ++presubclassed; }
  void OnPaint(gfx::Graphics& g) override {
    Rect r = GetClientRect();
    g.fill_rectangle(gfx::SolidBrush(gfx::Color(0, 200, 0)), 0, 0, r.Width(), r.Height());
  }
  void OnLButtonDown(uint32_t, Point p) override { downs.push_back(p); }
};

TEST(SubclassTest, ASubclassedStaticPaintsAndTakesClicksThroughItsCustomWnd) {
  ClickDlg dlg;
  ASSERT_TRUE(dlg.Create(nullptr, true));
  pump_until_idle();
  Wnd* plain = dlg.GetDlgItem(IDC_SWATCH);
  sim_click(*plain, MouseButton::Left, {4, 4});
  EXPECT_EQ(dlg.stn_clicks, 1) << "before subclassing the static notifies";

  {
    Swatch swatch;
    ASSERT_TRUE(swatch.SubclassDlgItem(IDC_SWATCH, &dlg));
    EXPECT_FALSE(swatch.SubclassDlgItem(IDC_SWATCH, &dlg)) << "once";
    EXPECT_EQ(swatch.presubclassed, 1);
    EXPECT_EQ(swatch.GetDlgCtrlID(), IDC_SWATCH);
    auto shot = grab_window(swatch);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->get_pixel(10, 10).argb(), gfx::Color(0, 200, 0).argb());
    sim_click(swatch, MouseButton::Left, {6, 7});
    EXPECT_EQ(swatch.downs, (std::vector<Point>{{6, 7}}));
    EXPECT_EQ(dlg.stn_clicks, 1) << "the static's own click handling no longer runs";

    // Styles live with the control: both handles read the same bits.
    swatch.ModifyStyle(0, WS_BORDER);
    swatch.ModifyStyleEx(0, WS_EX_STATICEDGE);
    EXPECT_EQ(plain->GetStyle(), SS_NOTIFY | WS_BORDER);
    EXPECT_EQ(plain->GetExStyle(), WS_EX_STATICEDGE);
    auto framed = grab_window(swatch);
    EXPECT_EQ(framed->get_pixel(framed->width() - 1, framed->height() / 2).argb(),
              gfx::Color(0, 0, 0).argb())
        << "the border is drawn over the handler's painting";
    plain->ModifyStyle(SS_NOTIFY | WS_BORDER, 0);
    EXPECT_EQ(swatch.GetStyle(), 0u);
  }
  // Destroying the subclassing object hands the events back.
  plain->ModifyStyle(0, SS_NOTIFY);
  sim_click(*plain, MouseButton::Left, {4, 4});
  EXPECT_EQ(dlg.stn_clicks, 2);
  dlg.DestroyWindow();
}

TEST(SubclassTest, OpenUrlGoesToTheHookAndAnUnansweredOpenFails) {
  std::vector<std::u16string> opened;
  std::vector<std::string> unanswered;
  {
    ModalHooks hooks;
    hooks.open_url = [&](const std::u16string& t) {
      opened.push_back(t);
      return true;
    };
    ScopedModalHooks scoped(hooks);
    EXPECT_TRUE(OpenUrl(u"mailto:ufficio@catasto.example"));
  }
  {
    ModalHooks hooks;
    hooks.unanswered = [&](const std::string& what) { unanswered.push_back(what); };
    ScopedModalHooks scoped(hooks);
    EXPECT_FALSE(OpenUrl(u"https://catasto.example"));
  }
  EXPECT_EQ(opened, (std::vector<std::u16string>{u"mailto:ufficio@catasto.example"}));
  ASSERT_EQ(unanswered.size(), 1u);
  EXPECT_NE(unanswered[0].find("https://catasto.example"), std::string::npos);
}

}  // namespace
