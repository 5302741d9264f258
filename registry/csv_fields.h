// The fields of one line of a registry table's CSV file: every field in
// double quotes, fields separated by ";". The writer removes ";" from a
// field and doubles its double quotes; the reader splits at every ";",
// keeps empty fields and takes off one pair of enclosing quotes (doubled
// quotes stay doubled). Pure functions on Windows-1252 texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// A copy of `text` without every character that occurs in `set`.
std::string remove_chars(std::string_view text, std::string_view set);
// Without ";", double quotes doubled.
std::string csv_escape(std::string_view field);
// Each field escaped and quoted, separated by ";"; "" for no fields.
std::string csv_join(const std::vector<std::string>& fields);
std::vector<std::string> csv_split(std::string_view line);

}  // namespace velmo
