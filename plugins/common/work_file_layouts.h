// The column layouts of a municipality's work files as the upload plug-in
// reads them (the download plug-in writes them), and the list of the files
// that must load whole before anything of the municipality is sent.
#pragma once

#include <string_view>

#include "core/geometry_values.h"

namespace velmo {

inline constexpr std::string_view kCaricaWorkColumns =
    "foglio int,id_particella int,tipo_particella string,cod_lavorazione string,data_lav "
    "string,cod_tecnico string";
inline constexpr std::string_view kCaricaSoilColumns =
    "FOGLIO int,PARTICELLA string,SUB string,ID_PARTICElla int,cod_varieta int,gruppo "
    "int,prog_poligono int";
inline constexpr std::string_view kCaricaPlantColumns =
    "FOGLIO int,PARTICELLA string,SUB string,ID_PARTICElla int,cod_varieta int,prog_poligono int";
inline constexpr std::string_view kCaricaUnitColumns =
    "unar int,tipo_unar int,gruppo int,area int,sesto_su_fila int,sesto_tra_file int,num_ceppi "
    "int,anno_impi int,forma_all string,flag_irri int,cod_dest_prod int,cod_tipo_colt "
    "int,cod_varieta string,num_pian_prod int,cod_tipo_vari int,cod_tipo_vign int,tipo_impi "
    "int,iden_regi string,supplementari int,id_particella int,prog_poligono int,campagna int";
inline constexpr std::string_view kCaricaShotColumns =
    "id_scatto int,cod_tecnico string,data_rec string,rotation int";
inline constexpr std::string_view kCaricaGpsPointColumns =
    "description string,x_gps_orig double,y_gps_orig double,x_gb_orig double,y_gb_orig "
    "double,z_orig double,positions int,cod_tecnico string,data_lav string,pid int";
inline constexpr std::string_view kCaricaGpsPolygonColumns =
    "from_gps int,ref_point_id int,acquisition_mode string,tolerance_used int,cod_vari "
    "int,cod_tecnico string,data_lav string,num_pos_corr int,num_pos_tot int";

struct carica_work_file {
  std::string_view suffix;  // after the municipality code
  geometry_kind kind;
  std::string_view columns;
  // The server replaces the worked parcels' rows of this kind by what the
  // file sends: without the file they would be emptied.
  bool needed_for_worked;
};

inline constexpr carica_work_file kCaricaWorkFiles[] = {
    {"_tolmsuolo.slt", geometry_kind::polygon, kCaricaSoilColumns, true},
    {"_tolmpiante.slt", geometry_kind::multipoint, kCaricaPlantColumns, true},
    {"_tolmunar.slt", geometry_kind::none, kCaricaUnitColumns, false},
    {"_tv2_scatti.slt", geometry_kind::point, kCaricaShotColumns, false},
    {"_gps_punti.slt", geometry_kind::point, kCaricaGpsPointColumns, false},
    {"_gps_poligoni.slt", geometry_kind::polygon, kCaricaGpsPolygonColumns, false},
};

}  // namespace velmo
