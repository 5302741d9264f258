// The CXF parcels are drawn like the registry's parcels, in a darker rim;
// their labels start off, as the parcel layer's do. The calibration points
// are 10-pixel dots labelled with their pair number: destinations white
// with a grey rim, origins yellow with a light red one. "puntio" has no
// description, so the layers panel leaves it out.

#include "client/setup/cxf_tables.h"

namespace velmo {

namespace {

using enum geometry_kind;

constexpr style_row kCxfStyles[] = {
    {"cxf_particella",
     "fill_color:0,255,120,120;line_color:150,120,120,0;on_off:on;label_field:particella;"
     "label_on_off:off;label_size:14;label_flags:1;text_color:255,0,0,0"},
    {"cxf_part_sel",
     "fill_color:150,120,120,0;line_color:255,255,255,0;on_off:on;label_field:particella;"
     "label_on_off:off;label_size:14;label_flags:1;text_color:255,0,0,0"},
    {"cxf_foglio",
     "fill_color:0,255,120,120;line_color:150,50,50,0;line_width:3;on_off:on;"
     "label_field:particella;label_on_off:off;label_size:14;label_flags:1;text_color:255,0,0,0"},
};

constexpr layer_row kCxfLayers[] = {
    {"cxf_particella", polygon, "cxf_particella", "cxf_particella", "cxf_part_sel", -1, "", "",
     "descr:CXF Particelle;on_off:on"},
    {"cxf_foglio", polygon, "cxf_foglio", "cxf_foglio", "", -1, "", "",
     "descr:CXF Foglio;on_off:on"},
    {"cxf_particella_calib", polygon, "cxf_particella", "", "", -1, "", "", ""},
    {"cxf_foglio_calib", polygon, "cxf_foglio", "", "", -1, "", "", ""},
};

constexpr calib_point_layer_row kCalibPointLayers[] = {
    {"puntid",
     "line_width:10;fill_color:255,255,255,255;label_flags:1;line_color:255,100,100,100;"
     "label_on_off:on;label_size:14;text_color:255,0,0,0;label_field:pid",
     "descr:Calib punti Dest;pickable:off;is:point_picking"},
    {"puntio",
     "line_width:10;fill_color:255,255,255,0;label_flags:1;line_color:255,255,100,100;"
     "label_on_off:on;label_size:14;text_color:255,0,0,0;label_field:pid",
     "pickable:off;is:point_picking"},
};

}  // namespace

std::span<const style_row> cxf_styles() { return kCxfStyles; }
std::span<const layer_row> cxf_layers() { return kCxfLayers; }
std::span<const calib_point_layer_row> calib_point_layers() { return kCalibPointLayers; }

}  // namespace velmo
