// The line-oriented tag notation of the repository's text files (server
// lists, command catalogues). It is not XML: an opening tag must begin a
// trimmed line, and a value or block ends on the first line that ends with
// the closing tag.
//
// Both readers start on the caller's current line (just read from `in`),
// may read further lines of `in`, and leave in `line` the trimmed text they
// looked at last: what follows the opening tag when the value closes on its
// first line, else the last line read. The caller goes on reading from
// there.
//
//   read_tag_value: each line's text up to its first closing tag (or the
//     whole line) is appended, lines joined with nothing between them.
//   read_tag_block: the same, but a whole line is appended with a line feed
//     after it, and an empty line adds nothing.
//
// A tag never closed takes everything to the end of the input and still
// gives true. Memory grows with the lines read, nothing else. Plain
// functions, safe from any thread on their own arguments.
#pragma once

#include <istream>
#include <string>
#include <string_view>

namespace velmo {

// False, with only `line` trimmed, when the trimmed line does not begin with
// `opening`.
bool read_tag_value(std::string_view opening, std::string& line, std::istream& in,
                    std::string_view closing, std::string& value);
bool read_tag_block(std::string_view opening, std::string& line, std::istream& in,
                    std::string_view closing, std::string& block);

// True when both texts are equal once every byte is lowered (ASCII only).
bool equals_nocase(std::string_view a, std::string_view b);

}  // namespace velmo
