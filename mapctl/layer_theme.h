// layer_theme: a named, ordered list of rules, each a filter and the style
// that draws the records the filter keeps (a rule may have no style; it
// then draws nothing). A record kept by several rules is drawn once per
// rule, later rules on top.
//
// Rule text (rules_text): for each rule "FILTER:STYLE;" with no line end
// ("F1:S1;F2:S2;"); a rule without a style writes an empty style name.
//
// Ownership: the map control owns the theme, the filters and the styles;
// a theme only refers to them, and they are never removed while the control
// lives. No locking.
#pragma once

#include <string>
#include <vector>

#include "core/geometry_values.h"

namespace velmo {

class record;
class record_filter;
struct layer_style;

struct layer_theme {
  explicit layer_theme(std::string theme_name) : name(std::move(theme_name)) {}

  std::string name;
  // Parallel lists, one entry per rule in the order added.
  std::vector<const record_filter*> filters;
  std::vector<const layer_style*> styles;

  size_t rule_count() const { return filters.size(); }
  std::string rules_text() const;
  // What the map shows on top for the record: the style of the last rule
  // whose filter keeps it and whose style is on; null when no rule draws
  // it.
  const layer_style* style_on_top(const record& r, const geometry_value* geometry,
                                  geometry_kind kind) const;
};

}  // namespace velmo
