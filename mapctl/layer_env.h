// Layer environment: the values that decide how a layer is shown and what
// the user may do with it, set with map_control::set_env (an entry text,
// mapctl/entry_text.h) and read one by one with map_control::get_env /
// get_layer_env. Keys and the words "on", "off", "null", "pickable",
// "point_picking", "auto_load", "cut_drawn" and "cut_layer" compare
// ignoring case; numbers are the leading decimal number of the value (0
// when there is none); unknown keys and values change nothing.
//
//   key                  value                        kept in
//   on_off, snap,        "on" sets the flag, any      recordset (data layer)
//   pickable             other value clears it        or pick set (selection)
//   descr                text; "null" empties it      layer description
//   externalId           integer                      layer
//   pick_context         ignored                      the control: this layer
//   is / is_not          pickable, point_picking or   as the flag's key /
//                        auto_load: flag on / off     layer / recordset
//   draw_rect_window     number                       recordset
//   drawing_polygon_cut  off 0, cut_drawn 1,          recordset
//                        cut_layer 2
//   edit_scale_max       number                       recordset
//   lock_edit            "on" locks                   recordset
//   raster_tolm_format,  "on" 1, else 0               recordset
//   raster_transparent
//   raster_x_costant,    integer                      recordset
//   raster_y_costant
//   line_buffer_size     number                       recordset
//   contrast_factor, gamma_factor, saturation_factor, brightness_factor,
//   transparency_factor  number (float)               recordset
//   deltax, deltay       number                       recordset
//
// A selection layer reads and writes the recordset values of its data
// layer. Read-back forms: "on"/"off"; "off", "cut_drawn", "cut_layer";
// numbers in decimal (six significant digits); "current" the current
// layer's name; "maxkey" the highest id; "descriptor" the column
// definition's name; "is.pickable", "is.point_picking"; "null" for an
// absent layer or key.
#pragma once

#include <string_view>

namespace velmo {

class map_control;
class map_layer;

// Applies one entry (key, value) of an environment text to the layer.
void apply_env_entry(map_control& control, map_layer& layer, std::string_view key,
                     std::string_view value);

}  // namespace velmo
