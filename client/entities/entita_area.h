// The entities around the parcels being worked on: the work area of a sheet
// (kind 6, a member of the document), the continuous soil (7) and the farm
// islands by window or by sheet (8). The pointers name values of the
// document, which outlives its entities; the entity reads them at each
// load. Ownership and threads as entitaBase.
#pragma once

#include <cstdint>
#include <string>

#include "client/entities/entita_base.h"

namespace velmo {

class entitaAreaLavFoglio : public entitaBase {
 public:
  entitaAreaLavFoglio() : entitaBase(6) {}

  // The work list's parcels of the sheet, as the list table and as the
  // polygons of `layer` (keyed by id_particella), both replaced, then the
  // after_load hook; false when either request could not be sent or a
  // server error came.
  bool Load(map_control& map, int32_t server_id) override;
  // Empties the polygons and the list, then the on_clear hook.
  void ClearLayer(map_control& map) override;

  std::string list_layer = "area_lav_elencop";
  const int32_t* work_list_id = nullptr;   // bound by the document
  const int32_t* campaign_year = nullptr;  // bound by the document
  int32_t sheet_id = 0;
  int32_t load_mode = 3;  // 1, 2 (to be worked) or 3 (every parcel)
};

class entitaSuoloContinuo : public entitaBase {
 public:
  entitaSuoloContinuo() : entitaBase(7) {}

  // The continuous soil inside the view, in place of the layer's records.
  bool Load(map_control& map, int32_t server_id) override;

  int32_t request = 1;  // sent first in every request
};

class entitaIsoleContinuo : public entitaBase {
 public:
  entitaIsoleContinuo() : entitaBase(8) {}

  // By window without a sheet, else the sheet's islands (only those to
  // work, only the user's tray when the flags say so); then the sheet and
  // both flags are cleared, so the next load goes by window.
  bool Load(map_control& map, int32_t server_id) override;

  // Bound by the factory to the document's values.
  const int32_t* campaign_year = nullptr;
  const int32_t* filter_number = nullptr;
  const std::string* reference_province = nullptr;
  const std::string* filter_text = nullptr;
  int32_t sheet_id = 0;  // 0: by map window
  bool to_work = false;
  bool tray = false;
  std::string sheet_loader = "load_isole_foglio_prif";
  std::string tray_loader = "load_isole_foglio_vassoio";
};

}  // namespace velmo
