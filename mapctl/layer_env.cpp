// The layer environment: set_env, get_env and get_layer_env.

#include "mapctl/layer_env.h"

#include <iterator>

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

// drawing_polygon_cut values by mode number.
constexpr std::string_view kCutModes[] = {"off", "cut_drawn", "cut_layer"};

// The plain numeric values of the recordset, by key; `reported` tells
// whether get_layer_env answers the key.
template <class T>
struct numeric_key {
  std::string_view key;
  T recordset::*field;
  bool reported;
};

constexpr numeric_key<double> kDoubleKeys[] = {
    {"draw_rect_window", &recordset::draw_rect_window, false},
    {"edit_scale_max", &recordset::edit_scale_max, true},
    {"line_buffer_size", &recordset::line_buffer_size, true},
    {"deltax", &recordset::deltax, true},
    {"deltay", &recordset::deltay, true},
};
constexpr numeric_key<float> kFloatKeys[] = {
    {"contrast_factor", &recordset::contrast_factor, true},
    {"gamma_factor", &recordset::gamma_factor, true},
    {"saturation_factor", &recordset::saturation_factor, true},
    {"brightness_factor", &recordset::brightness_factor, true},
    {"transparency_factor", &recordset::transparency_factor, true},
};
constexpr numeric_key<int32_t> kIntKeys[] = {
    {"raster_x_costant", &recordset::raster_x_constant, true},
    {"raster_y_costant", &recordset::raster_y_constant, true},
};

template <class T, size_t N>
const numeric_key<T>* find_key(const numeric_key<T> (&table)[N], std::string_view key) {
  for (const numeric_key<T>& k : table)
    if (k.key == key) return &k;
  return nullptr;
}

// Sets a numeric value named by the (lower-cased) key; false for another key.
bool set_numeric(recordset& rs, std::string_view key, std::string_view value) {
  if (auto* k = find_key(kDoubleKeys, key)) {
    rs.*(k->field) = text_to_double(value);
  } else if (auto* f = find_key(kFloatKeys, key)) {
    rs.*(f->field) = string_to_float(value);
  } else if (auto* i = find_key(kIntKeys, key)) {
    rs.*(i->field) = string_to_int(value);
  } else {
    return false;
  }
  return true;
}

// The answer for a numeric key get_layer_env reports; false for another key.
bool get_numeric(const recordset& rs, std::string_view key, std::u16string& answer) {
  if (auto* k = find_key(kDoubleKeys, key); k && k->reported) {
    answer = double_to_wtext(rs.*(k->field));
  } else if (auto* f = find_key(kFloatKeys, key)) {
    answer = to_wide(float_to_string(rs.*(f->field)));
  } else if (auto* i = find_key(kIntKeys, key)) {
    answer = int_to_wstring(rs.*(i->field));
  } else {
    return false;
  }
  return true;
}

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
    control.tools_layer_described(&layer);  // tool panels: the layer list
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
    // Tool panels: a picker without a layer takes the first that allows picking.
    if (is_word(value, "point_picking")) control.choose_picker_layer(false);
  } else if (key == "drawing_polygon_cut") {
    for (uint8_t mode = 0; mode < std::size(kCutModes); ++mode)
      if (is_word(value, kCutModes[mode])) rs.drawing_polygon_cut = mode;
  } else if (key == "lock_edit") {
    rs.lock_edit = on;
  } else if (key == "raster_tolm_format") {
    rs.raster_tile_name_mode = on ? 1 : 0;
  } else if (key == "raster_transparent") {
    rs.raster_transparent = on ? 1 : 0;
  } else {
    set_numeric(rs, key, value);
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
  if (key == "drawing_polygon_cut")
    return rs.drawing_polygon_cut < std::size(kCutModes) ? to_wide(kCutModes[rs.drawing_polygon_cut])
                                                          : u"null";
  if (key == "lock_edit") return on_off(rs.lock_edit);
  if (key == "current") return current_layer ? to_wide(current_layer->name) : u"null";
  if (starts_with(key, "raster")) {
    if (key == "raster_tolm_format") return on_off(rs.raster_tile_name_mode != 0);
    if (key == "raster_transparent") return on_off(rs.raster_transparent != 0);
    std::u16string answer;
    return get_numeric(rs, key, answer) ? answer : u"null";
  }
  if (std::u16string answer; get_numeric(rs, key, answer)) return answer;
  if (key == "maxkey") return to_wide(ulong_to_string(rs.last_id()));
  if (key == "descriptor") return rs.schema() ? to_wide(rs.schema()->name()) : u"null";
  if (key == "is.pickable") return on_off(layer.is_pickable());
  if (key == "is.point_picking") return on_off(layer.point_picking);
  return u"null";
}

}  // namespace velmo
