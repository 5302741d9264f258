#include "mapctl/entry_text.h"

#include <algorithm>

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

namespace {

// The entry split at the first run of `separator` after its key; false when
// the entry holds nothing but separators.
bool split_keyed_entry(std::string_view entry, char separator, text_entry& out) {
  const size_t start = entry.find_first_not_of(separator);
  if (start == std::string_view::npos) return false;
  const size_t end = std::min(entry.find(separator, start), entry.size());
  out.key = to_upper(entry.substr(start, end - start));
  out.value = end + 1 < entry.size() ? std::string(entry.substr(end + 1)) : std::string();
  return true;
}

}  // namespace

std::vector<text_entry> parse_keyed_text(std::string_view text) {
  std::vector<text_entry> entries;
  for (const std::string& item : split(text, kEntrySeparators)) {
    text_entry e;
    const char separator = split(item, "=").size() >= 2 ? '=' : ':';
    if (split_keyed_entry(item, separator, e)) entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace velmo
