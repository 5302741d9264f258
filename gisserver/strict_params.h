// Strict decoding of service parameters by a layout: the parameter block
// must hold exactly what the layout says, byte for byte, or the request is
// refused with a text that says where it went wrong. Parameters are outside
// bytes; nothing here guesses.
//
// Layout text, one character per entry (little-endian values; "marker" is
// the presence byte of a value store in marker mode):
//   i  marker 1, s32            s  marker 1, s16          d  marker 1, f64
//   t  marker 1, u16 n, n bytes of Windows-1252 text (may be empty)
//   T  marker 0 alone (null), or marker 1 and a non-empty text
//   o  marker 0 alone, or marker 1 and any text
//   n  marker 0 alone (a null the caller always sends)
//   I  marker 0 alone (null), or marker 1 and s32
//   D  marker 1, u16 year, u8 month, day, hour, minute, second: a date,
//      decoded as the text "YYYYMMDDHHMISS" (month 1-12, day 1-31)
//   E  marker 0 alone (null), or a date as D
//   g  marker 1, u32 n, n bytes: a block such as a geometry blob
//   G  marker 0 alone (null), or a block as g
//   b  a box: four finite f64 without markers, min x, min y, max x, max y
//      with min <= max (the client orders the corners)
//   [..]   one list item: marker 1 + byte 1, the entries, then the list's
//          end: marker 1 + byte 0
//   *[..]  a list of zero or more such items, then the end mark; "*[]"
//          items that carry nothing (item mark alone)
//   ?  as first character: an empty block is taken as well (no values)
//   |  between whole layouts: the first one the bytes match is taken (a
//      service that several callers send in different shapes)
// Lists do not nest. Every byte must be used.
//
// Values come out flat in layout order (a box as its four numbers, entries
// of one-item lists in place); each repeated list comes out as its items.
// Pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gisserver {

struct strict_value {
  enum class kind { null, integer, number, text, block } type = kind::null;
  int64_t integer = 0;
  double number = 0;
  std::string text;  // UTF-8; the bytes of a block
};

struct strict_params {
  bool empty = false;  // an empty block taken by a "?" layout
  std::vector<strict_value> values;
  std::vector<std::vector<std::vector<strict_value>>> lists;  // per "*[..]": items
};

// False when the layout text itself is malformed (unknown character,
// unbalanced or nested brackets, "?" not first).
bool valid_layout(std::string_view layout);

// Decodes `bytes` by the layout; false with a reason (Italian, for the
// reply's status text) when they do not match it.
bool decode_strict(std::string_view layout, std::string_view bytes, strict_params& out,
                   std::string& why);

}  // namespace gisserver
