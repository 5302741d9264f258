// The document's theme and label commands, by the command ids of the map
// view's island, soil and parcel context menus:
//   32824 "tipo_isola", 32825 "tipo_lavorazione", 32922 "isola_lavorata"
//   on "ilo_azienda", 32826 no theme there; 32859 "suolo_temporale" on
//   "tolmsuolo", 32862 no theme there;
//   island labels 32868 TIPO_ISOLA, 32869 TIPO_LAVORAZIONE, 32916
//   CONTROLLO, 32870 none; parcel labels 32919 PARTICELLA, 32920 none;
//   soil labels 32865 cod_varieta, 32866 none.
// After the command the map is marked for repainting (the host's
// invalidate callback).
//
// The control's thread only.
#pragma once

#include <cstdint>

namespace velmo {

class map_control;

// False, nothing done, for an id that is none of the above.
bool run_map_command(map_control& control, int32_t command_id);

}  // namespace velmo
