// The polygon command text (map_control::polygon_command): the map
// control's text interface to its polygon editing operations, run on the
// records of one layer, and the command "filter_delete".
//
// Text: commands separated by ";", tab, CR or LF (empty ones skipped).
// Command: a word, then its parameters, each separated from the next by
// "=" or ":" (mixed at will; empty pieces skipped, so "::" counts as one).
// Words compare ignoring case; one that is no command is dropped.
//   word                       parameters, in order
//   min_allowed                area (number), ratio (number, 0)
//   rectify_tol                tolerance (number)
//   fill_holes                 source layer; "FILL_HOLES" exactly as
//                              written: one record instead of one per part
//   sup_compose                max area (number), filter, mode (whole, 0)
//   filter_compose             filter
//   decompose                  none (minimum area 0)
//   decompose_clear            minimum area (whole)
//   filter_delete              filter
//   make_rectangles            factor (whole, 1)
//   create_holes               none
//   transform                  transform
//   clear_holes                other layer, max area (number), ratio (number, 0)
//   exclude_out_edit_limit     none
//   oliarea                    target layer
//   resolve_intersections      none
//   union_polygons_same_value  key expression: the rest of the command
// A number is read from the start of its text ("10abc" is 10, "1.5" as a
// whole number is 1, no number is 0); a missing parameter reads as the
// empty text (0, or the default given in parentheses). Names are looked
// up when the command runs: layers by map_control::find_layer, filters and
// transforms through the control's look-ups; a command whose filter,
// transform or source layer is missing is skipped ("sup_compose" then runs
// with its area test alone, "clear_holes" without the other layer).
//
// Run: an unknown layer does nothing at all. Otherwise the commands run
// one after another inside the busy bracket (mapctl/busy_bracket.h), each
// on what the one before left. "oliarea" without its library ends the
// text there; the bracket still closes.
//
// parse_polygon_command is a plain function of the text; the rest borrows
// the control. Thread-safety: the map control's thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mapctl/map_layer.h"

namespace velmo {

class record_filter;

enum class polygon_verb : int32_t {
  min_allowed,
  rectify_tol,
  fill_holes,
  sup_compose,
  filter_compose,
  decompose,
  decompose_clear,
  filter_delete,
  make_rectangles,
  create_holes,
  transform,
  clear_holes,
  exclude_out_edit_limit,
  oliarea,
  resolve_intersections,
  union_polygons_same_value,
};

// One command of a text, its parameters as written.
struct polygon_step {
  polygon_verb verb = polygon_verb::decompose;
  bool whole_result = false;  // "FILL_HOLES" in upper case
  std::vector<std::string> parameters;

  // Parameter i read as a number / whole number; `missing` when absent.
  double number(size_t i, double missing = 0.0) const;
  int32_t whole(size_t i, int32_t missing = 0) const;
  // Parameter i as written; empty when absent.
  std::string_view text(size_t i) const;
};

std::vector<polygon_step> parse_polygon_command(std::string_view text);

// Removes the records of the loop that pass the filter (a selection layer
// only unpicks them); no layer notification. The number found.
int32_t layer_filter_delete(map_layer& layer, const record_filter& filter);

}  // namespace velmo
