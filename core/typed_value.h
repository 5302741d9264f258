// typed_value: one service parameter or reply column of the server's service
// catalogue (name index, declared size, type code, flags), able to carry one
// value of its type. Type codes are the row value codes of bin_store
// (value_type in core/value_types.h: 0 byte, 1 short, 2 int, 3 text, 4 none,
// 5 double, 6 long text, 7 list of texts, 8 date, 9 wide text, 10 list of
// wide texts, 13 box, 15 block; 11, 12 and 14 are normalised on
// construction, see set_type).
//
// filler_field is the store filler's field: a typed_value and the field's
// name.
//
// Ownership: each value owns its text and its byte block; copies copy both.
// Thread-safety: plain values, no shared state.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmo {

struct typed_value {
  // Flag bits.
  static constexpr uint8_t flag_date = 4;        // the value is a date
  static constexpr uint8_t flag_no_presence = 8;  // written without a presence byte

  uint32_t name_index = 0;  // into the catalogue's table of names
  uint16_t size = 0;        // declared size (width of a text column)
  int32_t type = 0;
  uint8_t flags = 0;
  std::string text;    // text, date and wide-text types
  double number = 0.0;  // double type
  int32_t integer = 0;  // byte, short and int types

  typed_value() = default;
  // All fields empty or 0, then the type code normalised.
  explicit typed_value(int32_t type_code) { set_type(type_code); }

  // Normalises a type code as the catalogue stores it: 8 -> 8 with the date
  // flag, 11 -> 5 (double) without presence byte, 12 and 14 keep their code
  // without presence byte; other codes unchanged. Flags are added to.
  void set_type(int32_t type_code);
  static void normalise_type(int32_t type_code, int32_t* type, uint8_t* flags);

  // The value of the block type; empty when there is none.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  int32_t byte_count() const { return int32_t(bytes_.size()); }
  // Replaces the block by a copy of the bytes (none for length 0).
  void set_bytes(const void* bytes, int32_t length);
  // Hands the block to the caller and forgets it.
  std::vector<uint8_t> release_bytes() { return std::exchange(bytes_, {}); }
  // Name index, size, flags and integer 0; frees the block.
  void clear();

 private:
  std::vector<uint8_t> bytes_;
};

struct filler_field : typed_value {
  std::string field_name;

  filler_field() = default;
  // A copy of the value with an empty field name.
  explicit filler_field(const typed_value& v) : typed_value(v) {}
  filler_field(const typed_value& v, std::string name) : typed_value(v), field_name(std::move(name)) {}
};

}  // namespace velmo
