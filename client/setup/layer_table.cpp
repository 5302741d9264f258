// The standing layers of the main program, in creation order: kind,
// column definition, style, selection style, key index and environment.
// Names in ascending byte order are the draw order, so the digit prefixes put
// the orthophoto and the cadastral map image under every other layer.

#include "client/setup/setup_tables.h"

namespace velmo {

namespace {

using enum geometry_kind;

// The four-field key of the tree-unit decode table.
constexpr std::string_view kDecoKey = "tipo_unar || nome_campo || codice || flag";

constexpr layer_row kLayers[] = {
    {"cancella_piante", polygon, "", "ll_misura", "", -1, "", "", ""},
    {"0ortofoto", polygon, "raster", "ss_ortofoto", "", -1, "", "raster_tolm_format:on",
     "descr:Ortofoto;pickable:off"},
    {"1mappa", polygon, "raster", "ss_ortofoto", "", -1, "", "raster_transparent:on",
     "descr:Mappa catastale;pickable:off"},
    {"gis_comu", polygon, "gis_comu", "gis_comu", "", -1, "", "", "descr:Comune;pickable:off"},
    {"gis_qu", polygon, "gis_tavo_foglio", "", "", -1, "", "", ""},
    {"gis_tavo_foglio", polygon, "gis_tavo_foglio", "gis_tavo_foglio", "", -1, "", "",
     "descr:Tavole;pickable:off"},
    {"tolmpart", polygon, "tolmpart", "tolmpart", "tolmpart_evid", 0, "id_particella", "",
     "descr:Particelle;edit_scale_max:3000"},
    {"tolmpart_ext", polygon, "tolmpart", "tolmpart_ext", "", -1, "", "",
     "descr:Part. esterne;pickable:off"},
    {"tolmpart_save", polygon, "tolmpart", "", "", 0, "id_particella", "", ""},
    {"needed_lock", polygon, "", "", "", -1, "", "", ""},
    {"tolmsuolo", polygon, "tolmsuolo", "tolmsuolo", "tolmsuolo_evid", 1, "id_particella", "",
     "descr:Suolo;on_off:on;edit_scale_max:3000"},
    {"tolmcods_piante", none, "tolmcods_piante", "", "", 0, "cod_vari", "", ""},
    {"tolmpiante", multipoint, "tolmpiante", "tolmpiante", "tolmpiante_evid", -1, "", "",
     "descr:Piante;on_off:on"},
    {"ilo_azienda", polygon, "ilo_azienda", "ilo_azienda", "ilo_azienda_evid", -1, "", "",
     "descr:Isole"},
    {"area_lav", polygon, "area_lav_gis", "area_lav_gis", "area_lav_evid", 0, "id_particella", "",
     "descr:Area lav."},
    {"area_lav_elencop", none, "area_lav_elencop", "", "", -1, "", "", ""},
    {"suolo_cont", polygon, "suolo_cont", "suolo_cont", "suolo_cont_evid", -1, "", "",
     "descr:Suolo refresh"},
    {"ovr_header", none, "ovr_header", "", "", -1, "", "", ""},
    {"ovr_codici", none, "ovr_codici", "", "", -1, "", "", ""},
    {"ovr_cod_dettaglio", none, "ovr_codici", "", "", -1, "", "", ""},
    {"cod_sospensione", none, "ovr_codici", "", "", -1, "", "", ""},
    {"quadri_ortofoto", none, "ovr_codici", "", "", 0, "codice", "", ""},
    {"quadri_mappe", none, "quadri_mappe", "", "", 0, "codice", "", ""},
    {"cod_stato_suolo", none, "ovr_codici", "", "", 0, "codice", "", ""},
    {"sospensioni", polygon, "sospensioni", "sospensioni", "sospensioni_evid", -1, "", "",
     "descr:Sospensioni"},
    {"tolmunar_deco", none, "tolmunar_deco", "", "", 0, kDecoKey, "", ""},
    {"cod_utilizzo", none, "cod_utilizzo", "", "", -1, "", "", ""},
    {"cod_varieta", none, "cod_varieta", "", "", -1, "", "", ""},
    {"filtro_vari", none, "filtro_vari", "", "", 0, "cod_vari", "", ""},
    {"pocket_gpspolygons", polygon, "pocket_gpspolygons", "pocket_gpspolygons",
     "pocket_gpspolygons_evid", -1, "", "", "descr:Campo Pol. GPS"},
    {"tv2_scatti", point, "tv2_scatti", "tv2_scatti", "tv2_scatti_sel", -1, "", "",
     "descr:Campo Scatti"},
    {"tolmfotc", point, "tolmfotc", "tolmfotc", "tolmfotc_sel", -1, "", "", "descr:Campo Foto"},
    {"rili_sche_vino", polygon, "rili_sche_vino", "rili_sche_vino", "rili_sche_vino_evid", -1, "",
     "", "descr:Rilievi Vino"},
    {"filtro_cod_controllo", none, "filtro_vari", "", "", 0, "cod_vari", "", ""},
    {"ll_misura", polygon, "", "ll_misura", "", -1, "", "", ""},
    {"cali_points", none, "cali_points", "", "", -1, "", "", ""},
    {"tolmunar", none, "tolmunar", "", "", -1, "", "", ""},
    {"tolmunar_suolo", polygon, "tolmunar_suolo", "tolmunar_suolo", "tolmunar_suolo_evid", -1, "",
     "", ""},
    {"tolmunar_piante", multipoint, "tolmunar_piante", "tolmunar_piante", "tolmunar_piante_evid",
     -1, "", "", ""},
    {"tolmunar_toll", polygon, "tolmunar_suolo", "tolmunar_suolo_evid", "", -1, "", "", ""},
};

// The order in which the descr texts are applied.
constexpr std::string_view kEnvOrder[] = {
    "gis_comu",           "gis_tavo_foglio", "tolmpart",    "tolmpart_ext",
    "tolmsuolo",          "tolmpiante",      "0ortofoto",   "1mappa",
    "area_lav",           "suolo_cont",      "ilo_azienda", "sospensioni",
    "pocket_gpspolygons", "tv2_scatti",      "tolmfotc",    "rili_sche_vino",
};

}  // namespace

std::span<const layer_row> standing_layers() { return kLayers; }
std::span<const std::string_view> standing_layer_env_order() { return kEnvOrder; }

}  // namespace velmo
