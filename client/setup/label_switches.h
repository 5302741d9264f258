// Label switches of the islands, the parcels and the soil-use polygons.
// Each rewrites the label keys of a fixed list of styles (the layer's, its
// selection's and those of the theme classes that may draw the layer), so
// the labels look alike whichever theme is on. Colours and fills stay.
//
// A non-empty field F gives the switch's label text ending in
// "label_field:" F; an empty one gives "label_on_off:off" alone, which keeps
// the last field, size and colour. The text is applied with
// map_control::define_style, so styles not yet defined are made with the
// defaults and the label keys only, and a later set-up applies the full
// style texts over them.
//
// The control's thread only; nothing is reported.
#pragma once

#include <string_view>

namespace velmo {

class map_control;

void SetIsoleLabel(map_control& control, std::string_view field);
void SetParticelleLabel(map_control& control, std::string_view field);
void SetSuoloLabel(map_control& control, std::string_view field);

}  // namespace velmo
