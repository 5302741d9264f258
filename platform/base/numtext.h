// Numbers to text and back in the classic "C" locale, whatever locale the
// process has set (the windowing toolkit sets the user's).
//
// The writers give what a default-configured std::ostream writes: integers in
// decimal, floating values in general notation with 6 significant digits
// (or the precision given). The readers behave as a stream extractor: leading
// white space is skipped, an optional sign is taken, reading stops at the
// first character that does not fit, and a text that does not start with a
// number gives 0. Pure functions, safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

std::string format_int(int64_t v);
std::string format_uint(uint64_t v);
std::string format_double(double v, int precision = 6);
// Fixed notation with the given number of decimals ("%.*f").
std::string format_fixed(double v, int decimals);

// Reads an integer from the start of text; out-of-range values clamp to the
// type's limits as a stream does. `used`, when given, receives the number of
// characters consumed (0 when no number starts the text).
int64_t parse_int(std::string_view text, size_t* used = nullptr);
double parse_double(std::string_view text, size_t* used = nullptr);

}  // namespace platform
