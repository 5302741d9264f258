#include "registry/csv_fields.h"

#include "core/text_utils.h"

namespace velmo {

namespace {

// Stands for an empty field while the splitter, which skips empty tokens,
// runs.
constexpr char kEmptyField = '\x06';

}  // namespace

std::string remove_chars(std::string_view text, std::string_view set) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (set.find(c) == std::string_view::npos) out += c;
  return out;
}

std::string csv_escape(std::string_view field) {
  return replace_all(remove_chars(field, ";"), "\"", "\"\"");
}

std::string csv_join(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ';';
    line += '"' + csv_escape(fields[i]) + '"';
  }
  return line;
}

std::vector<std::string> csv_split(std::string_view line) {
  std::vector<std::string> fields;
  if (line.empty()) return fields;
  std::string work;
  work.reserve(line.size() * 2 + 1);
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ';' && (i == 0 || line[i - 1] == ';')) work += kEmptyField;
    work += line[i];
  }
  if (line.back() == ';') work += kEmptyField;
  for (std::string& token : split(work, ";")) {
    if (token.size() == 1 && token[0] == kEmptyField) token.clear();
    else if (token.size() >= 2 && token.front() == '"' && token.back() == '"')
      token = token.substr(1, token.size() - 2);
    fields.push_back(std::move(token));
  }
  return fields;
}

}  // namespace velmo
