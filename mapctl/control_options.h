// The map control's global options (background colour, snapping distance,
// edit limitation, right-click clearing, error reporting of requests and a
// few drawing settings), set with one option text through
// map_control::set_options and read back one by one with
// map_control::option_text. They are not saved: a host that wants them kept
// keeps its own option text.
//
// Option text: pairs KEY=value or KEY:value separated by ";", tab, line
// feed or carriage return; keys compared ignoring case, values used as
// written (not trimmed; the value is everything after the key and one
// separator). Keys and their effects:
//   RIGHT_PICK_CLEAR     "on" (any case) sets right_pick_clear, else clears
//   BK_COLOR             "a,r,g,b": the low byte of each number; a value of
//                        fewer than four numbers leaves the colour alone
//   TOOL_BK_HATCH        "Y" (any case) sets tool_bk_hatch, else clears
//   DEFAULT_MESSAGE      the text shown while the map has no layers
//   SCALE_COLOR          integer (1 bluish scale bar, else orange)
//   CLEAR_PICK_CONTEXT   any value or none: no pick-context layer
//   SCALE_LIMIT          integer, smallest scale denominator of zooms (0 none)
//   SNAP_COORDS_MAP      "on": snap_range is in map units, else pixels
//   SNAP_RANGE           integer snapping distance
//   INET_COLLECT_ERRORS  "on": failed requests are kept for later display
//   INET_CALL_ERRORS     "on": each failed request is shown at once
//   LIMIT_EDIT_WINDOW    "CURRENT_VIEW" limits editing to the view,
//                        "OFF" lifts the limit (the rectangle stays),
//                        "RECT x1,y1,x2,y2" to that rectangle (the four
//                        numbers after RECT, separated by commas, blanks or
//                        parentheses; anything else changes nothing)
//
// The parsers below are plain functions on a text; they read nothing
// beyond it. Thread-safety: plain values, the control's thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/extent.h"
#include "platform/gfx/color.h"

namespace velmo {

struct control_options {
  bool right_pick_clear = false;
  platform::gfx::Color background_color{255, 200, 255, 200};
  bool tool_bk_hatch = true;
  std::u16string default_message = u"Tarno V.2 Control";
  int32_t scale_color = 0;
  int32_t scale_limit = 0;
  bool snap_coords_map = false;
  double snap_range = 10.0;
  bool collect_errors = false;
  bool immediate_errors = false;
  velmo::extent edit_limit;
  bool edit_limited = false;
};

// "a,r,g,b" (upper-cased or not): true and the colour from the low bytes of
// the first four numbers; false, colour untouched, with fewer than four.
bool parse_color_option(std::string_view value, platform::gfx::Color& color);

// The rectangle of a LIMIT_EDIT_WINDOW value beginning "RECT" (any case):
// exactly four numbers after the word, separated by commas, blanks or
// parentheses. False, rectangle untouched, otherwise.
bool parse_rect_option(std::string_view value, velmo::extent& rect);

}  // namespace velmo
