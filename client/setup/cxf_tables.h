// The layers made the first time they are needed rather than at login: the
// CXF map layers (its parcels and sheet outline mapped onto the map, and
// the two copies as the server sends them, in the map's own frame) and the
// calibration point layers (origin and destination of each pair the user
// takes). Plain constant data in the rows of client/setup/setup_tables.h;
// the document's CreateCxfLayers and CreateCalibPointLayers read them.
//
// Texts are Windows-1252 (all ASCII here). Static storage, immutable: any
// thread may read them.
#pragma once

#include <span>
#include <string_view>

#include "client/setup/setup_tables.h"

namespace velmo {

// The CXF styles, in definition order.
std::span<const style_row> cxf_styles();
// The four CXF layers in creation order (polygons over the login's
// definitions cxf_particella and cxf_foglio); descr_env is the environment,
// applied after every layer is made and bound.
std::span<const layer_row> cxf_layers();

// The definition of the calibration point layers: the number of the pair.
inline constexpr recordset_row kCalibPointsDefinition = {"calib_points", "pid int"};

// A calibration point layer: its style (of the layer's name) and
// environment.
struct calib_point_layer_row {
  std::string_view name;
  std::string_view style_text;
  std::string_view env;
};
// "puntid" (destinations), then "puntio" (origins).
std::span<const calib_point_layer_row> calib_point_layers();

}  // namespace velmo
