// Edits as the data console's step dialog uses them: Enter in the input
// field presses the dialog's default button, the message areas take their
// own colours and report right clicks to the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/modal_hooks.h"

namespace uitest {
namespace {

using namespace platform::ui;

constexpr int32_t IDC_INPUT = 1010, IDC_AREA = 1013, IDC_GO = 1012;

class StepDlg : public Dialog {
 public:
  StepDlg()
      : Dialog(DialogTemplate{
            u"Passi",
            {
                ctl(ControlKind::Edit, IDC_INPUT).at(0, 0),
                ctl(ControlKind::Edit, IDC_AREA, u"", ES_MULTILINE).at(1, 0).size(200, 80),
                ctl(ControlKind::Button, IDC_GO, u"Vai avanti", BS_DEFPUSHBUTTON).at(2, 0),
                ctl(ControlKind::Button, IDOK, u"Chiudi").at(2, 1),
            }}) {}
  int presses = 0;
  std::vector<Notify> menus;

  VELMO_DECLARE_MESSAGE_MAP()
  void OnGo() { ++presses; }
  void OnMenu(Notify& n) { menus.push_back(n); }
};

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(StepDlg, Dialog)
  on_bn_clicked(IDC_GO, &StepDlg::OnGo),
  on_notify(NM_RCLICK, IDC_AREA, &StepDlg::OnMenu),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dlg.Create(nullptr, true));
    pump_until_idle();
  }
  void TearDown() override { dlg.DestroyWindow(); }
  StepDlg dlg;
};

TEST_F(EditTest, EnterInTheInputFieldPressesTheDefaultButton) {
  Wnd* input = dlg.GetDlgItem(IDC_INPUT);
  input->SetFocus();
  sim_key_down(*input, VK_RETURN);
  EXPECT_EQ(dlg.presses, 1);
  EXPECT_TRUE(dlg.IsWindowVisible()) << "Enter is not Chiudi";
  sim_char(*input, u'a');
  EXPECT_EQ(dlg.presses, 1) << "other keys type";
  EXPECT_EQ(dlg.GetDlgItemTextW(IDC_INPUT), u"a");
}

TEST_F(EditTest, ColoursPaintTheAreaAndAreKeptWhenReadOnly) {
  auto* area = dlg.Item<Edit>(IDC_AREA);
  area->SetColours({255, 255, 200}, {60, 60, 60});
  area->SetReadOnly(true);
  area->SetWindowText(std::u16string(u"WWWWWWWW\r\nWWWWWWWW"));
  pump_until_idle();
  auto shot = grab_window(*area);
  ASSERT_NE(shot, nullptr);
  int back = 0, text = 0;
  for (int y = 0; y < shot->height(); ++y)
    for (int x = 0; x < shot->width(); ++x) {
      const auto c = shot->get_pixel(x, y);
      if (c.r() == 60 && c.g() == 60 && c.b() == 60) ++back;
      if (c.r() > 200 && c.g() > 200 && c.b() > 150 && c.b() < 230) ++text;
    }
  EXPECT_GT(back, shot->width() * shot->height() / 2);
  EXPECT_GT(text, 10) << "light yellow letters";
  EXPECT_EQ(area->GetLineCount(), 2) << "\\r\\n is one line break";
}

TEST_F(EditTest, RightClickNotifiesTheDialogWithThePointOnScreen) {
  auto* area = dlg.Item<Edit>(IDC_AREA);
  area->SetContextMenuNotify(true);
  area->SetContextMenuNotify(true);  // once is enough: still one notification
  sim_context_menu(*area, {10, 12});
  ASSERT_EQ(dlg.menus.size(), 1u);
  EXPECT_EQ(dlg.menus[0].id, IDC_AREA);
  EXPECT_EQ(dlg.menus[0].code, NM_RCLICK);
  const Point origin = area->ClientToScreen({0, 0});
  EXPECT_GE(dlg.menus[0].point.x, origin.x + 10);
  EXPECT_GE(dlg.menus[0].point.y, origin.y + 12);
}

}  // namespace
}  // namespace uitest
