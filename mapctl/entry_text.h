// Entry texts: the environment texts of layers and the option texts of
// requests ("Caption:Tolmview V2", "on_off:off;snap=on").
//
// A text is split into entries at ";", tab, line feed and carriage return;
// each entry is split at "=" and ":" into parts, empty parts dropped. The
// first part is the key, the second the value, so a value ends at the next
// "=" or ":" ("descr:a:b" gives the value "a"). An entry with no second
// part (a key without a value) is left out. Keys and values are kept as
// written; callers compare keys ignoring case.
//
// Keyed texts (the style texts and the options of layer files) read their
// entries another way, parse_keyed_text: an entry is split at "=" when that
// gives two non-empty pieces, else at ":"; the key is the first non-empty
// piece, upper-cased and not trimmed (" on_off" keeps its blank), and the
// value is everything after the key and the one separator that follows it,
// so a value may hold ":" ("label_field:a:b" gives "a:b"). A key with
// nothing after it has an empty value. Entries without a key are left out.
//
// Plain functions on a text: they read nothing beyond the text and keep no
// state, so they are safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

struct text_entry {
  std::string key;
  std::string value;
};

inline constexpr std::string_view kEntrySeparators = ";\t\n\r";

std::vector<text_entry> parse_entry_text(std::string_view text);
std::vector<text_entry> parse_keyed_text(std::string_view text);

}  // namespace velmo
