#include "client/dialogs/foglio_label.h"

#include "platform/base/codepage.h"

namespace velmo {

namespace {

char16_t upper_letter(char16_t c) {
  if (c >= u'a' && c <= u'z') return char16_t(c - 32);
  // à..þ over À..Þ, except the division sign.
  if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return char16_t(c - 32);
  switch (c) {
    case 0x00FF:
      return 0x0178;  // ÿ Ÿ
    case 0x0161:
      return 0x0160;  // š Š
    case 0x0153:
      return 0x0152;  // œ Œ
    case 0x017E:
      return 0x017D;  // ž Ž
    default:
      return c;
  }
}

}  // namespace

std::u16string upper_cp1252(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = upper_letter(c);
  return out;
}

std::u16string MakeFoglioLabel(std::u16string_view name, std::u16string_view section,
                               int32_t sheet_number) {
  std::u16string label = upper_cp1252(name);
  label += u" F. ";
  label += platform::cp1252_to_utf16(std::to_string(sheet_number));
  if (!section.empty() && section != u" ") {
    label += u" S. ";
    label += section;
  }
  return label;
}

}  // namespace velmo
