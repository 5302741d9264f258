// record_schema: the attribute columns of a table, parsed from a column
// list text ("SEZIONE VARCHAR2(10),NOME VARCHAR2(70),ID_SEZIONE
// LONG"), with the byte layout of a record's value buffer and the cache of
// parsed field expressions (key and label texts such as
// LPAD_0(NUMERO,5)&'-'&SUB).
//
// Column list text: entries split at ",", ";", tab, LF or CR; each entry is
// a name and a type word split at blanks or colons (further words ignored).
// Type words: LONG or INT -> long; DOUBLE; CHAR; beginning with VARCHAR2,
// STRING or TEXT -> string of the width in parentheses; WSTRING -> wide
// string; BIN -> binary; anything else (INTEGER too) -> string(255). The
// first definition of a name wins.
//
// Row layout: columns follow one another in index order, each its value slot
// (long 4, double 8, string 4 = index into the string pool, char 1, wide
// string 4, binary 4; reserved codes 4 and 5 none) immediately followed by
// its presence byte (1 present, 0 null); no padding; a virtual column (99)
// takes no bytes. "A LONG, B DOUBLE, C CHAR" is 16 bytes with presence bytes
// at 4, 13 and 15.
//
// Column names are stored upper-cased and found ignoring case. The columns
// never change after construction; the expression cache only grows.
// Ownership: owned by its recordset; records refer to it and never free it.
// Thread-safety: none; parse_expression changes the cache, so one thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmo {

// Column type codes (also used by record and the record image).
enum column_type : uint8_t {
  col_long = 0,
  col_double = 1,
  col_string = 2,
  col_char = 3,
  col_reserved4 = 4,
  col_reserved5 = 5,
  col_wstring = 6,
  col_binary = 7,
  col_virtual = 99,
};

struct column_def {
  std::string name;  // upper-cased
  uint8_t type = col_string;
  int32_t width = 255;  // the n of string(n) / wstring(n); 255 otherwise
  uint16_t index = 0;
};

// Output format codes of field expressions.
enum expression_format : int32_t {
  fmt_left = 0,
  fmt_right = 1,
  fmt_rlz = 2,
  fmt_trim = 3,
  fmt_none = 4,
  fmt_lpad_0 = 5,
};

// Where one column lives in a row: its type, the offset of its value slot
// (-1: none) and of its presence byte (-1: none, virtual columns).
struct column_slot {
  uint8_t type;
  int32_t value;
  int32_t presence;
};

// One part of a parsed field expression.
struct key_part {
  std::string text;              // field name as written, or the literal
  int32_t width = 0;             // argument of LEFT, RIGHT, LPAD_0
  int32_t kind = 0;              // 0 field, 1 literal
  int32_t format = fmt_none;
  bool joined = false;           // followed by "&" in the expression text
};

class record_schema {
 public:
  explicit record_schema(std::string_view column_text);

  // Keeps the text, fills the format table and the columns, lays out rows.
  // Never fails: unknown types give string(255), duplicate names are dropped.
  void parse_spec(std::string_view column_text);
  void layout_rows();

  // Index of the column (as given, then upper-cased); -1 when absent.
  int32_t column_index(std::string_view name) const;
  // The index when such a column exists, else -1.
  int32_t check_column_index(int32_t index) const {
    return index >= 0 && index < column_count() ? index : -1;
  }
  // By-index accessors take a valid index (see check_column_index).
  const std::string& column_name(int32_t index) const { return columns_[size_t(index)].name; }
  uint8_t column_type(int32_t index) const { return columns_[size_t(index)].type; }
  int32_t column_width(int32_t index) const { return columns_[size_t(index)].width; }
  const column_def& column(int32_t index) const { return columns_[size_t(index)]; }
  int32_t column_count() const { return column_count_; }

  // Value slot and presence byte offsets of a column in the row; the value
  // offset of a column without a slot is -1, the presence offset of a
  // virtual column -1.
  int32_t value_offset(int32_t index) const { return slots_[size_t(index)].value; }
  int32_t presence_offset(int32_t index) const { return slots_[size_t(index)].presence; }
  // Type and offsets of every column, in index order (for tight loops).
  const std::vector<column_slot>& slots() const { return slots_; }
  int32_t row_size() const { return row_size_; }
  int32_t presence_count() const { return presence_count_; }
  int32_t string_column_count() const { return string_columns_; }
  // The offsets lists themselves, in index order of the columns that have them.
  const std::vector<int32_t>& value_offsets() const { return value_offsets_; }
  const std::vector<int32_t>& presence_offsets() const { return presence_offsets_; }

  // The code of an (upper-cased) format word; fmt_none when unknown.
  int32_t format_code(std::string_view word) const;

  const std::string& column_text() const { return column_text_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // Number of the parsed expression (parsed once per text, then cached).
  int32_t parse_expression(std::string_view text);
  const std::vector<key_part>& expression_parts(int32_t number) const {
    return expressions_[size_t(number)];
  }
  int32_t expression_count() const { return int32_t(expressions_.size()); }

  // Columns of the filter last resolved against this schema (filled by the
  // record filter): its identity and, per term, the column index of the
  // left and right operands (-1: the operand is a field expression). The
  // text is kept beside the hash so that two filters whose hashes collide
  // never share columns.
  uint32_t resolved_filter = 0;
  std::string resolved_filter_text;
  std::vector<int32_t> filter_left_columns;
  std::vector<int32_t> filter_right_columns;

 private:
  int32_t string_columns_ = 0;
  std::vector<int32_t> value_offsets_;
  std::vector<int32_t> presence_offsets_;
  int32_t row_size_ = 0;
  int32_t presence_count_ = 0;
  std::map<std::string, int32_t, std::less<>> expression_cache_;
  std::vector<std::vector<key_part>> expressions_;
  std::string column_text_;
  std::string name_ = "recordset";
  std::vector<column_def> columns_;  // by index
  int32_t column_count_ = 0;
  std::map<std::string, int32_t, std::less<>> column_numbers_;
  std::map<uint32_t, int32_t> formats_;  // ELF hash of the word -> code
  std::vector<column_slot> slots_;  // per column, in index order
};

}  // namespace velmo
