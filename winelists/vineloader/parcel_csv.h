// The loader's CSV file of wine parcels: plain Windows-1252 text, no header,
// one parcel a line, four fields separated by ";": the municipality's
// national code (a letter "A".."Z" and three numeric characters), the
// sheet number (numeric), the parcel number (five characters "0".."9" or
// "A".."Z") and a fourth field the server decodes as it likes. Empty lines
// are skipped. A ";" inside double quotes still cuts the field; a field
// wrapped in one pair of double quotes loses that pair (nothing else is
// unescaped). "Numeric" is is_numeric (core/text_utils.h); letters are
// compared as bytes, so lower case fails.
//
// check_parcel_row reports every failing rule of a row, one message a line
// (the table below, in order), and leaves the fields trimmed with every
// empty field made " ", as the decoding request sends them. Pure
// functions; any thread.
#pragma once

#include <string>
#include <vector>

namespace velmo {

// The fields of one line; an empty line gives none. Empty fields are kept
// wherever they are (";" gives two).
std::vector<std::string> split_csv_line(const std::string& line);

// Not empty, and every character in "0".."9" or "A".."Z".
bool is_upper_alnum(const std::string& text);

// "" for a valid row, else the messages joined by "\n". Fields change in
// place: trimmed, then each empty one becomes " ".
std::string check_parcel_row(std::vector<std::string>& fields);

}  // namespace velmo
