// The row value type codes: how server replies, service parameters and the
// value store (bin_store) name the type of one value. How each code travels
// is documented once, at bin_store::skip_value in core/bin_store.h; the
// normalisation of 8, 11, 12 and 14 at typed_value::set_type.
//
// Plain constants; the numbers are those of the wire and never change.
#pragma once

#include <cstdint>

namespace velmo {

enum value_type : int32_t {
  vt_byte = 0,
  vt_short = 1,
  vt_int = 2,
  vt_text = 3,             // u16 length + bytes
  vt_none = 4,
  vt_double = 5,
  vt_long_text = 6,        // u32 length + bytes; as a reply's first column, the geometry
  vt_text_list = 7,
  vt_date = 8,
  vt_wide_text = 9,
  vt_wide_text_list = 10,
  vt_bare_double = 11,     // a double without presence byte; stored as 5
  vt_none_12 = 12,
  vt_box = 13,             // four doubles
  vt_none_14 = 14,
  vt_block = 15,           // u32 length + bytes
};

}  // namespace velmo
