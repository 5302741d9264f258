// A dialog with one control of every kind, shared by the tests.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_ctrl.h"

namespace uitest {

using namespace platform::ui;

enum : int32_t {
  IDC_NAME = 1001, IDC_PASSWORD, IDC_COUNT, IDC_NOTE, IDC_READONLY,
  IDC_CHECK = 1010, IDC_RADIO_A, IDC_RADIO_B, IDC_RADIO_C,
  IDC_COMBO = 1020, IDC_LIST, IDC_REPORT,
  IDC_PROGRESS = 1030, IDC_SLIDER, IDC_SPIN_EDIT, IDC_SPIN, IDC_DATE, IDC_CAL, IDC_TAB, IDC_LABEL,
  IDC_GROUP = 1040,
  IDC_RED = 1050, IDC_GREEN, IDC_BLUE,
  IDC_NESTED = 1060,
  IDC_HOST = 1070,
};

DialogTemplate test_template();

class TestDlg : public Dialog {
 public:
  explicit TestDlg(Wnd* parent = nullptr) : Dialog(test_template(), parent) {}

  // Members exchanged with the controls.
  std::u16string name = u"Qualit\u00E0";
  std::string password = "perch\xE8";  // Windows-1252
  int32_t count = 5;
  std::u16string note = u"Prima riga";
  bool check = false;
  int radio = 1;
  int combo_index = -1;
  Date date;
  ListCtrl report;  // bound with DDX_Control
  ComboBox combo;

  // What the handlers saw.
  std::vector<std::string> events;
  int nested_result = 0;
  int nesting_depth = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(DataExchange& dx) override;

  VELMO_DECLARE_MESSAGE_MAP()
  void OnColour(int32_t id);
  void OnCheck();
  void OnListSel();
  void OnListDbl(Notify& n);
  void OnComboSel();
  void OnReportClick(Notify& n);
  void OnReportDbl(Notify& n);
  void OnReportColumn(Notify& n);
  void OnLabel();
  void OnTab();
  void OnSpin(Notify& n);
  void OnNested();
  void OnNameChange();
};

}  // namespace uitest
