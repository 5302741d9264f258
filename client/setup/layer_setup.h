// The standing content of the main program's map control, built after each
// successful login: column definitions, styles, filters and themes, the
// standing layers with their bindings, key indexes and environment, and the
// object-picking mode. The tables are in client/setup/setup_tables.h.
//
// Running the set-up again leaves the map as the first run made it: existing
// definitions and layers are kept, style texts apply their keys over the
// styles (label keys the texts do not name stay as a label switch left
// them), filters take their texts again and themes their rules anew. Only
// the two dated soil filters change, to the new reference date.
//
// The reference date is the local date of platform::current_clock() as
// eight digits. The functions work on the control they are given; they
// report nothing. The control's thread only.
#pragma once

namespace velmo {

class map_control;

// Every column definition of the main program's tables.
void CreateRecordsets(map_control& control);
// The styles, with the island filters and themes between their two halves
// and the soil theme last.
void DefineStyles(map_control& control);
// The soil filters, dated today, and the theme "suolo_temporale".
void DefineSuoloTemporaleTheme(map_control& control);
// Definitions, styles, layers and bindings, environment, mode 13 (with 13
// as its argument, unless the map is in it already) and right-click
// clearing.
void SetupLayers(map_control& control);

}  // namespace velmo
