#include "test_dialog.h"

#include "platform/ui/modal_hooks.h"

namespace uitest {

DialogTemplate test_template() {
  using K = ControlKind;
  return DialogTemplate{
      u"Prova controlli \u2014 qualit\u00E0 e citt\u00E0",
      {
          ctl(K::Static, IDC_STATIC, u"Localit\u00E0:").at(0, 0),
          ctl(K::Edit, IDC_NAME, u"", ES_UPPERCASE).at(0, 1),
          ctl(K::Static, IDC_STATIC, u"Parola d'ordine:").at(1, 0),
          ctl(K::Edit, IDC_PASSWORD, u"", ES_PASSWORD).at(1, 1),
          ctl(K::Static, IDC_STATIC, u"Quantit\u00E0 (\u00B0):").at(2, 0),
          ctl(K::Edit, IDC_COUNT, u"", ES_NUMBER).at(2, 1),
          ctl(K::Edit, IDC_NOTE, u"", ES_MULTILINE).at(3, 0).span(1, 2).size(0, 50),
          ctl(K::Edit, IDC_READONLY, u"Perch\u00E9 \u00E8 gi\u00E0 cos\u00EC", ES_READONLY).at(4, 0).span(1, 2),
          ctl(K::GroupBox, IDC_GROUP, u"Opzioni pi\u00F9 usate").at(5, 0).span(1, 2),
          ctl(K::CheckBox, IDC_CHECK, u"Propriet\u00E0 verificata").in(IDC_GROUP).at(0, 0),
          ctl(K::Radio, IDC_RADIO_A, u"Virt\u00F9", WS_GROUP).in(IDC_GROUP).at(1, 0),
          ctl(K::Radio, IDC_RADIO_B, u"Libert\u00E0").in(IDC_GROUP).at(1, 1),
          ctl(K::Radio, IDC_RADIO_C, u"Unit\u00E0").in(IDC_GROUP).at(1, 2),
          ctl(K::ComboBox, IDC_COMBO, u"", CBS_DROPDOWNLIST | CBS_SORT).at(6, 0),
          ctl(K::ListBox, IDC_LIST, u"", LBS_SORT | LBS_NOTIFY).at(6, 1).size(0, 60),
          ctl(K::ListView, IDC_REPORT, u"", LVS_SHOWSELALWAYS).at(7, 0).span(1, 2).size(320, 90),
          ctl(K::Progress, IDC_PROGRESS).at(8, 0),
          ctl(K::Slider, IDC_SLIDER, u"", TBS_AUTOTICKS).at(8, 1),
          ctl(K::Edit, IDC_SPIN_EDIT, u"", ES_NUMBER).at(9, 0),
          ctl(K::Spin, IDC_SPIN, u"", UDS_AUTOBUDDY | UDS_SETBUDDYINT).at(9, 1),
          ctl(K::DatePicker, IDC_DATE, u"", DTS_SHOWNONE).at(10, 0),
          ctl(K::MonthCalendar, IDC_CAL, u"", MCS_WEEKNUMBERS).at(10, 1),
          ctl(K::Tab, IDC_TAB).at(11, 0).span(1, 2),
          ctl(K::Static, IDC_LABEL, u"Clicca qui per l'unit\u00E0", SS_NOTIFY).at(12, 0),
          ctl(K::Custom, IDC_HOST).at(12, 1).size(40, 20),
          ctl(K::Button, IDC_RED, u"Rosso").at(13, 0),
          ctl(K::Button, IDC_GREEN, u"Verde").at(13, 1),
          ctl(K::Button, IDC_BLUE, u"Blu").at(14, 0),
          ctl(K::Button, IDC_NESTED, u"Apri un'altra finestra\u2026").at(14, 1),
          ctl(K::Button, IDOK, u"OK", BS_DEFPUSHBUTTON).at(15, 0),
          ctl(K::Button, IDCANCEL, u"Annulla").at(15, 1),
      }};
}

VELMO_BEGIN_MESSAGE_MAP(TestDlg, Dialog)
  on_command_range(IDC_RED, IDC_BLUE, &TestDlg::OnColour),
  on_bn_clicked(IDC_CHECK, &TestDlg::OnCheck),
  on_lbn_selchange(IDC_LIST, &TestDlg::OnListSel),
  on_lbn_dblclk(IDC_LIST, &TestDlg::OnListDbl),
  on_cbn_selchange(IDC_COMBO, &TestDlg::OnComboSel),
  on_notify(NM_CLICK, IDC_REPORT, &TestDlg::OnReportClick),
  on_notify(NM_DBLCLK, IDC_REPORT, &TestDlg::OnReportDbl),
  on_notify(LVN_COLUMNCLICK, IDC_REPORT, &TestDlg::OnReportColumn),
  on_notify(STN_CLICKED, IDC_LABEL, &TestDlg::OnLabel),
  on_notify(TCN_SELCHANGE, IDC_TAB, &TestDlg::OnTab),
  on_notify(UDN_DELTAPOS, IDC_SPIN, &TestDlg::OnSpin),
  on_command(IDC_NESTED, &TestDlg::OnNested),
  on_en_change(IDC_NAME, &TestDlg::OnNameChange),
VELMO_END_MESSAGE_MAP()

bool TestDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  for (const char16_t* s : {u"Verona", u"Asti", u"Bari"}) combo.SetItemData(combo.AddString(std::u16string(s)), s[0]);
  if (combo_index >= 0) combo.SetCurSel(combo_index);
  auto* list = Item<ListBox>(IDC_LIST);
  for (const char16_t* s : {u"Zeta", u"alfa", u"Beta"}) list->SetItemData(list->AddString(std::u16string(s)), s[1]);
  report.InsertColumn(0, std::u16string(u"Particella"), LVCFMT_LEFT, 120);
  report.InsertColumn(1, std::u16string(u"Superficie"), LVCFMT_RIGHT, 80);
  report.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  for (int i = 0; i < 3; ++i) {
    int row = report.InsertItem(i, u"P" + std::u16string(1, char16_t(u'1' + i)));
    report.SetItemText(row, 1, std::u16string(1, char16_t(u'7' + i)) + u",5");
    report.SetItemData(row, 100 + i);
  }
  auto* tab = Item<TabCtrl>(IDC_TAB);
  tab->InsertItem(0, std::u16string(u"Suolo"));
  tab->InsertItem(1, std::u16string(u"Piante"));
  tab->InsertItem(2, std::u16string(u"Met\u00E0"));
  Item<SpinButtonCtrl>(IDC_SPIN)->SetRange(0, 10);
  Item<SpinButtonCtrl>(IDC_SPIN)->SetPos(3);
  Item<SliderCtrl>(IDC_SLIDER)->SetRange(0, 20);
  Item<ProgressCtrl>(IDC_PROGRESS)->SetPos(40);
  events.clear();  // loading the controls above is not user activity
  return true;
}

void TestDlg::DoDataExchange(DataExchange& dx) {
  DDX_Control(dx, IDC_REPORT, report);
  DDX_Control(dx, IDC_COMBO, combo);
  DDX_Text(dx, IDC_NAME, name);
  DDX_Text(dx, IDC_PASSWORD, password);
  DDX_Text(dx, IDC_COUNT, count);
  DDV_MinMaxInt(dx, count, -10000, 10000);
  DDX_Text(dx, IDC_NOTE, note);
  DDX_Check(dx, IDC_CHECK, check);
  DDX_Radio(dx, IDC_RADIO_A, radio);
  DDX_CBIndex(dx, IDC_COMBO, combo_index);
  DDX_DateTime(dx, IDC_DATE, date);
}

void TestDlg::OnColour(int32_t id) { events.push_back("colour " + std::to_string(id)); }
void TestDlg::OnCheck() { events.push_back("check " + std::to_string(IsDlgButtonChecked(IDC_CHECK))); }
void TestDlg::OnListSel() { events.push_back("list sel " + std::to_string(Item<ListBox>(IDC_LIST)->GetCurSel())); }
void TestDlg::OnListDbl(Notify& n) { events.push_back("list dbl " + std::to_string(n.item)); }
void TestDlg::OnComboSel() { events.push_back("combo sel " + combo.GetLBText(combo.GetCurSel())); }
void TestDlg::OnReportClick(Notify& n) { events.push_back("report click " + std::to_string(n.item)); }
void TestDlg::OnReportDbl(Notify& n) {
  events.push_back("report dbl " + std::to_string(report.GetItemData(n.item)));
}
void TestDlg::OnReportColumn(Notify& n) { events.push_back("report column " + std::to_string(n.sub_item)); }
void TestDlg::OnLabel() { events.push_back("label"); }
void TestDlg::OnTab() { events.push_back("tab " + std::to_string(Item<TabCtrl>(IDC_TAB)->GetCurSel())); }
void TestDlg::OnSpin(Notify& n) {
  events.push_back("spin " + std::to_string(n.item) + (n.value > 0 ? " up" : " down"));
}
void TestDlg::OnNested() {
  TestDlg inner(this);
  inner.nesting_depth = nesting_depth + 1;
  nested_result = inner.DoModal();
  events.push_back("nested " + std::to_string(nested_result));
}
void TestDlg::OnNameChange() { events.push_back("name change"); }

}  // namespace uitest
