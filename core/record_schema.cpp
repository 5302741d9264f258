#include "core/record_schema.h"

#include <limits>

#include "core/hashes.h"
#include "core/text_utils.h"
#include "platform/base/numtext.h"

namespace velmo {
namespace {

struct type_and_width {
  uint8_t type;
  int32_t width;
};

// The width between the first "(" and the first ")" after it, read as atol
// does; 255 when there is no such text.
int32_t declared_width(std::string_view type_word) {
  std::string inside = text_between(type_word, "(", ")");
  if (inside.empty()) return 255;
  int64_t v = platform::parse_int(inside);
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

type_and_width column_type_of(std::string_view word) {
  if (word == "LONG" || word == "INT") return {col_long, 255};
  if (word == "DOUBLE") return {col_double, 255};
  if (word == "CHAR") return {col_char, 255};
  if (starts_with(word, "VARCHAR2") || starts_with(word, "STRING"))
    return {col_string, declared_width(word)};
  if (starts_with(word, "WSTRING")) return {col_wstring, declared_width(word)};
  if (starts_with(word, "TEXT")) return {col_string, declared_width(word)};
  if (starts_with(word, "BIN")) return {col_binary, 255};
  return {col_string, 255};
}

}  // namespace

record_schema::record_schema(std::string_view column_text) { parse_spec(column_text); }

void record_schema::parse_spec(std::string_view column_text) {
  column_text_ = std::string(column_text);
  formats_.clear();
  formats_[elf_hash_string("LPAD_0")] = fmt_lpad_0;
  formats_[elf_hash_string("LEFT")] = fmt_left;
  formats_[elf_hash_string("RIGHT")] = fmt_right;
  formats_[elf_hash_string("RLZ")] = fmt_rlz;
  formats_[elf_hash_string("TRIM")] = fmt_trim;

  for (const std::string& entry : split(column_text, ",;\t\n\r")) {
    std::vector<std::string> pieces = split(entry, " :");
    if (pieces.empty()) continue;
    column_def col;
    col.name = to_upper(pieces[0]);
    if (pieces.size() > 1) {
      type_and_width tw = column_type_of(to_upper(pieces[1]));
      col.type = tw.type;
      col.width = tw.width;
    }
    if (column_numbers_.count(col.name) != 0) continue;  // the first definition wins
    if (columns_.size() > std::numeric_limits<uint16_t>::max()) break;
    col.index = uint16_t(columns_.size());
    column_numbers_.emplace(col.name, int32_t(col.index));
    columns_.push_back(std::move(col));
  }
  column_count_ = int32_t(columns_.size());
  layout_rows();
}

void record_schema::layout_rows() {
  value_offsets_.clear();
  presence_offsets_.clear();
  slots_.clear();
  string_columns_ = 0;
  presence_count_ = 0;
  int32_t offset = 0;
  for (size_t i = 0; i < columns_.size(); ++i) {
    column_slot where{columns_[i].type, -1, -1};
    int32_t slot = 0;
    switch (columns_[i].type) {
      case col_string:
        ++string_columns_;
        slot = 4;
        break;
      case col_long:
      case col_wstring:
      case col_binary:
        slot = 4;
        break;
      case col_double:
        slot = 8;
        break;
      case col_char:
        slot = 1;
        break;
      default:  // reserved 4, 5 and virtual: no value slot
        break;
    }
    if (slot != 0) {
      value_offsets_.push_back(offset);
      where.value = offset;
      offset += slot;
    }
    if (columns_[i].type != col_virtual) {
      presence_offsets_.push_back(offset);
      where.presence = offset;
      ++presence_count_;
      offset += 1;
    }
    slots_.push_back(where);
  }
  row_size_ = offset;
}

int32_t record_schema::column_index(std::string_view name) const {
  auto it = column_numbers_.find(name);
  if (it != column_numbers_.end()) return it->second;
  it = column_numbers_.find(to_upper(name));
  return it != column_numbers_.end() ? it->second : -1;
}

int32_t record_schema::format_code(std::string_view word) const {
  auto it = formats_.find(elf_hash_string(word));
  return it != formats_.end() ? it->second : int32_t(fmt_none);
}

}  // namespace velmo
