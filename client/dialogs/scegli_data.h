// CScegliData: the modal choice of one day on a month calendar (the date of
// a field check). After IDOK date_text holds the day as eight digits, year,
// month and day, zero-padded ("20260404"); after a cancel it stays empty.
// The caption is the catalogue's scegli_dlg/caption_data_campo, "Choose"
// without it.
//
// The catalogue is the caller's and outlives the dialog. UI thread only.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace velmo {

class settings_store;

inline constexpr int32_t IDD_SCEGLI_DATA = 194;
inline constexpr int32_t IDC_SCEGLI_CALENDAR = 1046;

class CScegliData : public platform::ui::Dialog {
 public:
  explicit CScegliData(const settings_store& catalogue, platform::ui::Wnd* parent = nullptr);

  std::string date_text;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  const settings_store& catalogue_;
};

}  // namespace velmo
