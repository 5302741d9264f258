// The named styles of the main program. The style of a layer bears its
// name, the style of its selection ends in "_evid" ("_sel" for the photo
// points); the island theme classes end in "_acc", "_dis", "_tlc", "_tlf",
// "_tls", "_lav", "_sos", "_nol", the soil classes are "s_temporale_".
// The island classes come first because the island themes, defined between
// the two halves, refer to them.

#include "client/setup/setup_tables.h"

namespace velmo {

namespace {

constexpr style_row kBeforeThemes[] = {
    {"ss_ortofoto", "fill_color:0,0,0,0;line_color:0,0,255,0"},
    {"gis_comu", "fill_color:80,255,0,0;line_color:255,255,0,0;on_off:on"},
    {"gis_tavo_foglio", "fill_color:0,255,0,0;line_color:255,0,180,0;line_width:3;on_off:on"},
    {"tolmpart",
     "fill_color:0,255,120,120;line_color:150,0,120,0;on_off:on;label_field:particella;"
     "label_on_off:off;label_size:14;label_flags:1;text_color:255,0,0,0"},
    {"tolmpart_evid",
     "fill_color:40,100,100,255;line_width:1;line_color:255,0,0,0;on_off:on;"
     "label_field:particella;label_on_off:off;label_size:14;label_flags:1;text_color:255,0,0,0"},
    {"tolmpart_ext",
     "fill_style:5;fill_color:100,0,0,0;line_color:150,0,120,0;on_off:on;"
     "label_field:particella;label_on_off:off;label_size:14;label_flags:1;text_color:255,0,0,0"},
    {"ll_misura", "fill_color:80,255,0,0;line_width:2;line_color:255,255,255,0;on_off:on"},
    {"ll_verde_leggero", "fill_color:40,255,255,0;line_width:2;line_color:255,255,255,0;on_off:on"},
    {"tolmsuolo", "line_color:120,255,255,0;line_width:1;fill_color:0,255,0,0;on_off:on"},
    {"tolmsuolo_evid", "fill_color:40,255,0,0;line_width:2;line_color:255,255,255,0;on_off:on"},
    {"s_temporale_magg", "fill_color:120,0,255,0;line_color:120,255,255,0;line_width:1;on_off:on"},
    {"s_temporale_min", "fill_color:120,255,0,0;line_color:120,255,255,0;line_width:1;on_off:on"},
    {"s_temporale_null",
     "fill_color:120,255,255,0;line_color:120,255,255,0;line_width:1;on_off:on"},
    {"tolmpiante", "fill_color:255,255,255,0;line_color:255,0,0,0;line_width:8"},
    {"tolmpiante_evid", "fill_color:255,255,0,0;line_color:255,120,120,60;line_width:8"},
    {"ilo_azienda", "fill_color:0,50,50,50;line_color:255,0,0,255;line_width:2;on_off:on"},
    {"ilo_azienda_evid",
     "fill_color:80,50,50,50;line_color:255,255,200,200;line_width:2;on_off:on"},
    {"ilo_azienda_acc",
     "fill_color:100,255,200,0;fill_style:34;line_width:2;line_color:255,255,200,0;on_off:on"},
    {"ilo_azienda_dis",
     "fill_color:100,255,100,0;fill_style:48;line_width:2;line_color:255,255,100,0;on_off:on"},
    {"ilo_azienda_tlc",
     "fill_color:100,255,100,100;fill_style:34;line_width:2;line_color:255,255,100,100;"
     "on_off:on"},
    {"ilo_azienda_tlf",
     "fill_color:100,255,0,0;fill_style:48;line_width:2;line_color:255,255,0,0;on_off:on"},
    {"ilo_azienda_tls",
     "fill_color:100,255,0,100;fill_style:51;line_width:2;line_color:255,255,0,100;on_off:on"},
    {"ilo_azienda_lav", "fill_color:100,0,255,0;line_width:2;on_off:on"},
    {"ilo_azienda_sos", "fill_color:100,255,255,0;line_width:2;on_off:on"},
    {"ilo_azienda_nol",
     "line_color:255,0,0,255;fill_color:0,0,0,0;line_width:2;on_off:on;label_on_off:on;"
     "label_size:14;label_flags:1;text_color:255,0,0,255;label_field:TIPO_ISOLA"},
};

constexpr style_row kAfterThemes[] = {
    {"area_lav_gis", "fill_style:16;fill_color:60,255,255,0;line_color:80,100,100,0;on_off:on"},
    {"area_lav_evid", "fill_color:120,200,200,0;line_color:80,0,0,0;on_off:on"},
    {"suolo_cont",
     "fill_color:190,190,60,60;line_color:255,255,255,0;line_width:1;label_field:codice;"
     "label_on_off:on;label_size:14;label_flags:1;text_color:255,0,0,0"},
    {"suolo_cont_evid",
     "fill_color:190,190,190,190;line_color:255,100,100,100;line_width:1;label_field:codice;"
     "label_on_off:on;label_size:14;label_flags:1;text_color:255,255,255,0"},
    {"ovr_layer",
     "fill_style:34;fill_color:80,255,150,0;line_color:80,0,0,0;on_off:on;label_field:codice;"
     "label_on_off:on;label_size:14;label_flags:1;text_color:255,0,0,0"},
    {"ovr_layer_evid",
     "fill_style:34;fill_color:160,150,150,0;line_color:160,0,0,0;on_off:on;"
     "label_field:codice;label_on_off:on;label_size:14;label_flags:1;text_color:255,200,0,0"},
    {"sospensioni",
     "fill_style:25;fill_color:30,255,255,0;line_color:80,0,0,0;on_off:on;"
     "label_field:codice_sospensione;label_on_off:on;label_size:14;label_flags:1;"
     "text_color:255,0,0,0"},
    {"sospensioni_evid",
     "fill_style:24;fill_color:30,255,255,0;line_color:80,0,0,0;on_off:on;"
     "label_field:codice_sospensione;label_on_off:on;label_size:14;label_flags:1;"
     "text_color:255,0,0,0"},
    {"tolmunar_suolo_evid", "fill_style:25;fill_color:150,0,0,255;line_color:255,0,0,0"},
    {"tolmunar_piante_evid", "fill_color:150,0,0,255;line_color:255,0,0,0;line_width:8"},
    {"tolmunar_suolo", "fill_color:0,0,0,255;line_color:0,0,0,0"},
    {"tolmunar_piante", "fill_color:0,0,0,255;line_color:0,0,0,0;line_width:8"},
    {"pocket_gpspolygons",
     "line_color:180,255,150,100;line_width:2;fill_color:0,255,0,0;on_off:on;"
     "label_field:COD_VARI;label_on_off:on;label_size:14;label_flags:1;text_color:255,0,0,0"},
    {"pocket_gpspolygons_evid",
     "line_color:180,255,255,255;line_width:2;fill_color:100,255,0,0;on_off:on;"
     "label_field:COD_VARI;label_on_off:on;label_size:14;label_flags:1;text_color:255,0,0,0"},
    {"tv2_scatti",
     "fill_color:255,255,100,199;line_color:255,0,0,0;line_width:12;"
     "point_symbol=arrow_rotation"},
    {"tv2_scatti_sel",
     "fill_color:255,255,255,199;line_color:255,0,0,0;line_width:16;"
     "point_symbol=arrow_rotation"},
    {"tolmfotc",
     "fill_color:255,50,255,50;line_color:255,0,0,0;line_width:12;point_symbol=arrow_rotation"},
    {"tolmfotc_sel",
     "fill_color:255,255,255,0;line_color:255,0,0,0;line_width:16;point_symbol=arrow_rotation"},
    {"rili_sche_vino", "line_color:180,255,150,100;line_width:2;fill_color:0,255,0,0;on_off:on"},
    {"rili_sche_vino_evid",
     "line_color:180,255,255,255;line_width:2;fill_color:100,255,0,0;on_off:on"},
};

}  // namespace

std::span<const style_row> styles_before_themes() { return kBeforeThemes; }
std::span<const style_row> styles_after_themes() { return kAfterThemes; }

}  // namespace velmo
