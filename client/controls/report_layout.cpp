#include "client/controls/report_layout.h"

#include "platform/base/codepage.h"
#include "platform/base/numtext.h"

namespace velmo {

namespace {

// The non-empty pieces of `text` between the separators.
std::vector<std::u16string_view> pieces(std::u16string_view text, char16_t sep) {
  std::vector<std::u16string_view> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(sep, start);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

int32_t to_int(std::u16string_view field) {
  const int64_t v = platform::parse_int(platform::utf16_to_cp1252(field));
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

}  // namespace

std::vector<report_column> parse_report_layout(std::u16string_view layout) {
  std::vector<report_column> columns;
  for (std::u16string_view entry : pieces(layout, u';')) {
    const std::vector<std::u16string_view> fields = pieces(entry, u',');
    if (fields.empty()) continue;
    report_column c;
    c.caption = std::u16string(fields[0]);
    if (fields.size() > 1) c.width = to_int(fields[1]);
    if (fields.size() > 2) {
      const int32_t a = to_int(fields[2]);
      c.alignment = a == kLayoutCentre || a == kLayoutRight ? a : kLayoutLeft;
    }
    columns.push_back(std::move(c));
  }
  return columns;
}

}  // namespace velmo
