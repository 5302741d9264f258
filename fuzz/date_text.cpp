// Date texts: compact dates into fields and calendar records, the second
// before, and display masks. Input: the date text, then after the first
// NUL a mask.
#include <cstdint>
#include <ctime>
#include <string_view>

#include "core/date_text.h"
#include "fuzz/fuzz_input.h"
#include "platform/base/codepage.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t nul = text.find('\0');
  const std::string_view date = text.substr(0, nul);
  const std::string_view mask = nul == std::string_view::npos ? kDateMask : text.substr(nul + 1);
  int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  parse_compact_date_fields(date, y, mo, d, h, mi, s);
  velmo_fuzz::touch(format_compact_datetime(y, mo, d, h, mi, s));
  std::tm tm{};
  parse_compact_date(date, tm);
  velmo_fuzz::touch(previous_second_text(date));
  velmo_fuzz::touch(apply_date_mask(date, mask));
  velmo_fuzz::touch(format_date_text(date));
  const std::u16string wide = platform::cp1252_to_utf16(date);
  velmo_fuzz::touch(apply_date_mask_w(wide, platform::cp1252_to_utf16(mask)));
  velmo_fuzz::touch(format_date_text_w(wide));
  return 0;
}
