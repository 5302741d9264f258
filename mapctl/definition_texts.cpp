// Definition files: the "filter:", "style:" and "theme:" blocks of the
// control's named filters, styles and themes.
//
// A block is two lines: the header ("filter:" / "style:" / "theme:" and
// the name) and the text (the filter's expression, the canonical style
// text, the theme's rule text "F1:S1;F2:S2;"). In a file each line ends
// with a carriage return and a line feed, as the files have always been
// written (the text in memory, definition_text, ends its lines with line
// feeds alone); the readers split at line feeds and trim both lines, so
// files with bare line feeds read the same. A
// block whose text line is the last line of the file without a line end is
// incomplete and not read. Names and texts are written as stored: a name
// holding a line end, or a filter or style name holding ":" or ";", does
// not read back.

#include <functional>

#include "core/record_filter.h"
#include "core/text_utils.h"
#include "mapctl/layer_file.h"
#include "mapctl/map_control.h"
#include "platform/base/fs.h"

namespace velmo {

namespace {

constexpr std::string_view kFilterHeader = "filter:";
constexpr std::string_view kStyleHeader = "style:";
constexpr std::string_view kThemeHeader = "theme:";

void put_block(std::string& out, std::string_view header, std::string_view name,
               std::string_view text) {
  out += header;
  out += name;
  out += '\n';
  out += text;
  out += '\n';
}

std::string filter_blocks(const map_control::filter_table& filters) {
  std::string out;
  for (const auto& [name, f] : filters) put_block(out, kFilterHeader, name, f->text());
  return out;
}

std::string style_blocks(const map_control::style_table& styles) {
  std::string out;
  for (const auto& [name, s] : styles) put_block(out, kStyleHeader, name, s->to_text());
  return out;
}

std::string theme_blocks(const map_control::theme_table& themes) {
  std::string out;
  for (const auto& [name, t] : themes) put_block(out, kThemeHeader, name, t->rules_text());
  return out;
}

}  // namespace

// The lines of the text, each ended by a carriage return and a line feed.
std::string with_crlf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

namespace {

// Replaces the file with the text, or appends the text to what it holds.
bool write_text(const std::string& path, std::string text, bool append) {
  text = with_crlf(text);
  if (append && platform::path_exists(path)) {
    std::string old;
    if (!platform::read_file(path, old)) return false;
    text.insert(0, old);
  }
  return platform::write_file_atomic(path, text, kLayerFileMode);
}

// Calls `define` with the name and the text of every complete block of the
// header's kind; false when the file cannot be read.
bool read_blocks(const std::string& path, std::string_view header,
                 const std::function<void(const std::string&, const std::string&)>& define) {
  std::string bytes;
  if (!platform::read_file(path, bytes)) return false;
  const std::string_view all(bytes);
  size_t at = 0;
  // The next line, trimmed; false at the end of the file and for a last
  // line without a line end (a header there has no text after it, a text
  // there is incomplete).
  auto next_line = [&](std::string& line) {
    const size_t end = all.find('\n', at);
    if (end == std::string_view::npos) return false;
    line = trim(all.substr(at, end - at));
    at = end + 1;
    return true;
  };
  std::string line, text;
  while (next_line(line)) {
    if (!starts_with(line, header)) continue;
    const std::string name = line.substr(header.size());
    if (!next_line(text)) break;
    define(name, text);
  }
  return true;
}

}  // namespace

bool map_control::write_filter_text(const std::string& path, bool append) {
  return write_text(path, filter_blocks(filters_), append);
}

bool map_control::write_style_text(const std::string& path, bool append) {
  return write_text(path, style_blocks(styles_), append);
}

bool map_control::write_theme_text(const std::string& path, bool append) {
  return write_text(path, theme_blocks(themes_), append);
}

std::string map_control::definition_text() const {
  return filter_blocks(filters_) + style_blocks(styles_) + theme_blocks(themes_);
}

bool map_control::read_filter_text(const std::string& path) {
  return read_blocks(path, kFilterHeader, [this](const std::string& name, const std::string& text) {
    define_filter(name, text);
  });
}

bool map_control::read_style_text(const std::string& path) {
  return read_blocks(path, kStyleHeader, [this](const std::string& name, const std::string& text) {
    define_style(name, text);
  });
}

bool map_control::read_theme_text(const std::string& path) {
  return read_blocks(path, kThemeHeader, [this](const std::string& name, const std::string& rules) {
    define_theme(name);
    for (const std::string& item : split(rules, ";")) {
      // A rule is "filter:style"; anything else was not written by us.
      const std::vector<std::string> parts = split_keep_empty(item, ":");
      if (parts.size() == 2) add_theme_rule(name, parts[0], parts[1]);
    }
  });
}

}  // namespace velmo
