// The layer environment: set_env, get_env and get_layer_env.

#include "mapctl/layer_env.h"

#include "core/record_schema.h"
#include "core/text_utils.h"
#include "mapctl/entry_text.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace {

constexpr std::string_view kControlPseudoLayer = "tarnoenv";

bool is_word(std::string_view value, std::string_view word) { return compare_nocase(value, word) == 0; }

bool& visible_flag(map_layer& l) { return l.pick_set() ? l.pick_set()->on_off : l.recordset()->on_off; }
bool& snap_flag(map_layer& l) { return l.pick_set() ? l.pick_set()->snap : l.recordset()->snap; }
bool& pickable_flag(map_layer& l) {
  return l.pick_set() ? l.pick_set()->pickable : l.recordset()->pickable;
}

// The flag that "is" and "is_not" name, or null.
bool* named_flag(map_layer& layer, std::string_view value) {
  if (is_word(value, "pickable")) return &pickable_flag(layer);
  if (is_word(value, "point_picking")) return &layer.point_picking;
  if (is_word(value, "auto_load")) return &layer.recordset()->auto_load;
  return nullptr;
}

std::u16string on_off(bool on) { return on ? u"on" : u"off"; }

}  // namespace

void apply_env_entry(map_control& control, map_layer& layer, std::string_view key_text,
                     std::string_view value) {
  recordset& rs = *layer.recordset();
  const std::string key = to_lower(key_text);
  const bool on = is_word(value, "on");
  if (key == "on_off") {
    visible_flag(layer) = on;
  } else if (key == "descr") {
    layer.description = is_word(value, "null") ? std::u16string() : to_wide(value);
  } else if (key == "externalid") {
    layer.external_id = string_to_int(value);
  } else if (key == "pick_context") {
    control.pick_context = &layer;
  } else if (key == "snap") {
    snap_flag(layer) = on;
  } else if (key == "pickable") {
    pickable_flag(layer) = on;
  } else if (key == "is" || key == "is_not") {
    if (bool* flag = named_flag(layer, value)) *flag = key == "is";
  } else if (key == "draw_rect_window") {
    rs.draw_rect_window = text_to_double(value);
  } else if (key == "drawing_polygon_cut") {
    if (is_word(value, "off")) rs.drawing_polygon_cut = 0;
    if (is_word(value, "cut_drawn")) rs.drawing_polygon_cut = 1;
    if (is_word(value, "cut_layer")) rs.drawing_polygon_cut = 2;
  } else if (key == "edit_scale_max") {
    rs.edit_scale_max = text_to_double(value);
  } else if (key == "lock_edit") {
    rs.lock_edit = on;
  } else if (key == "raster_tolm_format") {
    rs.raster_tile_name_mode = on ? 1 : 0;
  } else if (key == "raster_transparent") {
    rs.raster_transparent = on ? 1 : 0;
  } else if (key == "raster_x_costant") {
    rs.raster_x_constant = string_to_int(value);
  } else if (key == "raster_y_costant") {
    rs.raster_y_constant = string_to_int(value);
  } else if (key == "line_buffer_size") {
    rs.line_buffer_size = text_to_double(value);
  } else if (key == "contrast_factor") {
    rs.contrast_factor = string_to_float(value);
  } else if (key == "gamma_factor") {
    rs.gamma_factor = string_to_float(value);
  } else if (key == "saturation_factor") {
    rs.saturation_factor = string_to_float(value);
  } else if (key == "brightness_factor") {
    rs.brightness_factor = string_to_float(value);
  } else if (key == "transparency_factor") {
    rs.transparency_factor = string_to_float(value);
  } else if (key == "deltax") {
    rs.deltax = text_to_double(value);
  } else if (key == "deltay") {
    rs.deltay = text_to_double(value);
  }
}

void map_control::set_env(std::string_view layer_name, std::string_view text) {
  if (compare_nocase(layer_name, kControlPseudoLayer) == 0) {
    set_options(text);
    return;
  }
  map_layer* layer = find_layer(layer_name);
  if (!layer) return;
  for (const text_entry& e : parse_entry_text(text)) apply_env_entry(*this, *layer, e.key, e.value);
  map_dirty = true;
  fire_env_changed(layer);
}

std::string map_control::get_env(std::string_view layer_name, std::string_view key) const {
  if (compare_nocase(layer_name, kControlPseudoLayer) == 0) return get_option(key);
  return to_narrow(get_layer_env(layer_name, key));
}

std::u16string map_control::get_layer_env(std::string_view layer_name, std::string_view key_text) const {
  if (compare_nocase(layer_name, kControlPseudoLayer) == 0) return option_text(key_text);
  map_layer* found = find_layer(layer_name);
  if (!found) return u"null";
  map_layer& layer = *found;
  const recordset& rs = *layer.recordset();
  const std::string key = to_lower(key_text);
  if (key == "on_off") return on_off(visible_flag(layer));
  if (key == "descr") return layer.description;
  if (key == "externalid") return int_to_wstring(layer.external_id);
  if (key == "snap") return on_off(snap_flag(layer));
  if (key == "pickable") return on_off(pickable_flag(layer));
  if (key == "drawing_polygon_cut") {
    switch (rs.drawing_polygon_cut) {
      case 0: return u"off";
      case 1: return u"cut_drawn";
      case 2: return u"cut_layer";
      default: return u"null";
    }
  }
  if (key == "edit_scale_max") return double_to_wtext(rs.edit_scale_max);
  if (key == "lock_edit") return on_off(rs.lock_edit);
  if (key == "current") return current_layer ? to_wide(current_layer->name) : u"null";
  if (starts_with(key, "raster")) {
    if (key == "raster_tolm_format") return on_off(rs.raster_tile_name_mode != 0);
    if (key == "raster_transparent") return on_off(rs.raster_transparent != 0);
    if (key == "raster_x_costant") return int_to_wstring(rs.raster_x_constant);
    if (key == "raster_y_costant") return int_to_wstring(rs.raster_y_constant);
    return u"null";
  }
  if (key == "line_buffer_size") return double_to_wtext(rs.line_buffer_size);
  if (key == "contrast_factor") return to_wide(float_to_string(rs.contrast_factor));
  if (key == "gamma_factor") return to_wide(float_to_string(rs.gamma_factor));
  if (key == "saturation_factor") return to_wide(float_to_string(rs.saturation_factor));
  if (key == "brightness_factor") return to_wide(float_to_string(rs.brightness_factor));
  if (key == "transparency_factor") return to_wide(float_to_string(rs.transparency_factor));
  if (key == "deltax") return double_to_wtext(rs.deltax);
  if (key == "deltay") return double_to_wtext(rs.deltay);
  if (key == "maxkey") return to_wide(ulong_to_string(rs.last_id()));
  if (key == "descriptor") return rs.schema() ? to_wide(rs.schema()->name()) : u"null";
  if (key == "is.pickable") return on_off(layer.is_pickable());
  if (key == "is.point_picking") return on_off(layer.point_picking);
  return u"null";
}

}  // namespace velmo
