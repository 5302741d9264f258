#include "fieldviewer/sheet/local_layer_tables.h"

namespace velmo {

namespace {

using gk = geometry_kind;

constexpr local_schema_row kSchemas[] = {
    {"raster", "filename varchar2(150)"},
    {"tolmsuolo",
     "FOGLIO int,PARTICELLA string,SUB string,ID_PARTICElla int,cod_varieta int,gruppo "
     "int,prog_poligono int"},
    {"tolmpiante",
     "FOGLIO int,PARTICELLA string,SUB string,ID_PARTICElla int,cod_varieta int,prog_poligono int"},
    {"tolmpart",
     "FOGLIO int,PARTICELLA string,SUB string,ID_PARTICElla int,cuaa string,tipo_particella "
     "string"},
    {"isole", "cuaa string"},
    {"tolmunar",
     "unar int,tipo_unar int,gruppo int,area int,sesto_su_fila int,sesto_tra_file int,num_ceppi "
     "int,anno_impi int,forma_all string,flag_irri int,cod_dest_prod int,cod_tipo_colt "
     "int,cod_varieta string,num_pian_prod int,cod_tipo_vari int,cod_tipo_vign int,tipo_impi "
     "int,iden_regi string,supplementari int,id_particella int,prog_poligono int,campagna int"},
    {"fogli", "FOGLIO int,tavola int"},
    {"tolmunar_suolo", "prog_poligono int,gruppo int,cod_varieta int,id_particella int"},
    {"tolmunar_piante", "prog_poligono int,cod_varieta int,id_particella int"},
    {"tv2_scatti", "id_scatto int,cod_tecnico string,data_rec string,rotation int"},
    {"condiz", "id_particella int,codice_dettaglio string"},
    {"tolmunar_deco",
     "tipo_unar int,nome_campo string,codice string,descrizione string,flag string"},
    {"gps_poly",
     "from_gps int,ref_point_id int,acquisition_mode string,tolerance_used int,cod_vari "
     "int,cod_tecnico string,data_lav string,num_pos_corr int,num_pos_tot int"},
    {"gps_refpoint",
     "description string,x_gps_orig double,y_gps_orig double,x_gb_orig double,y_gb_orig "
     "double,z_orig double,positions int,cod_tecnico string,data_lav string,pid int"},
    {"deccond", "codice string,descrizione string"},
    {"decelva", "cod_ele int,cod_util int,cod_vari int,accoppiato string"},
    {"decutil", "cod_util int,descrizione string"},
    {"decvari", "cod_vari int,descrizione string"},
    {"dich_part",
     "FOGLIO int,PARTICELLA string,SUB string,ID_PARTICELLA_TOLM int,codi_barr string,id_soggetto "
     "int,codi_fisc string"},
    {"lavorazioni",
     "foglio int,id_particella int,tipo_particella string,cod_lavorazione string,data_lav "
     "string,cod_tecnico string"},
    {"dich_colt", "id_particella int,cod_regi string,supe_colt int"},
};

constexpr std::string_view kParcelKey = "ID_PARTICELLA";

constexpr local_layer_row kLayers[] = {
    {"0ortofoto", gk::polygon, "raster", -1, ""},
    {"tolmunar_deco", gk::none, "tolmunar_deco", 0, "tipo_unar || nome_campo || codice || flag"},
    {"gps_poly", gk::polygon, "gps_poly", -1, ""},
    {"gps_refpoint", gk::point, "gps_refpoint", -1, ""},
    {"gps_point", gk::point, "", -1, ""},
    {"tolmunar_suolo", gk::polygon, "tolmunar_suolo", -1, ""},
    {"tolmunar_piante", gk::multipoint, "tolmunar_piante", -1, ""},
    {"condiz", gk::polygon, "condiz", -1, ""},
    {"tv2_scatti", gk::point, "tv2_scatti", -1, ""},
    {"suolo_lav", gk::polygon, "tolmsuolo", -1, ""},
    {"part_lav", gk::polygon, "tolmpart", -1, ""},
    {"suolo_ext", gk::polygon, "tolmsuolo", -1, ""},
    {"part_ext", gk::polygon, "tolmpart", -1, ""},
    {"piante_ext", gk::multipoint, "tolmpiante", -1, ""},
    {"piante_lav", gk::multipoint, "tolmpiante", -1, ""},
    {"isole", gk::polygon, "isole", -1, ""},
    {"tolmunar", gk::none, "tolmunar", -1, ""},
    {"dich_colt", gk::none, "dich_colt", -1, ""},
    {"ll_misura", gk::polygon, "", -1, ""},
    {"nuoviPoligoni", gk::polygon, "tolmsuolo", -1, ""},
    {"tuttounar", gk::none, "tolmunar", 1, kParcelKey},
    {"tuttosuolo", gk::polygon, "tolmsuolo", -1, ""},
    {"tuttopart", gk::polygon, "tolmpart", -1, ""},
    {"tuttopiante", gk::multipoint, "tolmpiante", -1, ""},
    {"fogli", gk::polygon, "fogli", -1, ""},
    {"deccond", gk::none, "deccond", -1, ""},
    {"decvari", gk::none, "decvari", -1, ""},
    {"decelva", gk::none, "decelva", -1, ""},
    {"decutil", gk::none, "decutil", -1, ""},
    {"cancella_piante", gk::polygon, "", -1, ""},
    {"dich_part", gk::none, "dich_part", 1, "ID_PARTICELLA_TOLM"},
    // A second request of the name only selects the layer: the key goes to
    // the one "dich_colt".
    {"dich_colt", gk::none, "dich_colt", 1, kParcelKey},
    {"lavorazioni", gk::none, "lavorazioni", 1, kParcelKey},
};

constexpr local_key_row kLateKeys[] = {
    {"tuttosuolo", 1, kParcelKey}, {"tuttopart", 1, kParcelKey}, {"tuttopiante", 1, kParcelKey},
    {"suolo_lav", 1, kParcelKey},  {"suolo_ext", 1, kParcelKey}, {"piante_lav", 1, kParcelKey},
    {"piante_ext", 1, kParcelKey},
};

constexpr local_style_row kStyles[] = {
    {"ss_ortofoto", "fill_color:0,0,0,0;line_color:0,0,255,0"},
    {"isole", "fill_color:0,50,50,50;line_color:255,230,0,200;line_width:5;on_off:on"},
    {"isole_evid", "fill_color:80,50,50,50;line_color:255,255,200,200;line_width:5;on_off:on"},
    {"tolmpiante", "fill_color:255,255,255,0;line_color:255,0,0,0;line_width:8"},
    {"fogli", "fill_color:0,255,200,120;line_color:255,255,0,0;line_width:3;on_off:on"},
    {"part_lav",
     "line_width:2;fill_color:0,255,120,120;line_color:255,120,120,120;on_off:on;label_on_off:"
     "off;label_size:14;label_flags:1;text_color:255,0,0,0"},
    {"part_ext",
     "line_width:2;fill_color:50,255,250,120;line_color:255,120,120,120;on_off:on;label_on_off:"
     "off;label_size:14;label_flags:1;text_color:255,0,0,0"},
    {"part_evid",
     "line_width:3;fill_color:100,255,255,0;line_color:255,120,120,120;on_off:on;label_on_off:"
     "off;label_size:14;label_flags:1;text_color:255,0,0,0"},
    {"suolo_ext",
     "fill_color:50,255,200,120;line_color:255,120,120,120;on_off:on;label_on_off:off;label_"
     "size:14;label_flags:1;text_color:255,0,0,0"},
    {"suolo_lav",
     "fill_color:100,100,0,0;line_color:255,120,120,120;on_off:on;label_on_off:off;label_size:"
     "14;label_flags:1;text_color:255,0,0,0"},
    {"suolo_evid",
     "fill_color:100,255,0,0;line_color:255,120,120,120;on_off:on;label_on_off:off;label_size:"
     "14;label_flags:1;text_color:255,0,0,0"},
    {"condiz",
     "fill_color:100,0,0,200;line_color:255,180,180,180;on_off:on;label_on_off:off;label_size:"
     "14;label_flags:1;text_color:255,0,0,0"},
    {"condiz_evid",
     "fill_color:100,0,0,100;line_color:255,20,20,20;on_off:on;label_on_off:off;label_size:14;"
     "label_flags:1;text_color:255,0,0,0"},
    {"gps_point", "fill_color:255,255,0,0;line_color:255,0,0,0;line_width:8"},
    {"gps_refpoint",
     "fill_color:255,255,0,255;line_color:255,70,70,255;line_width:8;label_on_off:off;label_"
     "size:14;label_flags:1;text_color:255,0,0,0"},
    {"gps_refpoint_evid", "fill_color:255,0,0,255;line_color:255,100,100,255;line_width:8"},
    {"gps_poly_corretto",
     "fill_color:150,220,80,255;line_color:255,0,0,0;on_off:on;label_on_off:off;label_size:14;"
     "label_flags:1;text_color:255,0,0,0"},
    {"gps_poly_orig",
     "fill_color:70,220,80,255;line_color:255,50,50,50;on_off:on;label_on_off:off;label_size:"
     "14;label_flags:1;text_color:255,0,0,0"},
    {"tolmpiante_evid", "fill_color:255,0,0,0;line_color:255,255,255,0;line_width:8"},
    {"tv2_scatti",
     "fill_color:255,255,100,199;line_color:255,0,0,0;line_width:12;point_symbol=arrow_rotation"},
    {"tv2_scatti_sel",
     "fill_color:255,255,255,199;line_color:255,0,0,0;line_width:16;point_symbol=arrow_rotation"},
    {"tolmunar_suolo_evid", "fill_style:25;fill_color:150,0,0,255;line_color:255,0,0,0"},
    {"tolmunar_piante_evid", "fill_color:150,0,0,255;line_color:255,0,0,0;line_width:8"},
    {"ss_misura", "fill_color:80,50,100,50;line_color:255,225,100,200;line_width:5;on_off:on"},
};

constexpr local_binding_row kBindingsBefore[] = {
    {"ss_ortofoto", "0ortofoto"},
    {"condiz", "condiz"},
    {"condiz_evid", "condiz_picked"},
    {"tv2_scatti", "tv2_scatti"},
    {"tv2_scatti_sel", "tv2_scatti_picked"},
    {"isole", "isole"},
    {"isole_evid", "isole_picked"},
    {"ss_misura", "ll_misura"},
};

constexpr local_binding_row kBindingsAfter[] = {
    {"gps_poly_corretto", "gps_poly"},
    {"isole", "isole"},
    {"isole_evid", "isole_picked"},
    {"gps_point", "gps_point"},
    {"gps_refpoint", "gps_refpoint"},
    {"gps_refpoint_evid", "gps_refpoint_picked"},
    {"suolo_lav", "nuoviPoligoni"},
    {"tolmpiante", "piante_ext"},
    {"tolmpiante", "piante_lav"},
    {"tolmpiante_evid", "piante_lav_picked"},
    {"tolmpiante_evid", "piante_ext_picked"},
    {"fogli", "fogli"},
    {"suolo_ext", "suolo_ext"},
    {"part_ext", "part_ext"},
    {"suolo_lav", "suolo_lav"},
    {"part_lav", "part_lav"},
    {"suolo_evid", "suolo_ext_picked"},
    {"part_evid", "part_ext_picked"},
    {"suolo_evid", "suolo_lav_picked"},
    {"part_evid", "part_lav_picked"},
    {"tolmunar_suolo_evid", "tolmunar_suolo_picked"},
    {"tolmunar_piante_evid", "tolmunar_piante_picked"},
};

constexpr local_filter_row kFilters[] = {
    {"gps_poly_orig_flt", "from_gps = 1"},
    {"gps_poly_corr_flt", "from_gps = 0"},
};

constexpr local_theme_row kThemes[] = {
    {"gps_poly_th_orig", "gps_poly_orig_flt", "gps_poly_orig"},
    {"gps_poly_th_corr", "gps_poly_corr_flt", "gps_poly_corretto"},
};

constexpr local_option_row kOptions[] = {
    {"gps_point", "snap:on;on_off:on"},
    {"fogli", "descr:02-Fogli;is:pickable;on_off:off"},
    {"isole", "descr:03-Isole;is:pickable;on_off:on"},
    {"part_ext", "descr:04-EXT Part;is:pickable;on_off:off"},
    {"suolo_ext", "descr:05-EXT Suolo;is:pickable;on_off:off"},
    {"piante_ext", "descr:06-EXT Piante;is:pickable;on_off:off"},
    {"part_lav", "descr:07-LAV Part;is:pickable;snap:on"},
    {"suolo_lav", "descr:08-LAV Suolo;is:pickable"},
    {"piante_lav", "descr:09-LAV Piante;is:pickable"},
    {"tv2_scatti", "descr:10-Punti Foto"},
    {"condiz", "descr:11-Condiz.;is:pickable;on_off:on"},
    {"gps_refpoint", "descr:12-GPS riferimenti;snap:on;on_off:on"},
    {"gps_poly", "descr:13-GPS poligoni;snap:on;on_off:on"},
    {"0ortofoto", "raster_tolm_format:on"},
    {"0ortofoto", "descr:01 Ortofoto;pickable:off"},
};

}  // namespace

std::span<const local_schema_row> local_schemas() { return kSchemas; }
std::span<const local_layer_row> local_layers() { return kLayers; }
std::span<const local_key_row> local_late_keys() { return kLateKeys; }
std::span<const local_style_row> local_styles() { return kStyles; }
std::span<const local_binding_row> local_bindings_before_themes() { return kBindingsBefore; }
std::span<const local_binding_row> local_bindings_after_themes() { return kBindingsAfter; }
std::span<const local_filter_row> local_filters() { return kFilters; }
std::span<const local_theme_row> local_themes() { return kThemes; }
std::span<const local_option_row> local_options() { return kOptions; }

}  // namespace velmo
