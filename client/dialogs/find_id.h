// CFindId: dialog 204, "Cerca Particella", the entry of a parcel id (edit
// 1002, at most 9 characters: a tenth is not taken, and OK refuses a longer
// text with the data exchange's message and stays open). After IDOK
// parcel_id holds the text as it was typed, unchecked: the opener decides
// whether it names a parcel. After a cancel it keeps what it had.
// UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"

namespace velmo {

inline constexpr int32_t IDD_FIND_ID = 204;
inline constexpr int32_t IDC_FIND_ID = 1002;
inline constexpr int kFindIdMaxChars = 9;

class CFindId : public platform::ui::Dialog {
 public:
  explicit CFindId(platform::ui::Wnd* parent = nullptr);

  std::u16string parcel_id;

 protected:
  void DoDataExchange(platform::ui::DataExchange& dx) override;
};

}  // namespace velmo
