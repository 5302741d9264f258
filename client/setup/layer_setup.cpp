#include "client/setup/layer_setup.h"

#include "client/setup/setup_tables.h"
#include "core/date_text.h"
#include "core/text_utils.h"
#include "mapctl/control_mode.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace {

constexpr std::string_view kSelectionSuffix = "_picked";
constexpr int32_t kPickingMode = 13;

// The expression with the reference date (eight digits) in place of its
// marks.
std::string dated_expression(std::string_view expression, std::string_view date) {
  return replace_all(expression, kDateMark, date);
}

void define_styles(map_control& control, std::span<const style_row> rows) {
  for (const style_row& s : rows) control.define_style(s.name, s.text);
}

// The theme's filters (dated ones for the date), then the theme and its
// rules in order.
void define_theme(map_control& control, const theme_row& theme, std::string_view date) {
  for (const theme_rule_row& r : theme.rules)
    control.define_filter(r.filter, dated_expression(r.expression, date));
  control.define_theme(theme.name);
  for (const theme_rule_row& r : theme.rules) control.add_theme_rule(theme.name, r.filter, r.style);
}

std::string selection_of(std::string_view layer) {
  return std::string(layer) + std::string(kSelectionSuffix);
}

void add_standing_layer(map_control& control, const layer_row& row) {
  control.add_layer(row.name, row.kind, row.definition);
  if (!row.style.empty()) control.set_layer_style(row.style, row.name);
  if (!row.selection_style.empty())
    control.set_layer_style(row.selection_style, selection_of(row.name));
  if (row.key_index >= 0)
    if (map_layer* layer = control.find_layer(row.name))
      layer->recordset()->set_index_field(row.key_index, row.key_field);
  if (!row.raster_env.empty()) {
    control.set_column_role(row.name, kRasterPathColumn, "raster_full_path");
    control.set_env(row.name, row.raster_env);
  }
}

}  // namespace

void CreateRecordsets(map_control& control) {
  for (const recordset_row& r : main_recordsets()) control.create_recordset(r.name, r.columns);
}

void DefineStyles(map_control& control) {
  define_styles(control, styles_before_themes());
  for (const theme_row& t : island_themes()) define_theme(control, t, {});
  define_styles(control, styles_after_themes());
  DefineSuoloTemporaleTheme(control);
}

void DefineSuoloTemporaleTheme(map_control& control) {
  define_theme(control, soil_theme(), current_date_text());
}

void SetupLayers(map_control& control) {
  CreateRecordsets(control);
  DefineStyles(control);
  for (const layer_row& row : standing_layers()) {
    add_standing_layer(control, row);
    if (row.name == kWorkSelectionAfter)
      control.add_selection_layer(kWorkSelection, kWorkSelectionData);
  }
  for (std::string_view name : standing_layer_env_order())
    for (const layer_row& row : standing_layers())
      if (row.name == name) control.set_env(row.name, row.descr_env);
  // Entered once: a later login finds the map in it already, and pushing it
  // again would stack one more picking mode per login.
  if (control.mode.mode != kPickingMode || control.mode.argument != kPickingMode)
    set_mode(control, kPickingMode, kPickingMode);
  control.set_env("tarnoenv", "right_pick_clear:on");
}

}  // namespace velmo
