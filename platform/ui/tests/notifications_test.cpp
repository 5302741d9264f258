// What a dialog hears from its controls when a user acts on them, and what
// the controls answer inside the handler: one case per action, sent as real
// mouse and key events (the table of controls.h).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/custom_wnd.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace uitest {
namespace {

using namespace platform::ui;
namespace user = platform::ui::user;

enum : int32_t {
  IDC_LIST = 2001, IDC_DROP, IDC_EDITABLE, IDC_EDIT, IDC_NOTE, IDC_CHECK, IDC_LABEL,
  IDC_SUBCLASSED, IDC_REPORT, IDC_TAB, IDC_OTHER,
};

// A static taken over by the program, which draws it and watches the mouse
// but leaves the click to the control, as the suite's labels do.
class OwnLabel : public CustomWnd {
 public:
  int presses = 0;

 protected:
  void OnLButtonDown(uint32_t flags, Point p) override {
    ++presses;
    CustomWnd::OnLButtonDown(flags, p);
  }
};

class NotifyDlg : public Dialog {
 public:
  NotifyDlg()
      : Dialog(DialogTemplate{
            u"Notifiche",
            {
                ctl(ControlKind::ListBox, IDC_LIST, u"", LBS_NOTIFY).at(0, 0).size(160, 80),
                ctl(ControlKind::ComboBox, IDC_DROP, u"", CBS_DROPDOWNLIST).at(0, 1),
                ctl(ControlKind::ComboBox, IDC_EDITABLE, u"", CBS_DROPDOWN).at(1, 1),
                ctl(ControlKind::Edit, IDC_EDIT).at(1, 0),
                ctl(ControlKind::Edit, IDC_NOTE, u"", ES_MULTILINE).at(2, 0).size(0, 40),
                ctl(ControlKind::CheckBox, IDC_CHECK, u"Lavorata").at(2, 1),
                ctl(ControlKind::Static, IDC_LABEL, u"Codice ...", SS_NOTIFY).at(3, 0),
                ctl(ControlKind::Static, IDC_SUBCLASSED, u"...", SS_NOTIFY).at(3, 1).size(40, 20),
                ctl(ControlKind::ListView, IDC_REPORT, u"", LVS_SINGLESEL).at(4, 0).span(1, 2).size(300, 100),
                ctl(ControlKind::Tab, IDC_TAB).at(5, 0).span(1, 2),
                ctl(ControlKind::Button, IDC_OTHER, u"Altro").at(6, 0),
            }}) {}

  std::vector<std::string> heard;
  ListCtrl report;
  OwnLabel own;

 protected:
  void DoDataExchange(DataExchange& dx) override { DDX_Control(dx, IDC_REPORT, report); }
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    auto* list = Item<ListBox>(IDC_LIST);
    for (const char16_t* s : {u"Fondi", u"Gallo", u"Itri"}) list->AddString(std::u16string(s));
    for (auto* c : {Item<ComboBox>(IDC_DROP), Item<ComboBox>(IDC_EDITABLE)})
      for (const char16_t* s : {u"Olivo", u"Vite", u"Pascolo"}) c->AddString(std::u16string(s));
    report.InsertColumn(0, std::u16string(u"Particella"), LVCFMT_LEFT, 120);
    for (int i = 0; i < 3; ++i) report.InsertItem(i, std::to_string(1205 + i));
    auto* tab = Item<TabCtrl>(IDC_TAB);
    for (const char16_t* s : {u"Particelle", u"Suolo", u"Piante"}) tab->InsertItem(tab->GetItemCount(), std::u16string(s));
    own.SubclassDlgItem(IDC_SUBCLASSED, this);
    return true;
  }
  VELMO_DECLARE_MESSAGE_MAP()
  void OnListSel() { heard.push_back("LBN_SELCHANGE " + std::to_string(Item<ListBox>(IDC_LIST)->GetCurSel())); }
  void OnListDbl(Notify&) { heard.push_back("LBN_DBLCLK " + std::to_string(Item<ListBox>(IDC_LIST)->GetCurSel())); }
  void OnDrop() { heard.push_back("CBN_SELCHANGE " + std::to_string(Item<ComboBox>(IDC_DROP)->GetCurSel())); }
  void OnEditableSel() { heard.push_back("CBN_SELCHANGE editable " + std::to_string(Item<ComboBox>(IDC_EDITABLE)->GetCurSel())); }
  void OnEditableText() { heard.push_back("CBN_EDITCHANGE " + GetDlgItemText(IDC_EDITABLE)); }
  void OnEdit() { heard.push_back("EN_CHANGE " + GetDlgItemText(IDC_EDIT)); }
  void OnNote() { heard.push_back("EN_CHANGE note"); }
  void OnCheck() { heard.push_back("BN_CLICKED " + std::to_string(Item<Button>(IDC_CHECK)->GetCheck())); }
  void OnLabel() { heard.push_back("STN_CLICKED label"); }
  void OnLabelDbl() { heard.push_back("STN_DBLCLK label"); }
  void OnSubclassed() { heard.push_back("STN_CLICKED subclassed " + std::to_string(own.presses)); }
  void OnReportClick(Notify& n) {
    heard.push_back("NM_CLICK " + std::to_string(n.item) + " sel " + std::to_string(report.GetNextSelectedItem(-1)));
  }
  void OnReportDbl(Notify& n) { heard.push_back("NM_DBLCLK " + std::to_string(n.item)); }
  void OnReportChanged(Notify& n) {
    if (n.value & LVIS_SELECTED) heard.push_back("LVN_ITEMCHANGED " + std::to_string(n.item));
  }
  void OnTab() { heard.push_back("TCN_SELCHANGE " + std::to_string(Item<TabCtrl>(IDC_TAB)->GetCurSel())); }
};

VELMO_BEGIN_MESSAGE_MAP(NotifyDlg, Dialog)
  on_lbn_selchange(IDC_LIST, &NotifyDlg::OnListSel),
  on_lbn_dblclk(IDC_LIST, &NotifyDlg::OnListDbl),
  on_cbn_selchange(IDC_DROP, &NotifyDlg::OnDrop),
  on_cbn_selchange(IDC_EDITABLE, &NotifyDlg::OnEditableSel),
  on_notify(CBN_EDITCHANGE, IDC_EDITABLE, &NotifyDlg::OnEditableText),
  on_en_change(IDC_EDIT, &NotifyDlg::OnEdit),
  on_en_change(IDC_NOTE, &NotifyDlg::OnNote),
  on_bn_clicked(IDC_CHECK, &NotifyDlg::OnCheck),
  on_notify(STN_CLICKED, IDC_LABEL, &NotifyDlg::OnLabel),
  on_notify(STN_DBLCLK, IDC_LABEL, &NotifyDlg::OnLabelDbl),
  on_notify(STN_CLICKED, IDC_SUBCLASSED, &NotifyDlg::OnSubclassed),
  on_notify(NM_CLICK, IDC_REPORT, &NotifyDlg::OnReportClick),
  on_notify(NM_DBLCLK, IDC_REPORT, &NotifyDlg::OnReportDbl),
  on_notify(LVN_ITEMCHANGED, IDC_REPORT, &NotifyDlg::OnReportChanged),
  on_notify(TCN_SELCHANGE, IDC_TAB, &NotifyDlg::OnTab),
VELMO_END_MESSAGE_MAP()

struct Case {
  const char* action;
  std::function<void(NotifyDlg&)> act;
  std::vector<std::string> heard;
};

TEST(Notifications, EachUserActionAndWhatTheHandlerReads) {
  const Case cases[] = {
      {"a click on a list row", [](NotifyDlg& d) { user::choose(*d.Item<ListBox>(IDC_LIST), 1); },
       {"LBN_SELCHANGE 1"}},
      {"the Down key in the list after a click",
       [](NotifyDlg& d) {
         user::choose(*d.Item<ListBox>(IDC_LIST), 0);
         user::key(*d.Item<ListBox>(IDC_LIST), VK_DOWN);
       },
       {"LBN_SELCHANGE 0", "LBN_SELCHANGE 1"}},
      {"the list taking the focus with Tab from the last control",
       [](NotifyDlg& d) {
         user::click(*d.Item<Button>(IDC_OTHER));
         user::key(*d.Item<Button>(IDC_OTHER), VK_TAB);
       },
       {}},
      {"a double click on a list row", [](NotifyDlg& d) { user::double_click_row(*d.Item<ListBox>(IDC_LIST), 2); },
       {"LBN_SELCHANGE 2", "LBN_DBLCLK 2"}},
      {"an entry of a drop list chosen with the mouse", [](NotifyDlg& d) { user::choose(*d.Item<ComboBox>(IDC_DROP), 2); },
       {"CBN_SELCHANGE 2"}},
      {"an entry of an editable combo chosen with the mouse",
       [](NotifyDlg& d) { user::choose(*d.Item<ComboBox>(IDC_EDITABLE), 1); }, {"CBN_SELCHANGE editable 1"}},
      {"typing into an editable combo, which completes nothing",
       [](NotifyDlg& d) { user::type_into(*d.Item<ComboBox>(IDC_EDITABLE), std::u16string(u"Vi")); },
       {"CBN_EDITCHANGE V", "CBN_EDITCHANGE Vi"}},
      {"typing into an edit", [](NotifyDlg& d) { user::type_into(*d.GetDlgItem(IDC_EDIT), std::u16string(u"ab")); },
       {"EN_CHANGE a", "EN_CHANGE ab"}},
      {"the program setting texts", [](NotifyDlg& d) {
         d.SetDlgItemText(IDC_NOTE, std::string("riga"));
         d.SetDlgItemText(IDC_EDITABLE, std::string("Olivo"));
         d.Item<ListBox>(IDC_LIST)->SetCurSel(1);
         d.Item<ComboBox>(IDC_DROP)->SetCurSel(1);
         d.Item<TabCtrl>(IDC_TAB)->SetCurSel(2);
       },
       {}},
      {"a check box clicked, then Space on it",
       [](NotifyDlg& d) {
         user::click(*d.Item<Button>(IDC_CHECK));
         user::key(*d.Item<Button>(IDC_CHECK), VK_SPACE);
       },
       {"BN_CLICKED 1", "BN_CLICKED 0"}},
      {"a notifying static clicked, then double-clicked",
       [](NotifyDlg& d) {
         user::click(*d.GetDlgItem(IDC_LABEL));
         user::double_click(*d.GetDlgItem(IDC_LABEL));
       },
       {"STN_CLICKED label", "STN_CLICKED label", "STN_DBLCLK label"}},
      {"a subclassed static clicked", [](NotifyDlg& d) { user::click(d.own); }, {"STN_CLICKED subclassed 1"}},
      {"a report row clicked, then the space below the rows (which clears the selection)",
       [](NotifyDlg& d) {
         user::click_item(d.report, 1);
         user::click_item(d.report, -1);
       },
       {"LVN_ITEMCHANGED 1", "NM_CLICK 1 sel 1", "NM_CLICK -1 sel -1"}},
      {"a report row double-clicked", [](NotifyDlg& d) { user::double_click_item(d.report, 2); },
       {"LVN_ITEMCHANGED 2", "NM_CLICK 2 sel 2", "NM_DBLCLK 2"}},
      {"the Down key in a report list",
       [](NotifyDlg& d) {
         user::click_item(d.report, 0);
         user::key(d.report, VK_DOWN);
       },
       {"LVN_ITEMCHANGED 0", "NM_CLICK 0 sel 0", "LVN_ITEMCHANGED 1"}},
      {"a tab clicked", [](NotifyDlg& d) { user::choose(*d.Item<TabCtrl>(IDC_TAB), 2); }, {"TCN_SELCHANGE 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    NotifyDlg d;
    ASSERT_TRUE(d.Create(nullptr, true));
    user::settle();
    d.heard.clear();
    c.act(d);
    EXPECT_EQ(d.heard, c.heard);
    d.DestroyWindow();
  }
}

}  // namespace
}  // namespace uitest
