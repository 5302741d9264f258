// The document's operations that make the CXF and calibration point layers
// on first use.

#include "client/setup/cxf_tables.h"
#include "client/tolmview_doc.h"

namespace velmo {

namespace {

constexpr std::string_view kSelectionSuffix = "_picked";

}  // namespace

void CTolmviewV2Doc::CreateCxfLayers() {
  const std::span<const layer_row> layers = cxf_layers();
  if (map.find_layer(layers.front().name)) return;
  for (const style_row& s : cxf_styles()) map.define_style(s.name, s.text);
  for (const layer_row& l : layers) map.add_layer(l.name, l.kind, l.definition);
  for (const layer_row& l : layers) {
    if (!l.style.empty()) map.set_layer_style(l.style, l.name);
    if (!l.selection_style.empty())
      map.set_layer_style(l.selection_style, std::string(l.name) + std::string(kSelectionSuffix));
  }
  for (const layer_row& l : layers)
    if (!l.descr_env.empty()) map.set_env(l.name, l.descr_env);
}

bool CTolmviewV2Doc::CreateCalibPointLayers() {
  const std::span<const calib_point_layer_row> layers = calib_point_layers();
  if (map.find_layer(layers.front().name)) return false;
  map.create_recordset(kCalibPointsDefinition.name, kCalibPointsDefinition.columns);
  for (const calib_point_layer_row& l : layers) {
    map.add_layer(l.name, geometry_kind::point, kCalibPointsDefinition.name);
    map.define_style(l.name, l.style_text);
    map.set_layer_style(l.name, l.name);
    map.set_env(l.name, l.env);
  }
  return true;
}

}  // namespace velmo
