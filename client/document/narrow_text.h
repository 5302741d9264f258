// NarrowText: a text as the operations that take narrow texts want it,
// made from a dialog's wide text (Windows-1252, what the code page lacks
// becomes "?") or from an integer (its decimal text). The wide text stays
// empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/codepage.h"

namespace velmo {

struct NarrowText {
  explicit NarrowText(std::u16string_view wide) : narrow(platform::utf16_to_cp1252(wide)) {}
  explicit NarrowText(int32_t value) : narrow(std::to_string(value)) {}

  std::string narrow;
  std::u16string wide;
};

}  // namespace velmo
