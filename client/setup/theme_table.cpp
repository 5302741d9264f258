// The filters and themes of the main program: three classifications of the
// farm islands and the age of the soil-use polygons.
//
// The soil theme's classes are exclusive. A polygon without a start date
// reads as "" in a text comparison, which is less than any date: without
// its second term "suolo_minore" would keep it too and paint it over the
// "suolo_null" colour.

#include "client/setup/setup_tables.h"

namespace velmo {

namespace {

constexpr theme_rule_row kTipoIsola[] = {
    {"isola_dis", "TIPO_ISOLA = \"DIS\"", "ilo_azienda_dis"},
    {"isola_acc", "TIPO_ISOLA = \"ACC\"", "ilo_azienda_acc"},
    // Islands of unknown type look like accessible ones.
    {"isola_nd", "TIPO_ISOLA = \"ND\"", "ilo_azienda_acc"},
};

constexpr theme_rule_row kTipoLavorazione[] = {
    {"isola_lav_c", "TIPO_LAVORAZIONE = \"C\"", "ilo_azienda_tlc"},
    {"isola_lav_f", "TIPO_LAVORAZIONE = \"F\"", "ilo_azienda_tlf"},
    {"isola_lav_s", "TIPO_LAVORAZIONE = \"S\"", "ilo_azienda_tls"},
};

constexpr theme_rule_row kIsolaLavorata[] = {
    {"isola_stato_lav", "lavorata = \"L\"", "ilo_azienda_lav"},
    {"isola_stato_sos", "lavorata = \"S\"", "ilo_azienda_sos"},
    {"isola_stato_nol", "lavorata = \"N\"", "ilo_azienda_nol"},
};

constexpr theme_row kIslandThemes[] = {
    {"tipo_isola", "ilo_azienda", kTipoIsola},
    {"tipo_lavorazione", "ilo_azienda", kTipoLavorazione},
    {"isola_lavorata", "ilo_azienda", kIsolaLavorata},
};

constexpr theme_rule_row kSuoloTemporale[] = {
    {"suolo_maggiore", "DATA_INIZIO_VAL >= \"{D}\"", "s_temporale_magg"},
    {"suolo_minore", "DATA_INIZIO_VAL < \"{D}\" & DATA_INIZIO_VAL > \"\"", "s_temporale_min"},
    {"suolo_null", "DATA_INIZIO_VAL IS NULL", "s_temporale_null"},
};

constexpr theme_row kSoilTheme{"suolo_temporale", "tolmsuolo", kSuoloTemporale};

}  // namespace

std::span<const theme_row> island_themes() { return kIslandThemes; }
const theme_row& soil_theme() { return kSoilTheme; }

}  // namespace velmo
