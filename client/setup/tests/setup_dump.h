// A canonical dump of what the set-up leaves in a map control: the
// control's definition file (the "tarnoenv" layer file: filters, styles,
// themes) followed by one line per layer in name order and one line of the
// control's mode and options.
//
//   data layer       "layer:" NAME "|" kind "|" definition "|" style "|" theme "|"
//                    pickable "|" description "|" index 0 field "|"
//                    index 1 field "|" raster path column "|" edit_scale_max "|"
//                    raster_tolm_format "|" raster_transparent
//   selection layer  "selection:" NAME "|" data layer "|" style "|" theme "|" pickable
//   last line        "mode:" mode "," argument "|stack:" depth "|right_pick_clear:" on/off
//
// Flags read "on"/"off"; absent names are empty; numbers in decimal.
#pragma once

#include <string>

#include "core/record_schema.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "testsupport/files.h"

namespace velmo::testing {

inline std::string on_off_word(bool on) { return on ? "on" : "off"; }

inline std::string definition_file(map_control& ctl) {
  platform::temp_dir dir;
  const std::string path = dir.path() + "/tarnoenv.txt";
  if (!ctl.save_layer_file("tarnoenv", path, "")) return "(not written)\n";
  // The file's lines end in CR LF; the dump is compared line by line.
  return replace_all(slurp(path), "\r\n", "\n");
}

inline std::string layer_line(const map_layer& layer) {
  const std::string style = layer.style ? layer.style->name : "";
  const std::string theme = layer.theme ? layer.theme->name : "";
  if (layer.is_selection()) {
    return "selection:" + layer.name + "|" + layer.recordset()->name() + "|" + style + "|" + theme +
           "|" + on_off_word(layer.is_pickable()) + "\n";
  }
  const recordset& rs = *layer.recordset();
  const record_schema* schema = rs.schema();
  return "layer:" + layer.name + "|" + std::to_string(int32_t(rs.kind())) + "|" +
         (schema ? schema->name() : "") + "|" + style + "|" + theme + "|" +
         on_off_word(rs.pickable) + "|" + platform::utf16_to_cp1252(layer.description) + "|" +
         rs.unique_index().key_field + "|" + rs.multi_index().key_field + "|" +
         std::to_string(rs.raster_path_column) + "|" + std::to_string(int64_t(rs.edit_scale_max)) +
         "|" + on_off_word(rs.raster_tile_name_mode != 0) + "|" +
         on_off_word(rs.raster_transparent != 0) + "\n";
}

inline std::string setup_dump(map_control& ctl) {
  std::string out = definition_file(ctl);
  for (const auto& [name, slot] : ctl.layers()) out += layer_line(*slot.layer);
  out += "mode:" + std::to_string(ctl.mode.mode) + "," + std::to_string(ctl.mode.argument) +
         "|stack:" + std::to_string(ctl.mode_stack.size()) +
         "|right_pick_clear:" + on_off_word(ctl.options.right_pick_clear) + "\n";
  return out;
}

}  // namespace velmo::testing
