// The overlay entity (kind 9): a thematic polygon layer "overlay" + id of
// the campaign year, loaded by window, whose loaded pkid values are kept in
// two sets for the editing code. Ownership and threads as entitaBase.
#pragma once

#include <cstdint>
#include <set>

#include "client/entities/entita_base.h"

namespace velmo {

class entitaOverlay : public entitaBase {
 public:
  entitaOverlay() : entitaBase(9) {}

  // The overlay's codes and detail codes (decode_overlay with the display
  // name, and with "DETAIL " + the name), appended to ovr_codici and
  // ovr_cod_dettaglio; those that came without an overlay id get this one,
  // and both are indexed by ovrid (duplicate keys). When only one of the
  // two requests could be sent its reply is released and nothing changes
  // (client/entities/overlay_entities.cpp).
  void LoadOverlayCodes(map_control& map, int32_t server_id);
  // The overlay's polygons inside the view (at most 8000 map units both
  // ways, else false and no request) into `layer`, emptied on arrival; the
  // companion parcel layer `layer` + "_part" is emptied first. True without
  // server error.
  bool Load(map_control& map, int32_t server_id) override;
  // The pkid values of `layer`'s records into the first or second set.
  void IndexLoadedIds(map_control& map, bool second_set) override;

  void ClearIds() override {
    first_ids.clear();
    second_ids.clear();
  }

  std::set<int32_t> first_ids;
  std::set<int32_t> second_ids;
};

}  // namespace velmo
