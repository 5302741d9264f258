// How the report list orders two cell texts when it sorts: the first test
// that both texts pass decides, an equal outcome passes on to the next.
//   1. hexadecimal: both non-empty and each read whole by the C library's
//      unsigned base-16 conversion (leading blanks, a sign and "0x" allowed;
//      a minus negates modulo 2^32; overflow gives 0xFFFFFFFF);
//   2. decimal: both non-empty and each read whole as a C-locale number, or
//      up to one "%" that ends the text;
//   3. date: both read as a date of the Italian locale (day, month, year
//      separated by "/", "-" or "."; a two-digit year under 30 is 20xx,
//      else 19xx), with or without a time of day (hours and minutes, and
//      optionally seconds, separated by ":"), on one time line;
//   4. text: by UTF-16 code unit, case counting.
// So digit strings are hexadecimal ("9" before "10"), "cab" comes before
// "Dad", "1e3" is 0x1E3, "-5" is 2^32 - 5 and sorts after "3", and an
// empty text sorts first. Pure functions, safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmo {

std::optional<uint32_t> report_hex_value(std::u16string_view text);
std::optional<double> report_decimal_value(std::u16string_view text);
// Days since 30 December 1899, the time of day as a fraction.
std::optional<double> report_date_value(std::u16string_view text);

// Negative, 0 or positive as a sorts before, with or after b.
int compare_report_cells(std::u16string_view a, std::u16string_view b);

}  // namespace velmo
