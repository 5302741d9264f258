// The column definitions of the main program's tables, in declaration
// order. Column names are those the GIS server's services return.

#include "client/setup/setup_tables.h"

namespace velmo {

namespace {

constexpr recordset_row kRecordsets[] = {
    {"singleInt", "value int"},
    {"doubleInt", "uno int,due int"},
    {"singleString", "value string"},
    {"raster", "filename varchar2(150)"},
    {"gis_comu", "ID_COMUNE long"},
    {"gis_tavo_foglio", "ID_FOGLIO long,ID_TAVO long,TAVOLA long"},
    {"tolmpart", "id_particella long, se_row_id long, comune string, particella string"},
    {"tolmsuolo",
     "id_particella long, se_row_id long, prog_poligono long, cod_varieta long,"
     " data_inizio_val string,stato_colt int"},
    {"tolmpiante",
     "id_particella long, se_row_id long, prog_poligono long, cod_varieta long,"
     " data_inizio_val string,stato_colt int"},
    {"ilo_azienda",
     "id_ilo long,superficie double,cod_nazionale string,TIPO_LAVORAZIONE string,"
     "TIPO_ISOLA string,lavorata string,controllo string,label int"},
    {"area_lav_elencop",
     "comune string,particella string,id_particella long,lav string(1),sosp string(1),"
     "tipo_isola string"},
    {"area_lav_gis", "id_particella long"},
    {"suolo_cont", "id_suolo long,codice long"},
    {"tolmcods_piante",
     "cod_vari int,raggio_ext double,raggio_int double, trascura_buco int, sup_isolata int,"
     " analisi_vicinanza int"},
    {"cod_utilizzo", "id int,descr string"},
    {"cod_varieta", "id int,descr string,id_utilizzo int"},
    {"filtro_vari", "cod_vari int"},
    {"ovr_header", "ovr_id int,descrizione string,table_name string"},
    {"ovr_layer", "pkid int,codice string,codice_dettaglio string,id_ilo int"},
    {"ovr_part_layer",
     "id_particella int,codice string,codice_dettaglio string,derivada int,salvami int,"
     "pkid int"},
    {"ovr_codici", "codice string,descrizione string,ovrid int"},
    {"quadri_mappe", "codice string,descrizione string,provincia string"},
    {"sospensioni", "id_sospensione int,codice_sospensione string,nota string"},
    {"pkid_descrizione", "codice int,descrizione string"},
    {"pkid_data_descrizione", "codice int,descrizione string"},
    {"tolmunar",
     "unar int,tipo_unar int,gruppo int,area int,area_serv int,sesto_su_fila int,"
     "sesto_tra_file int,num_ceppi int,anno_impi int,forma_all string,flag_irri int,"
     "cod_dest_prod int,cod_tipo_colt int,cod_varieta string,num_pian_prod int,"
     "cod_tipo_vari int,campagna int,cod_tipo_vign int,tipo_impi int,iden_regi string,"
     "supplementari int,id_particella int,prog_poligono int"},
    {"tolmunar_deco",
     "tipo_unar int,nome_campo string,codice string,descrizione string,flag string"},
    {"tolmunar_suolo",
     "prog_poligono int,gruppo int,cod_varieta int,area_colt double,id_particella int"},
    {"tolmunar_piante", "prog_poligono int,cod_varieta int,nume_pian int,id_particella int"},
    {"pocket_gpspolygons",
     "polygon_id int,description string,cod_vari int,cod_tecnico string,data_rec string"},
    {"tolmfotc", "SE_ROW_ID int,ISTATP int,NOME_FOTO string,rotation int"},
    {"tv2_scatti", "id_scatto int,cod_tecnico string,data_rec string,rotation int"},
    {"cali_points",
     "id_cali int,tarnocode int,pid int,x_orig double,y_orig double,x_dest double,"
     "y_dest double"},
    {"cxf_particella", "id_particella int,id_cxf int,particella string,sub string"},
    {"cxf_foglio", "id_cxf int"},
    {"rili_sche_vino",
     "iden_sche int, data_camp string, codi_tecn string, codi_ente int, data_iniz string,"
     " sest_traf int"},
};

}  // namespace

std::span<const recordset_row> main_recordsets() { return kRecordsets; }

}  // namespace velmo
