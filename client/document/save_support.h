// What the preparation and the overlay lists of a save share: the edit
// window W, the test of a record lying inside it, the pkid an overlay
// record was loaded with, and which overlay records a save re-sends.
//
// A loaded overlay polygon is re-sent (closed under its loaded pkid and sent
// under a fresh one) only when every record carrying its pkid, the pieces
// the island division made of it, lies inside W; a record of no loaded
// pkid (drawn in this phase) is re-sent when it lies inside W. Anything
// else keeps its server version: closing a polygon that is not sent again
// would lose it there.
//
// Internal to client/document/; UI thread, as the map control.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "core/extent.h"

namespace velmo {

class CTolmviewV2Doc;
class entitaBase;
class entitaOverlay;
class map_control;
class map_layer;

namespace save_support {

// The map control's edit-limit window with its corners ordered.
extent edit_window(const map_control& map);
// Both corners of the box inside the window, borders included; false
// without a box.
bool inside(const extent& window, const double* box);
// The pkid that `pkid` replaced, as loaded; itself when it replaced none.
int32_t loaded_pkid(const std::map<int32_t, int32_t>* origins, int32_t pkid);
// The origins of the layer's fresh keys in this phase, or null.
const std::map<int32_t, int32_t>* key_origins(const CTolmviewV2Doc& doc, std::string_view layer);
// The ids of the layer's records the save re-sends, in the layer's order.
std::vector<int32_t> resent_records(map_layer& overlay, const std::map<int32_t, int32_t>* origins,
                                    const extent& window);
// The overlay entity behind an entry of overlay_entities, or null.
entitaOverlay* as_overlay(entitaBase* entry);

}  // namespace save_support
}  // namespace velmo
