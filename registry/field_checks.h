// Structural checks of a person's fields: the tax code's form, dates written
// "DD/MM/YYYY", municipality codes of one letter and three digits, and
// texts of digits or letters only. They look at lengths and character
// classes in fixed positions, byte by byte (a non-ASCII byte is neither a
// letter nor a digit); they compute no check character. Pure functions.
#pragma once

#include <string>
#include <string_view>

namespace velmo {

// Not empty and every character 0-9.
bool is_digits(std::string_view text);
// Every character A-Z or a-z; the empty text is true.
bool is_letters(std::string_view text);
// "" when the code has the tax code's form, else the message of the first
// rule that fails.
std::string check_tax_code(std::string_view code);
bool check_date_text(std::string_view text);
bool check_municipality_code(std::string_view text);

}  // namespace velmo
