// Free functions on narrow texts (std::string of Windows-1252 bytes) and wide
// texts (std::u16string, UTF-16): case-blind comparison, case mapping,
// trimming, splitting, searching and replacing, zero padding, numeric tests
// and number <-> text in the classic "C" locale.
//
// Case mapping and white space are ASCII only: bytes from 0x80 up (and wide
// units above 0x7F) never change case and are never white space. Every
// function returns a new value and keeps no state, so all are safe from any
// thread; conv_buffer owns its two blocks and is not shared.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// ---- comparison ----

// Three-way order, the length first: a shorter text is smaller; texts of
// equal length compare their characters after ASCII upper-casing, and at the
// first pair that differs the result is -1 when a's character as written is
// below b's as written (narrow: as signed bytes; wide: as unsigned units),
// else 1. Mostly used for equality (== 0).
int compare_nocase(std::string_view a, std::string_view b);
int compare_nocase_w(std::u16string_view a, std::u16string_view b);

// False when text is empty or shorter than prefix; true for an empty prefix.
bool starts_with_nocase(std::string_view text, std::string_view prefix);
// An empty text ends only with an empty suffix.
bool ends_with_nocase(std::string_view text, std::string_view suffix);
bool ends_with_nocase_w(std::u16string_view text, std::u16string_view suffix);
// Exact tests; an empty prefix or suffix always matches.
bool starts_with(std::string_view text, std::string_view prefix);
bool ends_with(std::string_view text, std::string_view suffix);

// ---- case, trimming, leading zeros ----

std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);
std::u16string to_upper_w(std::u16string_view text);

// ASCII white space: tab, line feed, vertical tab, form feed, CR, space.
bool is_space_char(char c);
// True when the first or last character is white space (false when empty).
bool has_edge_space(std::string_view text);
std::string trim(std::string_view text);
// The text from its first character that is not '0' ("" for "", "000").
std::string strip_leading_zeros(std::string_view text);
// '0's in front up to width; unchanged when already that long.
std::string lpad_zero(std::string_view text, size_t width);

// ---- searching and replacing ----

// The part before / after the first separator; "" when it does not occur.
std::string text_before(std::string_view text, std::string_view separator);
std::string text_after(std::string_view text, std::string_view separator);
// After the first opening up to the first closing after it; "" when either
// is missing.
std::string text_between(std::string_view text, std::string_view opening,
                         std::string_view closing);
// Every occurrence replaced, searching on after each replacement (so a
// replacement containing `what` does not loop). An empty `what` changes
// nothing.
std::string replace_all(std::string_view text, std::string_view what,
                        std::string_view replacement);
std::u16string replace_all_w(std::u16string_view text, std::u16string_view what,
                             std::u16string_view replacement);
std::string replace_first(std::string_view text, std::string_view what,
                          std::string_view replacement);

// ---- splitting (delimiters is a set of characters) ----

// Tokens between runs of delimiters; empty tokens never appear.
std::vector<std::string> split(std::string_view text, std::string_view delimiters);
std::vector<std::u16string> split_w(std::u16string_view text,
                                    std::u16string_view delimiters);
// Tokens between single delimiters, empty ones included: ";a;;b;" gives
// "", "a", "", "b", "". A text of n delimiters only gives n empty tokens
// (";" gives one), an empty text none.
std::vector<std::string> split_keep_empty(std::string_view text,
                                          std::string_view delimiters);

// ---- numbers and texts ----

// False when empty; else only digits, '.' (any number of them) and a '-' in
// the first place.
bool is_numeric(std::string_view text);
// True when empty; else only digits and a '-' in the first place.
bool is_integer(std::string_view text);

// Stream extraction from the start of the text: leading white space skipped,
// reading stops at the first character that does not fit ("12abc" -> 12);
// 0 when the text does not start with a number. Out-of-range values clamp to
// the type's limits.
int32_t string_to_int(std::string_view text);
float string_to_float(std::string_view text);
double text_to_double(std::string_view text);
double wtext_to_double(std::u16string_view text);

// Stream insertion with default settings: decimal integers; floating values
// with 6 significant digits in fixed or exponent form (1234.5678 ->
// "1234.57").
std::string int_to_string(int32_t v);
std::u16string int_to_wstring(int32_t v);
std::string ulong_to_string(uint32_t v);
std::string float_to_string(float v);
std::u16string double_to_wtext(double v);

// Windows-1252 <-> UTF-16 of the whole text (embedded NULs are kept).
// A character the code page lacks becomes '?'.
std::u16string to_wide(std::string_view narrow);
std::string to_narrow(std::u16string_view wide);

// One conversion at a time into heap blocks the caller reads through
// `narrow` / `wide` (NUL-terminated, null when not filled). Each from_*
// frees what the buffer held before; release() (also run by the destructor)
// frees both. Not copyable.
struct conv_buffer {
  char* narrow = nullptr;
  char16_t* wide = nullptr;

  conv_buffer() = default;
  conv_buffer(const conv_buffer&) = delete;
  conv_buffer& operator=(const conv_buffer&) = delete;
  ~conv_buffer() { release(); }

  void from_wide(std::u16string_view text);
  void from_narrow(std::string_view text);
  void release();
};

// Splits text with split_keep_empty at ";". With at least four parts sets
// address, name and resource from parts 1 to 3 and port from part 4
// (string_to_int), ignores further parts and returns true; with fewer parts
// leaves the outputs unchanged and returns false.
bool parse_server_record(std::string_view text, std::string& address, std::string& name,
                         std::string& resource, int32_t& port);

// The same into any record with address, name, resource and port members.
template <class Record>
bool parse_server_record(std::string_view text, Record& record) {
  return parse_server_record(text, record.address, record.name, record.resource,
                             record.port);
}

}  // namespace velmo
