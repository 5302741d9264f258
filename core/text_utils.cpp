#include "core/text_utils.h"

#include <cfloat>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/numtext.h"

namespace velmo {
namespace {

template <class C>
C ascii_upper(C c) {
  return (c >= C('a') && c <= C('z')) ? C(c - 'a' + 'A') : c;
}

template <class C>
C ascii_lower(C c) {
  return (c >= C('A') && c <= C('Z')) ? C(c - 'A' + 'a') : c;
}

// `Order` is the type a character is compared as when written (signed
// bytes for narrow texts, unsigned units for wide ones).
template <class Order, class C>
int compare_nocase_t(std::basic_string_view<C> a, std::basic_string_view<C> b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ascii_upper(a[i]) != ascii_upper(b[i]))
      return Order(a[i]) < Order(b[i]) ? -1 : 1;
  }
  return 0;
}

template <class C>
bool ends_with_nocase_t(std::basic_string_view<C> text, std::basic_string_view<C> suffix) {
  if (text.empty()) return suffix.empty();
  if (suffix.size() > text.size()) return false;
  size_t off = text.size() - suffix.size();
  for (size_t i = 0; i < suffix.size(); ++i)
    if (ascii_upper(text[off + i]) != ascii_upper(suffix[i])) return false;
  return true;
}

template <class C>
std::basic_string<C> replace_all_t(std::basic_string_view<C> text,
                                   std::basic_string_view<C> what,
                                   std::basic_string_view<C> replacement) {
  std::basic_string<C> out(text);
  if (what.empty()) return out;
  size_t pos = 0;
  while ((pos = out.find(what, pos)) != std::basic_string<C>::npos) {
    out.replace(pos, what.size(), replacement);
    pos += replacement.size();
  }
  return out;
}

template <class C>
std::vector<std::basic_string<C>> split_t(std::basic_string_view<C> text,
                                          std::basic_string_view<C> delimiters) {
  std::vector<std::basic_string<C>> out;
  size_t pos = 0;
  for (;;) {
    pos = text.find_first_not_of(delimiters, pos);
    if (pos == text.npos) break;
    size_t end = text.find_first_of(delimiters, pos);
    if (end == text.npos) end = text.size();
    out.emplace_back(text.substr(pos, end - pos));
    pos = end;
  }
  return out;
}

}  // namespace

int compare_nocase(std::string_view a, std::string_view b) {
  return compare_nocase_t<signed char>(a, b);
}

int compare_nocase_w(std::u16string_view a, std::u16string_view b) {
  return compare_nocase_t<char16_t>(a, b);
}

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.empty() || text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (ascii_upper(text[i]) != ascii_upper(prefix[i])) return false;
  return true;
}

bool ends_with_nocase(std::string_view text, std::string_view suffix) {
  return ends_with_nocase_t(text, suffix);
}

bool ends_with_nocase_w(std::u16string_view text, std::u16string_view suffix) {
  return ends_with_nocase_t(text, suffix);
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string to_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

std::string to_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

std::u16string to_upper_w(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = ascii_upper(c);
  return out;
}

bool is_space_char(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool has_edge_space(std::string_view text) {
  return !text.empty() && (is_space_char(text.front()) || is_space_char(text.back()));
}

std::string trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && is_space_char(text[b])) ++b;
  while (e > b && is_space_char(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::string strip_leading_zeros(std::string_view text) {
  size_t p = text.find_first_not_of('0');
  return p == text.npos ? std::string() : std::string(text.substr(p));
}

std::string lpad_zero(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), '0') + std::string(text);
}

std::string text_before(std::string_view text, std::string_view separator) {
  size_t p = text.find(separator);
  return p == text.npos ? std::string() : std::string(text.substr(0, p));
}

std::string text_after(std::string_view text, std::string_view separator) {
  size_t p = text.find(separator);
  return p == text.npos ? std::string() : std::string(text.substr(p + separator.size()));
}

std::string text_between(std::string_view text, std::string_view opening,
                         std::string_view closing) {
  size_t p = text.find(opening);
  if (p == text.npos) return {};
  p += opening.size();
  size_t q = text.find(closing, p);
  if (q == text.npos) return {};
  return std::string(text.substr(p, q - p));
}

std::string replace_all(std::string_view text, std::string_view what,
                        std::string_view replacement) {
  return replace_all_t(text, what, replacement);
}

std::u16string replace_all_w(std::u16string_view text, std::u16string_view what,
                             std::u16string_view replacement) {
  return replace_all_t(text, what, replacement);
}

std::string replace_first(std::string_view text, std::string_view what,
                          std::string_view replacement) {
  std::string out(text);
  if (what.empty()) return out;
  size_t p = out.find(what);
  if (p != out.npos) out.replace(p, what.size(), replacement);
  return out;
}

std::vector<std::string> split(std::string_view text, std::string_view delimiters) {
  return split_t(text, delimiters);
}

std::vector<std::u16string> split_w(std::u16string_view text,
                                    std::u16string_view delimiters) {
  return split_t(text, delimiters);
}

// The walk keeps a position into the text; a leading delimiter is consumed
// from the text itself. Its one quirk, kept on purpose: a text made only of
// n delimiters gives n empty tokens, not n + 1.
std::vector<std::string> split_keep_empty(std::string_view text,
                                          std::string_view delimiters) {
  std::vector<std::string> out;
  auto is_delim = [&](char c) { return delimiters.find(c) != delimiters.npos; };
  size_t pos = 0;
  for (;;) {
    if (!text.empty() && pos < text.size() - 1) {
      if (pos == 0 && is_delim(text[0])) {
        out.emplace_back();
        text.remove_prefix(1);
        continue;
      }
      if (pos != 0 && is_delim(text[pos + 1])) {
        out.emplace_back();
        ++pos;
        continue;
      }
    }
    size_t start = text.find_first_not_of(delimiters, pos);
    if (start == text.npos) {
      if (pos >= text.size()) break;
      out.emplace_back();
      ++pos;
      continue;
    }
    size_t end = text.find_first_of(delimiters, start);
    if (end == text.npos) end = text.size();
    out.emplace_back(text.substr(start, end - start));
    pos = end;
  }
  return out;
}

bool is_numeric(std::string_view text) {
  if (text.empty()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if ((c >= '0' && c <= '9') || c == '.' || (c == '-' && i == 0)) continue;
    return false;
  }
  return true;
}

bool is_integer(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if ((c >= '0' && c <= '9') || (c == '-' && i == 0)) continue;
    return false;
  }
  return true;
}

int32_t string_to_int(std::string_view text) {
  int64_t v = platform::parse_int(text);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}

float string_to_float(std::string_view text) {
  double v = platform::parse_double(text);
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return float(v);
}

double text_to_double(std::string_view text) { return platform::parse_double(text); }

double wtext_to_double(std::u16string_view text) {
  return platform::parse_double(platform::utf16_to_cp1252(text));
}

std::string int_to_string(int32_t v) { return platform::format_int(v); }

std::u16string int_to_wstring(int32_t v) {
  return platform::cp1252_to_utf16(platform::format_int(v));
}

std::string ulong_to_string(uint32_t v) { return platform::format_uint(v); }

std::string float_to_string(float v) { return platform::format_double(v); }

std::u16string double_to_wtext(double v) {
  return platform::cp1252_to_utf16(platform::format_double(v));
}

std::u16string to_wide(std::string_view narrow) { return platform::cp1252_to_utf16(narrow); }

std::string to_narrow(std::u16string_view wide) { return platform::utf16_to_cp1252(wide); }

void conv_buffer::from_wide(std::u16string_view text) {
  release();
  std::string n = to_narrow(text);
  narrow = new char[n.size() + 1];
  std::memcpy(narrow, n.c_str(), n.size() + 1);
}

void conv_buffer::from_narrow(std::string_view text) {
  release();
  std::u16string w = to_wide(text);
  wide = new char16_t[w.size() + 1];
  std::memcpy(wide, w.c_str(), (w.size() + 1) * sizeof(char16_t));
}

void conv_buffer::release() {
  delete[] narrow;
  delete[] wide;
  narrow = nullptr;
  wide = nullptr;
}

bool parse_server_record(std::string_view text, std::string& address, std::string& name,
                         std::string& resource, int32_t& port) {
  std::vector<std::string> parts = split_keep_empty(text, ";");
  if (parts.size() < 4) return false;
  address = parts[0];
  name = parts[1];
  resource = parts[2];
  port = string_to_int(parts[3]);
  return true;
}

}  // namespace velmo
