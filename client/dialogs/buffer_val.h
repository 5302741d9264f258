// CBufferVal: dialog 229 "Buffer suolo", the width in centimetres by which
// "Buffer Suolo" enlarges the selected soil polygons. It proposes the last
// width confirmed (USER "buff_val_cm" of the user settings, "150" when
// there is none; a text that is no number shows 0) and, on OK, takes only
// a whole number within -10000 and 10000 (the data exchange's message
// otherwise) that is at least 1 (below that it stays open without a word),
// stores it and ends. "Annulla" stores nothing.
//
// The settings store is the caller's and outlives the dialog. UI thread
// only.
#pragma once

#include <cstdint>

#include "platform/ui/dialog.h"

namespace velmo {

class settings_store;

inline constexpr int32_t IDD_BUFFER_VAL = 229;
inline constexpr int32_t IDC_BUFFER_VAL = 1002;

class CBufferVal : public platform::ui::Dialog {
 public:
  explicit CBufferVal(settings_store& settings, platform::ui::Wnd* parent = nullptr);
  ~CBufferVal() override;

  int32_t m_nBufferCm = 0;

  void OnOK() override;

 protected:
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  settings_store& settings_;

  VELMO_DECLARE_MESSAGE_MAP()
};

}  // namespace velmo
