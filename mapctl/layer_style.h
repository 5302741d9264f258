// layer_style: a named drawing style of the map (colours, fill pattern,
// line width, labels, point symbol), read from a style text and written
// back as the canonical style text.
//
// Style text: the keyed-text grammar of mapctl/entry_text.h (entries at
// ";", tab, line feed, carriage return; key by "=" or ":", upper-cased,
// not trimmed). The keys and their conversions:
//   LINE_COLOR FILL_COLOR TEXT_COLOR OUTLINE_COLOR  "a,r,g,b" (color_from_text)
//   FILL_STYLE LINE_WIDTH        integer, low 8 bits kept (300 gives 44)
//   LABEL_SIZE                   integer, stored as a float (8.5 gives 8)
//   LABEL_OUTLINE LABEL_VALIGN LABEL_HALIGN   integer
//   LABEL_FLAGS                  integer, its low 32 bits (-1 and 4294967295
//                                are the same flags)
//   ON_OFF LABEL_ON_OFF          1 only when the value is "ON" in any case
//   LABEL_FIELD LABEL_PREFIX     the value; "NULL" (any case) clears it
//   LABEL_FONT                   the value; "NULL" (any case) gives "Arial"
//   POINT_SYMBOL                 1 for "arrow_rotation" (any case), else 0
// An integer is read as leading blanks, a sign and digits (0 when none).
// Other keys are ignored, and a key that does not occur leaves its field as
// it was, so parsing into an existing style changes only what the text
// names.
//
// Canonical text (to_text), one line: LINE_COLOR, FILL_COLOR, TEXT_COLOR,
// OUTLINE_COLOR, FILL_STYLE, LINE_WIDTH, LABEL_SIZE (6 significant digits),
// LABEL_FLAGS, LABEL_OUTLINE, LABEL_VALIGN, LABEL_HALIGN, ON_OFF and
// LABEL_ON_OFF ("ON"/"OFF"), then LABEL_FIELD, LABEL_PREFIX and LABEL_FONT
// when not empty and POINT_SYMBOL:ARROW_ROTATION when set, each as
// "KEY:value;".
//
// Plain value type; the map control owns its styles. No locking.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/color.h"

namespace velmo {

using platform::gfx::Color;

inline constexpr std::string_view kDefaultLabelFont = "Arial";

struct layer_style {
  std::string name;
  uint8_t on_off = 1;
  uint8_t label_on_off = 0;
  std::string label_prefix;
  std::string label_field;  // a field expression
  std::string label_font{kDefaultLabelFont};
  int32_t label_valign = 1;  // 0 near, 1 centre, 2 far
  int32_t label_halign = 1;
  float label_size = 12.0f;   // pixels
  uint32_t label_flags = 0;   // 1 bold, 2 italic, 4 underline, 8 strikeout
  int32_t label_outline = 0;  // outline pen width in pixels; 0 none
  int32_t point_symbol = 0;   // 0 plain, 1 rotation arrow
  Color line_color{255, 0, 0, 0};
  Color fill_color{255, 230, 230, 230};  // alpha 0: nothing is filled
  Color text_color{255, 0, 0, 0};
  Color outline_color{255, 255, 255, 255};
  uint8_t fill_style = 0;  // 0 solid, n > 0 hatch style n
  uint8_t line_width = 1;  // pixels

  void parse(std::string_view text);
  std::string to_text() const;
};

// The entries of a style text whose values cannot be read as their keys
// ask, with upper-cased keys, in text order: a colour that is not four
// numbers ("red", "255,0,0"), a number key whose value does not begin with
// a number. parse reads them all the same (missing parts and non-numbers as
// 0), which can make a layer vanish without a word: the control reports
// them (map_control::define_style).
std::vector<std::pair<std::string, std::string>> unreadable_style_entries(std::string_view text);

// "a,r,g,b" in decimal without leading zeros.
std::string color_to_text(Color c);
// The low 8 bits of the first four comma-separated numbers as alpha, red,
// green and blue (empty pieces dropped, later pieces ignored); a missing
// part reads as 0.
Color color_from_text(std::string_view text);

}  // namespace velmo
