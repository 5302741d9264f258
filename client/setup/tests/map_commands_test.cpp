// The theme and label commands of the island, soil and parcel menus.
#include <gtest/gtest.h>

#include "client/setup/layer_setup.h"
#include "client/setup/map_commands.h"
#include "client/setup/tests/setup_fixture.h"
#include "mapctl/map_control.h"

namespace velmo {
namespace {

void count_call(void* user) { ++*static_cast<int*>(user); }

TEST(MapCommands, ThemesGoOnAndOffTheirLayers) {
  testing::reference_clock clock;
  map_control ctl;
  SetupLayers(ctl);
  int invalidations = 0;
  ctl.set_invalidate_callback(count_call, &invalidations);
  struct Case {
    int32_t id;
    const char* layer;
    const char* theme;  // null: none
  };
  const Case cases[] = {
      {32824, "ilo_azienda", "tipo_isola"},     {32825, "ilo_azienda", "tipo_lavorazione"},
      {32922, "ilo_azienda", "isola_lavorata"}, {32826, "ilo_azienda", nullptr},
      {32859, "tolmsuolo", "suolo_temporale"},  {32862, "tolmsuolo", nullptr},
  };
  for (const Case& c : cases) {
    const int before = invalidations;
    EXPECT_TRUE(run_map_command(ctl, c.id)) << c.id;
    const layer_theme* theme = ctl.find_layer(c.layer)->theme;
    if (c.theme) {
      ASSERT_NE(theme, nullptr) << c.id;
      EXPECT_EQ(theme->name, c.theme) << c.id;
    } else {
      EXPECT_EQ(theme, nullptr) << c.id;
    }
    EXPECT_GT(invalidations, before) << c.id;
  }
}

TEST(MapCommands, LabelsOfEachMenu) {
  testing::reference_clock clock;
  map_control ctl;
  SetupLayers(ctl);
  struct Case {
    int32_t id;
    const char* style;  // the last style of the switch's list
    const char* field;
    bool on;
  };
  const Case cases[] = {
      {32868, "ilo_azienda_nol", "TIPO_ISOLA", true},
      {32869, "ilo_azienda_nol", "TIPO_LAVORAZIONE", true},
      {32916, "ilo_azienda_nol", "CONTROLLO", true},
      {32870, "ilo_azienda_nol", "CONTROLLO", false},
      {32919, "tolmpart_evid", "PARTICELLA", true},
      {32920, "tolmpart_evid", "PARTICELLA", false},
      {32865, "tolmsuolo_evid", "cod_varieta", true},
      {32866, "tolmsuolo_evid", "cod_varieta", false},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(run_map_command(ctl, c.id)) << c.id;
    const layer_style& s = *ctl.find_style(c.style);
    EXPECT_EQ(s.label_field, c.field) << c.id;
    EXPECT_EQ(s.label_on_off, c.on ? 1 : 0) << c.id;
  }
  EXPECT_FALSE(run_map_command(ctl, 32867));
}

}  // namespace
}  // namespace velmo
