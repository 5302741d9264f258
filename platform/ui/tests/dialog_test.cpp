#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/ui/input_sim.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/resources.h"
#include "platform/ui/wnd_qt.h"
#include "test_dialog.h"
#include "platform/ui/testing/user_driver.h"

namespace uitest {
namespace {

// Hooks that fail the test on anything unexpected and record message boxes.
struct Recorder {
  std::vector<MessageBoxCall> boxes;
  std::function<int(Dialog&)> on_dialog;

  ModalHooks hooks() {
    ModalHooks h;
    h.dialog = [this](Dialog& d) { return on_dialog ? on_dialog(d) : kNoAnswer; };
    h.message_box = [this](const MessageBoxCall& c) {
      boxes.push_back(c);
      return IDOK;
    };
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    return h;
  }
};

TEST(DialogTest, LoadsMembersIntoControlsAndSavesThemBackOnOk) {
  Recorder rec;
  rec.on_dialog = [](Dialog& d) {
    auto& t = static_cast<TestDlg&>(d);
    // Loading wrote the members, accents and the code page intact.
    EXPECT_EQ(t.GetDlgItemTextW(IDC_NAME), u"Qualit\u00E0");
    EXPECT_EQ(t.GetDlgItemTextW(IDC_PASSWORD), u"perch\u00E8");
    EXPECT_EQ(t.GetDlgItemText(IDC_COUNT), "5");
    EXPECT_EQ(t.IsDlgButtonChecked(IDC_RADIO_B), 1);
    EXPECT_EQ(t.GetCheckedRadioButton(IDC_RADIO_A, IDC_RADIO_C), IDC_RADIO_B);
    EXPECT_TRUE(t.Item<DateTimeCtrl>(IDC_DATE)->GetTime().empty());
    EXPECT_EQ(t.combo.GetCurSel(), -1);
    // Sorted combo and list: case-insensitive order, item data follows.
    EXPECT_EQ(t.combo.GetLBText(0), "Asti");
    EXPECT_EQ(t.combo.GetItemData(2), u'V');
    auto* list = t.Item<ListBox>(IDC_LIST);
    EXPECT_EQ(list->GetText(0), "alfa");
    EXPECT_EQ(list->GetText(2), "Zeta");
    EXPECT_EQ(list->GetItemData(1), u'e');

    t.SetDlgItemText(IDC_NAME, std::string("Citt\xE0"));
    t.SetDlgItemText(IDC_PASSWORD, std::u16string(u"s\u00EC \u20AC"));
    t.SetDlgItemText(IDC_COUNT, std::string("-42"));
    t.SetDlgItemText(IDC_NOTE, std::u16string(u"riga 1\nriga 2"));
    platform::ui::user::click(*t.Item<Button>(IDC_CHECK));
    platform::ui::user::click(*t.Item<Button>(IDC_RADIO_C));
    platform::ui::user::choose(t.combo, 1);
    t.Item<DateTimeCtrl>(IDC_DATE)->SetTime({2024, 2, 29});
    return IDOK;
  };
  ScopedModalHooks hooks(rec.hooks());
  TestDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.name, u"Citt\u00E0");
  EXPECT_EQ(dlg.password, "s\xEC \x80");  // the euro sign is 0x80 in the code page
  EXPECT_EQ(dlg.count, -42);
  EXPECT_EQ(dlg.note, u"riga 1\nriga 2");
  EXPECT_TRUE(dlg.check);
  EXPECT_EQ(dlg.radio, 2);
  EXPECT_EQ(dlg.combo_index, 1);
  EXPECT_EQ(dlg.date, (Date{2024, 2, 29}));
  EXPECT_TRUE(rec.boxes.empty());
  // The controls went with the window; the bound member reads as empty.
  EXPECT_FALSE(dlg.IsWindow());
  EXPECT_FALSE(dlg.report.IsWindow());
  EXPECT_EQ(dlg.report.GetItemCount(), 0);
}

TEST(DialogTest, CancelKeepsMembersAndEscapeAndCloseBoxCancel) {
  struct Case {
    const char* how;
    std::function<int(Dialog&)> act;
  };
  const std::vector<Case> cases = {
      {"hook answers IDCANCEL", [](Dialog&) { return IDCANCEL; }},
      {"Cancel button", [](Dialog& d) { platform::ui::user::click(*d.Item<Button>(IDCANCEL)); return kNoAnswer; }},
      {"Escape key", [](Dialog& d) { sim_key_down(d, VK_ESCAPE); return kNoAnswer; }},
      {"close box", [](Dialog& d) { d.impl().widget->close(); return kNoAnswer; }},
      {"custom end id", [](Dialog& d) { d.EndDialog(77); return kNoAnswer; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Recorder rec;
    rec.on_dialog = [&](Dialog& d) {
      d.SetDlgItemText(IDC_NAME, std::string("cambiato"));
      return c.act(d);
    };
    ScopedModalHooks hooks(rec.hooks());
    TestDlg dlg;
    int r = dlg.DoModal();
    EXPECT_EQ(r, std::string(c.how) == "custom end id" ? 77 : IDCANCEL);
    EXPECT_EQ(dlg.name, u"Qualit\u00E0");
  }
}

TEST(DialogTest, IntegerExchangeRefusesBadTextsWithTheMessageAndKeepsTheDialogOpen) {
  Recorder rec;
  struct Step {
    const char* text;
    const char16_t* message;  // nullptr: accepted
  };
  const std::vector<Step> steps = {
      {"20000", u"Immettere un numero intero compreso tra -10000 e 10000."},
      {"-10001", u"Immettere un numero intero compreso tra -10000 e 10000."},
      {"12a", u"Immettere un numero intero."},
      {"", u"Immettere un numero intero."},
      {"99999999999", u"Immettere un numero intero."},
      {" 10000 ", nullptr},
  };
  rec.on_dialog = [&](Dialog& d) {
    for (const Step& s : steps) {
      SCOPED_TRACE(s.text);
      size_t before = rec.boxes.size();
      d.SetDlgItemText(IDC_COUNT, std::string(s.text));
      platform::ui::user::click(*d.Item<Button>(IDOK));
      if (!s.message) break;
      EXPECT_EQ(rec.boxes.size(), before + 1);
      if (rec.boxes.size() != before + 1) break;
      EXPECT_EQ(rec.boxes.back().text, s.message);
      EXPECT_EQ(rec.boxes.back().icon, MB_ICONEXCLAMATION);
      EXPECT_EQ(rec.boxes.back().buttons, MB_OK);
      EXPECT_TRUE(d.IsModalRunning());
    }
    return kNoAnswer;
  };
  ScopedModalHooks hooks(rec.hooks());
  TestDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.count, 10000);
}

TEST(DialogTest, CommandTableReachesHandlersForEveryControlKind) {
  Recorder rec;
  std::vector<std::string> seen;
  rec.on_dialog = [&](Dialog& d) {
    auto& t = static_cast<TestDlg&>(d);
    platform::ui::user::click(*t.Item<Button>(IDC_GREEN));
    platform::ui::user::click(*t.Item<Button>(IDC_RED));
    platform::ui::user::click(*t.Item<Button>(IDC_BLUE));
    platform::ui::user::click(*t.Item<Button>(IDC_CHECK));
    platform::ui::user::choose(*t.Item<ListBox>(IDC_LIST), 2);
    platform::ui::user::double_click_row(*t.Item<ListBox>(IDC_LIST), 1);
    platform::ui::user::choose(t.combo, 2);
    platform::ui::user::click_item(t.report, 1);
    platform::ui::user::double_click_item(t.report, 2);
    platform::ui::user::click_header(t.report, 1);
    platform::ui::user::choose(*t.Item<TabCtrl>(IDC_TAB), 2);
    platform::ui::user::click_spin(*t.Item<SpinButtonCtrl>(IDC_SPIN), 1);
    sim_click(*t.GetDlgItem(IDC_LABEL), MouseButton::Left, {2, 2});
    t.SetDlgItemText(IDC_NAME, std::string("X"));
    // Programmatic selection changes do not notify.
    t.Item<TabCtrl>(IDC_TAB)->SetCurSel(0);
    t.Item<ListBox>(IDC_LIST)->SetCurSel(0);
    t.combo.SetCurSel(0);
    seen = t.events;
    EXPECT_EQ(t.GetDlgItemText(IDC_SPIN_EDIT), "4");
    EXPECT_EQ(t.report.GetSelectionMark(), 2);
    EXPECT_EQ(t.report.GetNextSelectedItem(-1), 2);
    return IDCANCEL;
  };
  ScopedModalHooks hooks(rec.hooks());
  TestDlg dlg;
  dlg.DoModal();
  const std::vector<std::string> expected = {
      "colour 1051", "colour 1050", "colour 1052", "check 1",
      "list sel 2", "list sel 1", "list dbl 1", "combo sel Verona",
      "report click 1", "report click 2", "report dbl 102", "report column 1",
      "tab 2", "spin 3 up", "label", "name change",
  };
  EXPECT_EQ(seen, expected);
}

// A derived table is searched before its base's: the derived class takes one
// id of the range for itself.
class OverridingDlg : public TestDlg {
  VELMO_DECLARE_MESSAGE_MAP()
  void OnGreen() { events.push_back("green of the derived class"); }
};
VELMO_BEGIN_MESSAGE_MAP(OverridingDlg, TestDlg)
  on_command(IDC_GREEN, &OverridingDlg::OnGreen),
VELMO_END_MESSAGE_MAP()

TEST(DialogTest, DerivedTableWinsOverTheBaseRange) {
  Recorder rec;
  std::vector<std::string> seen;
  rec.on_dialog = [&](Dialog& d) {
    auto& t = static_cast<OverridingDlg&>(d);
    platform::ui::user::click(*t.Item<Button>(IDC_GREEN));
    platform::ui::user::click(*t.Item<Button>(IDC_BLUE));
    seen = t.events;
    return IDCANCEL;
  };
  ScopedModalHooks hooks(rec.hooks());
  OverridingDlg dlg;
  dlg.DoModal();
  EXPECT_EQ(seen, (std::vector<std::string>{"green of the derived class", "colour 1052"}));
}

TEST(DialogTest, ModalDialogOpensAnotherFromInsideAHandler) {
  Recorder rec;
  std::vector<int> depths;
  rec.on_dialog = [&](Dialog& d) {
    auto& t = static_cast<TestDlg&>(d);
    depths.push_back(t.nesting_depth);
    if (t.nesting_depth < 2) {
      platform::ui::user::click(*t.Item<Button>(IDC_NESTED));  // runs a nested modal loop
      EXPECT_TRUE(t.IsModalRunning());
      return IDOK;
    }
    t.SetDlgItemText(IDC_COUNT, std::string("7"));
    return 55;
  };
  ScopedModalHooks hooks(rec.hooks());
  TestDlg outer;
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_EQ(depths, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(outer.nested_result, IDOK);
  EXPECT_EQ(outer.events.back(), "nested 1");
}

TEST(DialogTest, ModelessDialogLivesUntilDestroyed) {
  Recorder rec;
  ScopedModalHooks hooks(rec.hooks());
  TestDlg dlg;
  ASSERT_TRUE(dlg.Create(nullptr, true));
  EXPECT_TRUE(dlg.IsWindowVisible());
  platform::ui::user::click(*dlg.Item<Button>(IDC_RED));
  EXPECT_EQ(dlg.events, std::vector<std::string>{"colour 1050"});
  platform::ui::user::click(*dlg.Item<Button>(IDOK));  // exchange, then hide
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_TRUE(dlg.IsWindow());
  dlg.ShowWindow(true);
  EXPECT_TRUE(dlg.IsWindowVisible());
  dlg.DestroyWindow();
  EXPECT_FALSE(dlg.IsWindow());
  EXPECT_EQ(dlg.GetDlgItem(IDC_RED), nullptr);
}

TEST(DialogTest, UnansweredDialogEndsWithAbortAndIsReported) {
  std::vector<std::string> reports;
  ModalHooks h;
  h.unanswered = [&](const std::string& what) { reports.push_back(what); };
  ScopedModalHooks hooks(h);
  TestDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDABORT);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("qualit\xC3\xA0"), std::string::npos);  // caption, as UTF-8
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// A title is never cut: the dialog is at least as wide as its caption, the
// template's and one set later, fixed size or not.
TEST(DialogTest, ADialogIsAtLeastAsWideAsItsCaption) {
  const std::u16string long_caption = u"Scegli l'elenco di lavorazione della campagna";
  const std::u16string longer = long_caption + u" e del lavoro";
  auto title_width = [](const Dialog& d, const std::u16string& text) {
    QFont bold = d.impl().widget->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(QString::fromStdU16String(text));
  };
  for (uint32_t style : {0u, DS_RESIZABLE}) {
    std::vector<int> widths;
    Recorder rec;
    rec.on_dialog = [&](Dialog& d) {
      widths.push_back(d.GetClientRect().Width());
      EXPECT_GT(widths.back(), title_width(d, long_caption)) << style;
      d.SetWindowText(longer);
      pump_until_idle();
      widths.push_back(d.GetClientRect().Width());
      EXPECT_GT(widths.back(), title_width(d, longer)) << style;
      return IDOK;
    };
    ScopedModalHooks hooks(rec.hooks());
    DialogTemplate t{long_caption, {ctl(ControlKind::Button, IDOK, u"OK").at(0, 0)}};
    t.style = style;
    Dialog d(t);
    EXPECT_EQ(d.DoModal(), IDOK);
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_GT(widths[1], widths[0]) << style;
  }
  // A short caption leaves the content's own width.
  std::vector<int> widths;
  for (const char16_t* caption : {u"", u"Login"}) {
    Recorder rec;
    rec.on_dialog = [&](Dialog& d) {
      widths.push_back(d.GetClientRect().Width());
      return IDOK;
    };
    ScopedModalHooks hooks(rec.hooks());
    Dialog d(DialogTemplate{
        caption, {ctl(ControlKind::Static, IDC_STATIC, std::u16string(60, u'x')).at(0, 0)}});
    d.DoModal();
  }
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_EQ(widths[0], widths[1]);
}

TEST(DialogTest, TemplateByResourceIdAndAMissingOne) {
  resources::add_dialog(130, DialogTemplate{u"Login", {ctl(ControlKind::Edit, 1002, u"").at(0, 0),
                                                      ctl(ControlKind::Edit, 1003, u"", ES_PASSWORD).at(1, 0),
                                                      ctl(ControlKind::Button, IDOK, u"OK").at(2, 0)}});
  Recorder rec;
  rec.on_dialog = [](Dialog& d) {
    EXPECT_EQ(d.GetWindowTextW(), u"Login");
    EXPECT_NE(d.Item<Edit>(1003), nullptr);
    return IDOK;
  };
  ScopedModalHooks hooks(rec.hooks());
  Dialog login(130);
  EXPECT_EQ(login.DoModal(), IDOK);
  Dialog missing(4242);
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_FALSE(missing.Create());
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// Where dialogs open: on a shown owner's centre, on the screen's centre when
// the owner is not shown yet, and no larger than the screen's work area
// (1280 x 1024 for the tests), their rows then scrolling.
TEST(DialogPlacement, CentredOnTheOwnerOrTheScreenAndNeverLargerThanTheScreen) {
  auto rows = [](int n) {
    DialogTemplate t{u"Righe", {}};
    for (int i = 0; i < n; ++i)
      t.controls.push_back(ctl(ControlKind::Edit, 3000 + i).at(i, 0).size(200, 30));
    return t;
  };
  auto centre = [](const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  Dialog owner(rows(3));
  ASSERT_TRUE(owner.Create(nullptr, false));
  Dialog early(rows(2), &owner);
  ASSERT_TRUE(early.Create(&owner, true));
  const Point screen_centre{640, 512};
  EXPECT_NEAR(centre(early.GetWindowRect()).x, screen_centre.x, 30) << "owner not shown: the screen's centre";
  EXPECT_NEAR(centre(early.GetWindowRect()).y, screen_centre.y, 40);
  owner.ShowWindow(true);
  owner.MoveWindow({100, 100, 500, 400});
  Dialog later(rows(2), &owner);
  ASSERT_TRUE(later.Create(&owner, true));
  const Rect o = owner.GetWindowRect();
  EXPECT_NEAR(centre(later.GetWindowRect()).x, centre(o).x, 30) << "on its owner";
  EXPECT_NEAR(centre(later.GetWindowRect()).y, centre(o).y, 40);
  Dialog tall(rows(60));
  ASSERT_TRUE(tall.Create(nullptr, true));
  const Rect r = tall.GetWindowRect();
  EXPECT_LE(r.Height(), 1024);
  EXPECT_GE(r.Height(), 600) << "as tall as the screen allows";
  // The last row is reached by scrolling, as the user does.
  platform::ui::user::type_into(*tall.GetDlgItem(3059), std::u16string(u"ultima"));
  EXPECT_EQ(tall.GetDlgItemText(3059), "ultima");
}

}  // namespace
}  // namespace uitest
