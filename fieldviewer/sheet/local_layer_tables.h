// The tables of the local layer catalogue, as setup_local_layers applies
// them in order (local_layers.h). Plain constant data: any thread may read
// them; the tests read the same rows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/geometry_values.h"

namespace velmo {

struct local_schema_row {
  std::string_view name;
  std::string_view columns;
};

// A layer request. A key given here is set right after the request;
// key_index -1 means none.
struct local_layer_row {
  std::string_view name;
  geometry_kind kind;
  std::string_view schema;
  int32_t key_index = -1;
  std::string_view key_field;
};

// A key set after every layer request, on the layer found by name.
struct local_key_row {
  std::string_view layer;
  int32_t key_index;
  std::string_view key_field;
};

struct local_style_row {
  std::string_view name;
  std::string_view text;
};

// A style (or, for the theme row, a theme) bound to a layer.
struct local_binding_row {
  std::string_view style;
  std::string_view layer;
};

struct local_option_row {
  std::string_view layer;
  std::string_view text;
};

// The filters and themes of the GPS polygons.
struct local_filter_row {
  std::string_view name;
  std::string_view text;
};
struct local_theme_row {
  std::string_view name;
  std::string_view filter;
  std::string_view style;
};

inline constexpr std::string_view kRasterLayer = "0ortofoto";
inline constexpr std::string_view kRasterPathField = "filename";
inline constexpr std::string_view kRasterPathRole = "raster_full_path";
// The theme bound to "gps_poly" at set-up.
inline constexpr std::string_view kGpsPolyTheme = "gps_poly_th_corr";
inline constexpr std::string_view kGpsPolyLayer = "gps_poly";
// Picking mode and the control's option, set last.
inline constexpr int32_t kLocalPickingMode = 13;
inline constexpr std::string_view kControlOption = "right_pick_clear:on";

std::span<const local_schema_row> local_schemas();
std::span<const local_layer_row> local_layers();
std::span<const local_key_row> local_late_keys();
std::span<const local_style_row> local_styles();
// Bound before the filters and themes, and after them.
std::span<const local_binding_row> local_bindings_before_themes();
std::span<const local_binding_row> local_bindings_after_themes();
std::span<const local_filter_row> local_filters();
std::span<const local_theme_row> local_themes();
std::span<const local_option_row> local_options();

}  // namespace velmo
