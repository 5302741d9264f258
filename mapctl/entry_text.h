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
// A plain function on a text: it reads nothing beyond the text and keeps no
// state, so it is safe from any thread.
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

}  // namespace velmo
