// The column definitions: blanks after commas, type words, and every
// spelling of a column that the set-up's tables use.
#include <gtest/gtest.h>

#include <string>

#include "client/setup/layer_setup.h"
#include "client/setup/setup_tables.h"
#include "core/record_schema.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"

namespace velmo {
namespace {

TEST(SetupRecordsets, BlanksAfterCommasGiveTheSameColumns) {
  map_control ctl;
  CreateRecordsets(ctl);
  EXPECT_EQ(main_recordsets().size(), 36u);
  int with_blanks = 0;
  for (const recordset_row& row : main_recordsets()) {
    SCOPED_TRACE(std::string(row.name));
    const record_schema* made = ctl.find_recordset(row.name);
    ASSERT_NE(made, nullptr);
    const std::string tight = replace_all(row.columns, ", ", ",");
    if (tight != row.columns) ++with_blanks;
    const record_schema plain(tight);
    ASSERT_EQ(made->column_count(), plain.column_count());
    ASSERT_EQ(made->column_count(), int32_t(split(tight, ",").size()));
    for (int32_t i = 0; i < plain.column_count(); ++i) {
      EXPECT_EQ(made->column_name(i), plain.column_name(i));
      EXPECT_EQ(made->column_type(i), plain.column_type(i));
      EXPECT_EQ(made->column_width(i), plain.column_width(i));
    }
  }
  // tolmpart, tolmsuolo, tolmpiante, tolmcods_piante, rili_sche_vino
  EXPECT_EQ(with_blanks, 5);
}

TEST(SetupRecordsets, TypeWords) {
  map_control ctl;
  CreateRecordsets(ctl);
  struct Case {
    const char* definition;
    const char* column;
    uint8_t type;
    int32_t width;
  };
  const Case cases[] = {
      {"singleInt", "value", col_long, 255},          {"gis_comu", "ID_COMUNE", col_long, 255},
      {"ilo_azienda", "superficie", col_double, 255}, {"tolmpart", "particella", col_string, 255},
      {"area_lav_elencop", "lav", col_string, 1},     {"area_lav_elencop", "sosp", col_string, 1},
      {"raster", "filename", col_string, 150},
  };
  for (const Case& c : cases) {
    const record_schema& s = *ctl.find_recordset(c.definition);
    const int32_t i = s.column_index(c.column);
    ASSERT_GE(i, 0) << c.definition << "." << c.column;
    EXPECT_EQ(s.column_type(i), c.type) << c.column;
    EXPECT_EQ(s.column_width(i), c.width) << c.column;
  }
}

TEST(SetupRecordsets, EverySpellingTheTablesUseFindsItsColumn) {
  map_control ctl;
  CreateRecordsets(ctl);
  struct Case {
    const char* definition;
    const char* spelling;
  };
  // Label fields, filter operands, key fields and label switch fields, as
  // the tables write them.
  const Case cases[] = {
      {"tolmpart", "particella"},
      {"tolmpart", "PARTICELLA"},
      {"tolmpart", "id_particella"},
      {"tolmsuolo", "id_particella"},
      {"tolmsuolo", "DATA_INIZIO_VAL"},
      {"tolmsuolo", "cod_varieta"},
      {"ilo_azienda", "TIPO_ISOLA"},
      {"ilo_azienda", "TIPO_LAVORAZIONE"},
      {"ilo_azienda", "lavorata"},
      {"ilo_azienda", "CONTROLLO"},
      {"area_lav_gis", "id_particella"},
      {"suolo_cont", "codice"},
      {"tolmcods_piante", "cod_vari"},
      {"filtro_vari", "cod_vari"},
      {"ovr_codici", "codice"},
      {"quadri_mappe", "codice"},
      {"ovr_layer", "codice"},
      {"sospensioni", "codice_sospensione"},
      {"pocket_gpspolygons", "COD_VARI"},
      {"tolmunar_deco", "tipo_unar"},
      {"tolmunar_deco", "nome_campo"},
      {"tolmunar_deco", "codice"},
      {"tolmunar_deco", "flag"},
      {"raster", "filename"},
      {"tolmfotc", "rotation"},
      {"tv2_scatti", "rotation"},
  };
  for (const Case& c : cases)
    EXPECT_GE(ctl.find_recordset(c.definition)->column_index(c.spelling), 0)
        << c.definition << "." << c.spelling;
}

}  // namespace
}  // namespace velmo
