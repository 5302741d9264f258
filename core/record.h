// record: one row of a recordset: attribute values laid out by its
// record_schema (one value buffer with a presence byte per column), the
// object's bounding box and label point, and a modified flag. Typed get and
// set by column index (the _at forms) or by name (ignoring case), each
// converting freely between the column's type and the one asked for.
//
// String columns keep their texts in a string pool shared by all records of
// a recordset: writing into an absent string column appends a text to the
// pool, writing into a present one replaces its text in place; texts are
// never removed. Wide-string and binary values are owned by the record.
//
// Record image (write_binary / read_binary), little-endian, no markers:
//   u32 n, then n payload bytes: per column in index order a presence byte
//   (0: nothing follows) and, when 1, by type: long s32 | double f64 |
//   string u16 L + L bytes (Windows-1252) | char s8 | wide string u32 N +
//   2N bytes UTF-16LE | binary u32 L + L bytes | reserved 4/5 nothing.
// No names or types: an image is read back with the schema it was written
// with. Reading never fails: a column past the end of the payload is absent,
// a long or double cut short reads as 0 (present), a string cut short or
// empty is absent. Strings longer than 65535 bytes are cut to 65535.
//
// A name or index that no column has reads as an absent value (0, 0.0,
// empty text, null) and a write to it changes nothing.
//
// Ownership: the schema and the string pool are not owned and must outlive
// the record; a record made without a pool keeps one of its own.
// Thread-safety: none; a record belongs to the thread of its recordset.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/record_schema.h"

namespace velmo {

class bin_store;

using string_pool = std::vector<std::string>;

class record {
 public:
  // No bbox, no label point, not modified; with a schema, attach_schema.
  explicit record(record_schema* schema = nullptr, string_pool* pool = nullptr);
  ~record();
  record(const record&) = delete;
  record& operator=(const record&) = delete;
  record(record&&) noexcept = default;
  record& operator=(record&&) noexcept = default;

  // clear(), then refer to the schema and allocate its value buffer with
  // every column absent.
  void attach_schema(record_schema* schema);
  // Frees every value and the value buffer (and, unless kept, the bbox and
  // the label point); sets modified.
  void clear(bool keep_geometry_boxes = false);

  record_schema* schema() const { return schema_; }
  string_pool& pool() const { return *pool_; }

  // ---- by column index ----
  bool is_null_at(int32_t col) const {
    return type_of(col) == col_virtual || presence(col) == 0;
  }
  // Makes the column absent and frees its owned value; modified untouched.
  void set_null_at(int32_t col);
  int32_t get_long_at(int32_t col) const;
  double get_double_at(int32_t col) const;
  std::string get_text_at(int32_t col) const;
  std::u16string get_wtext_at(int32_t col) const;
  void set_long_at(int32_t col, int32_t v);
  void set_double_at(int32_t col, double v);
  // A null or empty text makes the column absent (and sets modified).
  void set_text_at(int32_t col, const char* text);
  void set_text_at(int32_t col, std::string_view text);
  void set_wtext_at(int32_t col, const char16_t* text);
  void set_wtext_at(int32_t col, std::u16string_view text);
  // Binary columns: replaces the block by a copy of the bytes.
  void set_bin_at(int32_t col, const void* bytes, uint32_t length);
  // The block of a present binary column (empty otherwise).
  std::span<const uint8_t> get_bin_at(int32_t col) const;
  // A present binary column's block appended to the store as a block value.
  void put_bin_at(int32_t col, bin_store& store) const;

  // ---- by column name (ignoring case) ----
  bool is_null(std::string_view name) const { return is_null_at(find(name)); }
  void set_null(std::string_view name) { set_null_at(find(name)); }
  int32_t get_long(std::string_view name) const { return get_long_at(find(name)); }
  double get_double(std::string_view name) const { return get_double_at(find(name)); }
  std::string get_text(std::string_view name) const { return get_text_at(find(name)); }
  std::u16string get_wtext(std::string_view name) const { return get_wtext_at(find(name)); }
  void set_long(std::string_view name, int32_t v) { set_long_at(find(name), v); }
  void set_double(std::string_view name, double v) { set_double_at(find(name), v); }
  void set_text(std::string_view name, const char* text) { set_text_at(find(name), text); }
  void set_text(std::string_view name, std::string_view text) { set_text_at(find(name), text); }
  void set_wtext(std::string_view name, const char16_t* text) { set_wtext_at(find(name), text); }
  void set_wtext(std::string_view name, std::u16string_view text) { set_wtext_at(find(name), text); }

  // ---- geometry boxes ----
  // Copies the 4 doubles (min x, min y, max x, max y); null removes the box.
  void set_bbox(const double* box);
  const double* bbox() const { return has_bbox_ ? bbox_.data() : nullptr; }
  // Copies the 2 doubles x, y; null removes the point.
  void set_label_point(const double* point);
  const double* label_point() const { return has_label_ ? label_.data() : nullptr; }

  bool is_modified() const { return modified_; }
  void set_modified(bool v) { modified_ = v; }

  // Becomes a copy of the source's values and schema (texts land in this
  // record's pool); keeps this record's bbox and label point; modified.
  void assign(const record& source);
  // Copies the source values whose columns match by name: present, and of the
  // same type with a source width not larger than this one's, or long/char
  // into double. Other values stay as they were.
  void copy_matching(const record& source);

  // The record image as one block: into a store (put_blob of the payload;
  // without markers exactly the image bytes) or a byte stream.
  void write_binary(bin_store& out) const;
  void write_binary(std::ostream& out) const;
  // Reads an image into the values. The store form reads a block value at
  // the store's read position; returns false when the image was cut.
  bool read_binary(bin_store& in);
  bool read_binary(std::istream& in);
  // Reads the values from a payload (the bytes after the length).
  void read_payload(const uint8_t* payload, uint32_t length);

  // The text of a field expression for this record.
  std::string eval_expression(std::string_view expression) const;

 private:
  // Column index for a name, or -1.
  int32_t find(std::string_view name) const {
    return schema_ ? schema_->column_index(name) : -1;
  }
  // The column's type when it can hold a value here, else col_virtual (a
  // value buffer exists only with a schema).
  uint8_t type_of(int32_t col) const {
    if (!values_ || uint32_t(col) >= uint32_t(schema_->column_count())) return col_virtual;
    return schema_->slots()[size_t(col)].type;
  }
  uint8_t* slot(int32_t col) const { return values_.get() + schema_->slots()[size_t(col)].value; }
  // Stores a number of the column's own type and marks it present.
  template <class T>
  void store_own(const column_slot& cs, T v) {
    std::memcpy(values_.get() + cs.value, &v, sizeof v);
    values_[size_t(cs.presence)] = 1;
    modified_ = true;
  }
  uint8_t& presence(int32_t col) const { return values_[size_t(schema_->slots()[size_t(col)].presence)]; }
  // The owned wide text / block of a column, created when absent.
  std::u16string& owned_wide(int32_t col);
  std::vector<uint8_t>& owned_block(int32_t col);
  uint32_t new_holder();
  void free_holder(int32_t col);
  const std::string* pool_text(int32_t col) const;
  struct holder;
  const holder* holder_of(int32_t col) const;
  void store_pool_text(int32_t col, std::string_view text);
  // Copies one present value of the source's column into column `to`.
  void copy_value(const record& source, int32_t from, int32_t to);
  void encode_payload(bin_store& payload) const;

  // Wide texts and blocks owned by the record; their slot holds the index.
  struct holder {
    std::u16string wide;
    std::vector<uint8_t> block;
  };

  // What few records need: a string pool of their own (made without one)
  // and the holders of their wide texts and blocks.
  struct extras {
    std::unique_ptr<string_pool> own_pool;
    std::vector<std::unique_ptr<holder>> holders;
  };
  std::vector<std::unique_ptr<holder>>& holders();
  const std::vector<std::unique_ptr<holder>>* held() const {
    return extras_ ? &extras_->holders : nullptr;
  }

  // Inline: every record of a layer with geometry has a box, so a box on
  // the heap would cost one allocation per loaded record. The flags sit
  // together, so that neither value pays for padding (a million records
  // are loaded at once).
  std::array<double, 4> bbox_{};
  std::array<double, 2> label_{};
  record_schema* schema_ = nullptr;
  std::unique_ptr<uint8_t[]> values_;
  string_pool* pool_ = nullptr;
  std::unique_ptr<extras> extras_;
  bool has_bbox_ = false;
  bool has_label_ = false;
  bool modified_ = false;
};

}  // namespace velmo
