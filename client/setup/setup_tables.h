// The set-up tables of the main program's map: the column definitions, the
// standing layers with their bindings, the styles, and the filters and
// themes. Each table is plain constant data read by one loop in
// client/setup/layer_setup.cpp; the tests read the same rows.
//
// Texts are Windows-1252 (all ASCII here). Static storage, immutable: any
// thread may read them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/geometry_values.h"

namespace velmo {

// A column definition of the map control: name and column specification.
struct recordset_row {
  std::string_view name;
  std::string_view columns;
};

// A standing layer. Empty texts mean none; key_index -1 means no key index.
// raster_env is applied as soon as the layer exists, descr_env later in
// the order of standing_layer_env_order().
struct layer_row {
  std::string_view name;
  geometry_kind kind;
  std::string_view definition;
  std::string_view style;
  std::string_view selection_style;
  int32_t key_index;
  std::string_view key_field;
  std::string_view raster_env;
  std::string_view descr_env;
};

// A named style and its style text.
struct style_row {
  std::string_view name;
  std::string_view text;
};

// A rule of a theme with the filter it uses. In a dated expression each
// kDateMark stands for the reference date (eight digits).
struct theme_rule_row {
  std::string_view filter;
  std::string_view expression;
  std::string_view style;
};

struct theme_row {
  std::string_view name;
  std::string_view layer;  // the layer the theme is put on
  std::span<const theme_rule_row> rules;
};

inline constexpr std::string_view kDateMark = "{D}";
// The selection layer that gathers the parcels chosen for editing, made
// over this data layer right after it.
inline constexpr std::string_view kWorkSelection = "tolmpart_work";
inline constexpr std::string_view kWorkSelectionData = "tolmpart";
inline constexpr std::string_view kWorkSelectionAfter = "tolmpart_save";
inline constexpr std::string_view kRasterPathColumn = "filename";

std::span<const recordset_row> main_recordsets();
std::span<const layer_row> standing_layers();
// Layer names in the order their descr_env texts are applied.
std::span<const std::string_view> standing_layer_env_order();
// Styles defined before the island themes, and after them.
std::span<const style_row> styles_before_themes();
std::span<const style_row> styles_after_themes();
std::span<const theme_row> island_themes();
// The soil theme; its rules' expressions are dated.
const theme_row& soil_theme();

}  // namespace velmo
