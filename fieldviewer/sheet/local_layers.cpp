#include "fieldviewer/sheet/local_layers.h"

#include <string>

#include "core/settings_store.h"
#include "fieldviewer/sheet/local_layer_tables.h"
#include "mapctl/control_mode.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace {

constexpr std::string_view kBackgroundSection = "BACKGROUND";

void set_key(map_control& map, std::string_view layer, int32_t index, std::string_view field) {
  if (map_layer* l = map.find_layer(layer)) l->recordset()->set_index_field(index, field);
}

void bind_styles(map_control& map, std::span<const local_binding_row> rows) {
  for (const local_binding_row& b : rows) map.set_layer_style(b.style, b.layer);
}

}  // namespace

void setup_local_layers(sheet_workspace& ws, map_control* map_ptr) {
  ws.map = map_ptr;
  if (!map_ptr) return;
  map_control& map = *map_ptr;
  map.show_message(kOpenSheetPrompt, 3);
  map.set_message_colours();
  for (const local_schema_row& s : local_schemas()) map.create_recordset(s.name, s.columns);
  for (const local_layer_row& l : local_layers()) {
    map.add_layer(l.name, l.kind, l.schema);
    if (l.name == kRasterLayer)
      map.set_column_role(kRasterLayer, kRasterPathField, kRasterPathRole);
    if (l.key_index >= 0) set_key(map, l.name, l.key_index, l.key_field);
  }
  for (const local_key_row& k : local_late_keys()) set_key(map, k.layer, k.key_index, k.key_field);
  for (const local_style_row& s : local_styles()) map.define_style(s.name, s.text);
  bind_styles(map, local_bindings_before_themes());
  for (const local_filter_row& f : local_filters()) map.define_filter(f.name, f.text);
  for (const local_theme_row& t : local_themes()) {
    map.define_theme(t.name);
    map.add_theme_rule(t.name, t.filter, t.style);
  }
  map.set_layer_theme(kGpsPolyTheme, kGpsPolyLayer);
  bind_styles(map, local_bindings_after_themes());
  for (const local_option_row& o : local_options()) map.set_env(o.layer, o.text);
  // Entered once: a second set-up would stack another picking mode.
  if (map.mode.mode != kLocalPickingMode || map.mode.argument != kLocalPickingMode)
    set_mode(map, kLocalPickingMode, kLocalPickingMode);
  map.set_env("tarnoenv", kControlOption);
}

void read_background_settings(const settings_store& settings, sheet_workspace& ws) {
  const std::pair<const char*, std::array<std::string, 4>*> groups[] = {
      {"orto_cov_", &ws.orto_cov}, {"orto_ecw_", &ws.orto_ecw}, {"orto_des_", &ws.orto_des}};
  for (const auto& [prefix, texts] : groups)
    for (size_t i = 0; i < texts->size(); ++i)
      (*texts)[i] = settings.get(prefix + std::to_string(i + 1), kBackgroundSection, "");
}

}  // namespace velmo
