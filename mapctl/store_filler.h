// store_filler: writes values of a layer's current record into a bin_store
// from a field list text such as "id_particella,unar,geom:polygon", for
// service parameters built from records. The caller writes any record
// separators itself and fills once per record.
//
// Field list: words separated by ",", empty pieces dropped, words not
// trimmed (a blank after a comma belongs to the next word). Each word, in
// order (store marker mode decides the presence bytes, as in
// core/bin_store.h):
//   null              the absent marker 0 (marker mode), else nothing
//   geom:poly_area    the area of the record's polygon as a double (0.0
//                     for a record without a polygon)
//   geom:polygon, geom:point, geom:multipoint, geom:line
//                     the record's geometry blob (core/geometry_blob.h) as
//                     a block; its kind byte is the geometry's own; a
//                     record without geometry gives an empty block
//   i:N               N as a 4-byte integer
//   d:X               X as a double
//   date:YYYYMMDD[HHMISS]  a date
//   s:TEXT            a text (an empty one is present and empty)
//   c:NAME            the constant NAME, written by its type code:
//                     0 byte, 1 short, 2 int, 3 text (empty: absent
//                     marker), 4 and 5 double, 8 date and 9 wide text
//                     (empty: absent marker), 13 box (four zeros: a
//                     constant carries no box), 15 nothing
//   any other word    the column of that name (found ignoring case), by
//                     its type: long 4 bytes, double 8, text, char 1 byte,
//                     wide text, binary nothing at all; a null value as
//                     the zero value of its type, never absent
// Words are matched exactly (no hashing, so no two words can be taken for
// one another). The first word that cannot be written throws
// velmo::ex_store_filler (core/bin_store.h) with the whole word and a
// filler_error code; what was written before it stays in the store.
//
// Ownership: a filler owns its setup; it does not own the layer or the
// store. Thread-safety: none needed; a filler keeps no state while filling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bin_store.h"
#include "core/recordset_source.h"

namespace velmo {

class map_layer;

// The codes of the field words; values as the filler's word table has them.
enum class filler_word : int32_t {
  column = 0,  // no table word: a column name
  null_value = 1,
  poly_area = 2,
  polygon = 3,
  point = 4,
  multipoint = 5,
  line = 6,
  integer = 7,
  real = 8,
  date = 9,
  text = 10,
  constant = 11,
};

// ex_store_filler codes.
enum class filler_error : int32_t {
  no_constant = 1,    // a "c:" word names no constant
  constant_type = 2,  // a constant's type cannot be written
  column_type = 3,    // a column's type cannot be written
  no_column = 4,      // the word is no column of the layer's recordset
};

// One word of a field list: its code and, for the prefixed words, the text
// after the first ":" (for a column, the whole word).
struct filler_term {
  filler_word code = filler_word::column;
  std::string_view operand;
};

// The words of a field list, views into the text.
std::vector<std::string_view> split_field_list(std::string_view list);
filler_term classify_filler_word(std::string_view word);

// Writes the words of the list (the setup's default list when empty) for
// the layer's current record.
void fill_store(const filler_setup& setup, const map_layer& layer, bin_store& store,
                std::string_view list);

class store_filler {
 public:
  filler_setup setup;

  void add_field(const typed_value& value, std::string name) { setup.add_field(value, std::move(name)); }
  void fill(const map_layer& layer, bin_store& store, std::string_view list) const {
    fill_store(setup, layer, store, list);
  }
};

}  // namespace velmo
