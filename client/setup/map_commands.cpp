#include "client/setup/map_commands.h"

#include <string_view>

#include "client/setup/label_switches.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace {

// An empty theme takes the layer's theme off.
struct theme_command {
  int32_t id;
  std::string_view theme;
  std::string_view layer;
};

constexpr theme_command kThemeCommands[] = {
    {32824, "tipo_isola", "ilo_azienda"},     {32825, "tipo_lavorazione", "ilo_azienda"},
    {32922, "isola_lavorata", "ilo_azienda"}, {32826, "", "ilo_azienda"},
    {32859, "suolo_temporale", "tolmsuolo"},  {32862, "", "tolmsuolo"},
};

struct label_command {
  int32_t id;
  void (*apply)(map_control&, std::string_view);
  std::string_view field;
};

constexpr label_command kLabelCommands[] = {
    {32868, SetIsoleLabel, "TIPO_ISOLA"},      {32869, SetIsoleLabel, "TIPO_LAVORAZIONE"},
    {32916, SetIsoleLabel, "CONTROLLO"},       {32870, SetIsoleLabel, ""},
    {32919, SetParticelleLabel, "PARTICELLA"}, {32920, SetParticelleLabel, ""},
    {32865, SetSuoloLabel, "cod_varieta"},     {32866, SetSuoloLabel, ""},
};

bool run(map_control& control, int32_t id) {
  for (const theme_command& c : kThemeCommands) {
    if (c.id != id) continue;
    if (c.theme.empty()) control.clear_layer_theme(c.layer);
    else control.set_layer_theme(c.theme, c.layer);
    return true;
  }
  for (const label_command& c : kLabelCommands) {
    if (c.id != id) continue;
    c.apply(control, c.field);
    return true;
  }
  return false;
}

}  // namespace

bool run_map_command(map_control& control, int32_t command_id) {
  if (!run(control, command_id)) return false;
  control.invalidate();
  return true;
}

}  // namespace velmo
