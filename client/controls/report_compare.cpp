#include "client/controls/report_compare.h"

#include <cmath>
#include <string>

#include "platform/base/numtext.h"

namespace velmo {

namespace {

bool is_blank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

int hex_digit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

template <class T>
int order(T a, T b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

// Reads an unsigned number of at most `max_digits` digits at `pos`.
std::optional<int32_t> read_number(std::u16string_view t, size_t& pos, size_t max_digits) {
  size_t start = pos;
  int32_t v = 0;
  while (pos < t.size() && is_digit(t[pos]) && pos - start < max_digits)
    v = v * 10 + (t[pos++] - u'0');
  if (pos == start || (pos < t.size() && is_digit(t[pos]))) return std::nullopt;
  return v;
}

// Days from 1 January 1970 of a proleptic Gregorian date.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int days_in_month(int32_t y, int32_t m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

}  // namespace

std::optional<uint32_t> report_hex_value(std::u16string_view t) {
  size_t pos = 0;
  while (pos < t.size() && is_blank(t[pos])) ++pos;
  bool negative = false;
  if (pos < t.size() && (t[pos] == u'+' || t[pos] == u'-')) negative = t[pos++] == u'-';
  // "0x" counts only when a digit follows; otherwise the "0" is the number.
  if (pos + 2 < t.size() && t[pos] == u'0' && (t[pos + 1] == u'x' || t[pos + 1] == u'X') &&
      hex_digit(t[pos + 2]) >= 0)
    pos += 2;
  const size_t digits = pos;
  uint64_t v = 0;
  bool overflow = false;
  for (; pos < t.size() && hex_digit(t[pos]) >= 0; ++pos) {
    v = v * 16 + static_cast<uint64_t>(hex_digit(t[pos]));
    if (v > 0xFFFFFFFFull) {
      overflow = true;
      v = 0xFFFFFFFFull;
    }
  }
  if (pos == digits || pos != t.size()) return std::nullopt;
  if (overflow) return 0xFFFFFFFFu;
  uint32_t u = static_cast<uint32_t>(v);
  return negative ? static_cast<uint32_t>(0u - u) : u;
}

std::optional<double> report_decimal_value(std::u16string_view t) {
  std::u16string_view body = t;
  if (!body.empty() && body.back() == u'%') body.remove_suffix(1);
  // Only plain ASCII can be part of a number; anything else ends it.
  std::string narrow;
  for (char16_t c : body) {
    if (c >= 0x80) return std::nullopt;
    narrow.push_back(static_cast<char>(c));
  }
  size_t used = 0;
  const double v = platform::parse_double(narrow, &used);
  if (used == 0 || used != narrow.size()) return std::nullopt;
  return v;
}

std::optional<double> report_date_value(std::u16string_view t) {
  size_t pos = 0;
  while (pos < t.size() && is_blank(t[pos])) ++pos;
  auto day = read_number(t, pos, 2);
  if (!day || pos >= t.size()) return std::nullopt;
  const char16_t sep = t[pos];
  if (sep != u'/' && sep != u'-' && sep != u'.') return std::nullopt;
  ++pos;
  auto month = read_number(t, pos, 2);
  if (!month || pos >= t.size() || t[pos] != sep) return std::nullopt;
  ++pos;
  const size_t year_start = pos;
  auto year = read_number(t, pos, 4);
  if (!year) return std::nullopt;
  int32_t y = *year;
  if (pos - year_start <= 2) y += y < 30 ? 2000 : 1900;
  if (*month < 1 || *month > 12 || *day < 1 || *day > days_in_month(y, *month)) return std::nullopt;
  double seconds = 0;
  size_t after = pos;
  while (after < t.size() && is_blank(t[after])) ++after;
  if (after < t.size() && after > pos) {
    pos = after;
    auto h = read_number(t, pos, 2);
    if (!h || pos >= t.size() || t[pos] != u':') return std::nullopt;
    ++pos;
    auto m = read_number(t, pos, 2);
    if (!m) return std::nullopt;
    int32_t s = 0;
    if (pos < t.size() && t[pos] == u':') {
      ++pos;
      auto sec = read_number(t, pos, 2);
      if (!sec) return std::nullopt;
      s = *sec;
    }
    if (*h > 23 || *m > 59 || s > 59) return std::nullopt;
    seconds = *h * 3600.0 + *m * 60.0 + s;
  }
  while (pos < t.size() && is_blank(t[pos])) ++pos;
  if (pos != t.size()) return std::nullopt;
  const int64_t days = days_from_civil(y, *month, *day) - days_from_civil(1899, 12, 30);
  return static_cast<double>(days) + seconds / 86400.0;
}

int compare_report_cells(std::u16string_view a, std::u16string_view b) {
  if (!a.empty() && !b.empty()) {
    auto ha = report_hex_value(a), hb = report_hex_value(b);
    if (ha && hb) {
      if (int c = order(*ha, *hb)) return c;
    }
    auto da = report_decimal_value(a), db = report_decimal_value(b);
    if (da && db) {
      if (int c = order(*da, *db)) return c;  // NaN orders neither way: falls through
    }
  }
  auto ta = report_date_value(a), tb = report_date_value(b);
  if (ta && tb) {
    if (int c = order(*ta, *tb)) return c;
  }
  return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

}  // namespace velmo
