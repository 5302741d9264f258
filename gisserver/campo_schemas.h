// The column layouts of the field viewer's local work files, as its local
// layer catalogue defines them (fieldviewer/sheet/local_layer_tables.cpp)
// and the dialogs that read them: the demo's campo/ folder is written in
// them (demo_campo.h) and the download services of the console's plug-in
// answer in them (download_services.h), column for column. A work file's
// value block is positional, so an answer in another order would be read
// into the wrong columns.
//
// Besides them, the two small decode lists the demo holds in no table of
// its own: the usages of the varieties and the tree-unit types that lead
// the tree-unit decodes. Constant data; any thread.
#pragma once

#include <cstdint>

namespace gisserver {

inline constexpr const char* kParcelColumns =
    "FOGLIO int,PARTICELLA string,SUB string,ID_PARTICElla int,cuaa string,tipo_particella string";
inline constexpr const char* kSoilColumns =
    "FOGLIO int,PARTICELLA string,SUB string,ID_PARTICElla int,cod_varieta int,gruppo "
    "int,prog_poligono int";
inline constexpr const char* kPlantColumns =
    "FOGLIO int,PARTICELLA string,SUB string,ID_PARTICElla int,cod_varieta int,prog_poligono int";
inline constexpr const char* kSheetColumns = "FOGLIO int,tavola int";
inline constexpr const char* kWorkColumns =
    "foglio int,id_particella int,tipo_particella string,cod_lavorazione string,data_lav "
    "string,cod_tecnico string";
inline constexpr const char* kDeclaredColumns =
    "FOGLIO int,PARTICELLA string,SUB string,ID_PARTICELLA_TOLM int,codi_barr string,id_soggetto "
    "int,codi_fisc string";
inline constexpr const char* kCropColumns = "id_particella int,cod_regi string,supe_colt int";
inline constexpr const char* kUnitColumns =
    "unar int,tipo_unar int,gruppo int,area int,sesto_su_fila int,sesto_tra_file int,num_ceppi "
    "int,anno_impi int,forma_all string,flag_irri int,cod_dest_prod int,cod_tipo_colt "
    "int,cod_varieta string,num_pian_prod int,cod_tipo_vari int,cod_tipo_vign int,tipo_impi "
    "int,iden_regi string,supplementari int,id_particella int,prog_poligono int,campagna int";
inline constexpr const char* kShotColumns =
    "id_scatto int,cod_tecnico string,data_rec string,rotation int";
inline constexpr const char* kMunicipalityColumns =
    "COD_NAZIONALE string,NOME string,SIGLA_PROV string,FLAG_CATA int,ID_COMUNE int,ID_SEZIONE int";
inline constexpr const char* kVarietyColumns = "cod_vari int,descrizione string";
inline constexpr const char* kCouplingColumns =
    "cod_ele int,cod_util int,cod_vari int,accoppiato string";
inline constexpr const char* kUsageColumns = "cod_util int,descrizione string";
inline constexpr const char* kConditionColumns = "codice string,descrizione string";
inline constexpr const char* kUnitDecodeColumns =
    "tipo_unar int,nome_campo string,codice string,descrizione string,flag string";

struct demo_usage {
  int32_t code;
  const char* name;
};
inline constexpr demo_usage kDemoUsages[] = {
    {1, "Olivicolo"}, {2, "Seminativo"}, {3, "Viticolo"}, {4, "Pascolo"}};

// The rows (tipo_unar 0, field "TIPO_UNAR", flag "0") that lead the
// tree-unit decodes: the choice of a unit's type.
struct demo_unit_type {
  const char* code;
  const char* name;
};
inline constexpr demo_unit_type kDemoUnitTypes[] = {
    {"0", "Selezionare tipo"}, {"1", "Oliveto"}, {"2", "Vigneto"}};

}  // namespace gisserver
