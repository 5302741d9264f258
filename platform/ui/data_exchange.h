// Data exchange between a dialog's members and its controls, run by
// Dialog::UpdateData through the dialog's DoDataExchange:
//
//   void MyDlg::DoDataExchange(DataExchange& dx) {
//     DDX_Control(dx, IDC_LIST, m_list);
//     DDX_Text(dx, IDC_COUNT, m_count);
//     DDV_MinMaxInt(dx, m_count, -10000, 10000);
//     DDX_Check(dx, IDC_ALL, m_all);
//   }
//
// Loading (saving() false) writes members into controls; saving reads and
// checks them. A refused value shows the refusal message (caption: the
// program's title, exclamation icon), focuses the control and stops the
// exchange; UpdateData then returns false and the later members keep their
// old values. The DDV checks apply to the control of the DDX call just
// before them. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/types.h"

namespace platform::ui {

class Dialog;
class Wnd;

class DataExchange {
 public:
  DataExchange(Dialog& dlg, bool save_and_validate) : dlg_(dlg), save_(save_and_validate) {}
  bool saving() const { return save_; }
  Dialog& dialog() const { return dlg_; }

  // Internal to the DDX/DDV functions.
  void PrepareControl(int32_t id) { last_id_ = id; }
  int32_t last_control() const { return last_id_; }
  // Shows `message`, focuses the last control and stops the exchange.
  [[noreturn]] void Fail(const std::u16string& message);

 private:
  Dialog& dlg_;
  bool save_;
  int32_t last_id_ = 0;
};

// The refusal texts.
std::u16string ddx_message_not_int();
std::u16string ddx_message_not_number();
std::u16string ddx_message_int_range(int64_t min, int64_t max);
std::u16string ddx_message_max_chars(int max);

void DDX_Text(DataExchange& dx, int32_t id, std::string& value);     // Windows-1252
void DDX_Text(DataExchange& dx, int32_t id, std::u16string& value);
void DDX_Text(DataExchange& dx, int32_t id, int32_t& value);
void DDX_Text(DataExchange& dx, int32_t id, uint32_t& value);
void DDX_Text(DataExchange& dx, int32_t id, double& value);
void DDX_Check(DataExchange& dx, int32_t id, int& value);
void DDX_Check(DataExchange& dx, int32_t id, bool& value);
// Index of the checked button of the radio group that starts at `first_id`
// (-1 = none).
void DDX_Radio(DataExchange& dx, int32_t first_id, int& index);
void DDX_CBIndex(DataExchange& dx, int32_t id, int& index);
void DDX_CBString(DataExchange& dx, int32_t id, std::u16string& value);
void DDX_LBIndex(DataExchange& dx, int32_t id, int& index);
void DDX_DateTime(DataExchange& dx, int32_t id, Date& value);
// Binds `member` to the control, once; later calls do nothing.
void DDX_Control(DataExchange& dx, int32_t id, Wnd& member);

void DDV_MinMaxInt(DataExchange& dx, int32_t value, int32_t min, int32_t max);
void DDV_MinMaxUInt(DataExchange& dx, uint32_t value, uint32_t min, uint32_t max);
void DDV_MinMaxDouble(DataExchange& dx, double value, double min, double max);
// Loading sets the edit's length limit; saving refuses a longer text.
void DDV_MaxChars(DataExchange& dx, const std::string& value, int max);
void DDV_MaxChars(DataExchange& dx, const std::u16string& value, int max);

}  // namespace platform::ui
