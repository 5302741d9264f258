#include "mapctl/entry_text.h"

#include "core/text_utils.h"

namespace velmo {

std::vector<text_entry> parse_entry_text(std::string_view text) {
  std::vector<text_entry> entries;
  for (const std::string& item : split(text, kEntrySeparators)) {
    std::vector<std::string> parts = split(item, "=:");
    if (parts.size() < 2) continue;
    entries.push_back({std::move(parts[0]), std::move(parts[1])});
  }
  return entries;
}

}  // namespace velmo
