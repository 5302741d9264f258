// CNota: dialog 211, "Scrivi NOTA", a free note (edit 1002, several lines,
// no length limit). The opener may preset `note`; after IDOK it holds the
// text as typed (empty when nothing was), which the opener converts and
// sends; after a cancel it keeps what it had. The field viewer's form is
// the same dialog under id 143 with the edit 1026.
// UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"

namespace velmo {

inline constexpr int32_t IDD_NOTA = 211;
inline constexpr int32_t IDC_NOTA = 1002;
inline constexpr int32_t IDD_NOTA_FIELD_VIEWER = 143;
inline constexpr int32_t IDC_NOTA_FIELD_VIEWER = 1026;

class CNota : public platform::ui::Dialog {
 public:
  explicit CNota(platform::ui::Wnd* parent = nullptr, int32_t dialog_id = IDD_NOTA,
                 int32_t edit_id = IDC_NOTA);

  std::u16string note;

 protected:
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  int32_t edit_id_;
};

}  // namespace velmo
