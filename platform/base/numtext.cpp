#include "platform/base/numtext.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

size_t skip_space(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && is_space(t[i])) ++i;
  return i;
}

}  // namespace

std::string format_int(int64_t v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string format_uint(uint64_t v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string format_double(double v, int precision) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  if (precision <= 0) precision = 1;
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
  return std::string(buf, r.ptr);
}

std::string format_fixed(double v, int decimals) {
  if (std::isnan(v) || std::isinf(v)) return format_double(v);
  if (decimals < 0) decimals = 0;
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return format_double(v);
  return std::string(buf, r.ptr);
}

int64_t parse_int(std::string_view text, size_t* used) {
  size_t i = skip_space(text);
  size_t start = i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits) {
    if (used) *used = 0;
    return 0;
  }
  if (used) *used = i;
  (void)start;
  uint64_t acc = 0;
  bool overflow = false;
  for (size_t k = digits; k < i; ++k) {
    uint64_t d = uint64_t(text[k] - '0');
    if (acc > (std::numeric_limits<uint64_t>::max() - d) / 10) { overflow = true; break; }
    acc = acc * 10 + d;
  }
  if (neg) {
    if (overflow || acc > uint64_t(std::numeric_limits<int64_t>::max()) + 1)
      return std::numeric_limits<int64_t>::min();
    return acc == uint64_t(std::numeric_limits<int64_t>::max()) + 1
               ? std::numeric_limits<int64_t>::min()
               : -int64_t(acc);
  }
  if (overflow || acc > uint64_t(std::numeric_limits<int64_t>::max()))
    return std::numeric_limits<int64_t>::max();
  return int64_t(acc);
}

double parse_double(std::string_view text, size_t* used) {
  size_t i = skip_space(text);
  size_t sign_at = i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  // from_chars takes no '+' and reads "inf"/"nan", which a stream does not.
  if (i < text.size() && !(text[i] == '.' || (text[i] >= '0' && text[i] <= '9'))) {
    if (used) *used = 0;
    return 0.0;
  }
  double v = 0.0;
  auto r = std::from_chars(text.data() + i, text.data() + text.size(), v,
                           std::chars_format::general);
  if (r.ec == std::errc::invalid_argument) {
    if (used) *used = 0;
    return 0.0;
  }
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow clamps to the largest value; underflow reads as 0.
    bool big = false;
    for (const char* p = text.data() + i; p < r.ptr; ++p)
      if (*p == 'e' || *p == 'E') { big = p + 1 < r.ptr && p[1] != '-'; break; }
    v = big ? std::numeric_limits<double>::max() : 0.0;
  }
  (void)sign_at;
  if (used) *used = size_t(r.ptr - text.data());
  return neg ? -v : v;
}

}  // namespace platform
