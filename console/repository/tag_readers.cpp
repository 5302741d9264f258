#include "console/repository/tag_readers.h"

#include "core/text_utils.h"

namespace velmo {

namespace {

// The value reader appends a whole line as it is, the block reader with a
// line feed (and an empty one not at all).
enum class whole_line { as_is, with_line_feed };

bool read_tag(std::string_view opening, std::string& line, std::istream& in,
              std::string_view closing, std::string& out, whole_line mode) {
  line = trim(line);
  if (!starts_with(line, opening)) return false;
  line.erase(0, opening.size());
  std::string gathered;
  auto append = [&] {
    const size_t at = line.find(closing);
    if (at != std::string::npos) {
      gathered.append(line, 0, at);
    } else if (mode == whole_line::as_is) {
      gathered += line;
    } else if (!line.empty()) {
      gathered += line;
      gathered += '\n';
    }
  };
  append();
  std::string next;
  while (!ends_with(line, closing) && std::getline(in, next)) {
    line = trim(next);
    append();
  }
  out = std::move(gathered);
  return true;
}

}  // namespace

bool read_tag_value(std::string_view opening, std::string& line, std::istream& in,
                    std::string_view closing, std::string& value) {
  return read_tag(opening, line, in, closing, value, whole_line::as_is);
}

bool read_tag_block(std::string_view opening, std::string& line, std::istream& in,
                    std::string_view closing, std::string& block) {
  return read_tag(opening, line, in, closing, block, whole_line::with_line_feed);
}

bool equals_nocase(std::string_view a, std::string_view b) { return to_lower(a) == to_lower(b); }

}  // namespace velmo
