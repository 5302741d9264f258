// The checks of the edits before a save, one per call: crop codes (0), the
// soil area of each parcel (1), non-coupled codes on coupled islands (2)
// and overlay codes (3). The offenders are left selected so that the map
// shows them; the selections of soil, parcels and plants are emptied by
// every call, the overlays' only by check 3.
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "client/document/save_support.h"
#include "client/entities/entita_overlay.h"
#include "client/tolmview_doc.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/table_ops.h"

namespace velmo {

namespace {

constexpr double kAreaTolerance = 5.0;
constexpr int32_t kNonCoupledCodes[] = {655, 666};
constexpr std::string_view kCoupledIsland = "ACC";
constexpr std::string_view kExemptWork = "S";

enum check : int32_t { kCropCode = 0, kSoilArea = 1, kCoupledIslands = 2, kOverlayCodes = 3 };

bool non_coupled(int32_t code) {
  for (int32_t c : kNonCoupledCodes)
    if (c == code) return true;
  return false;
}

// The data layer and its selection, both present, or nulls.
struct layer_pair {
  map_layer* data = nullptr;
  map_layer* picked = nullptr;
  bool ok() const { return data && picked && picked->is_selection(); }
  void pick(int32_t id) const {
    if (ok()) picked->pick_set()->add(id);
  }
  int32_t picked_count() const { return ok() ? picked->count() : 0; }
};

layer_pair pair_of(map_control& map, const std::string& name) {
  map_layer* data = map.find_layer(name);
  return {data && !data->is_selection() ? data : nullptr, map.find_layer(name + "_picked")};
}

// The soil record offends check 2: its parcel's island is coupled, not of
// the exempt working type, and its code is a non-coupled one.
bool on_coupled_island(map_control& map, const std::map<int32_t, int32_t>& parcel_islands,
                       int32_t parcel, int32_t code) {
  const auto found = parcel_islands.find(parcel);
  const int32_t island = found == parcel_islands.end() ? 0 : found->second;
  if (island <= 0) return false;
  map_layer* islands = map.find_layer("ilo_azienda");
  if (!islands || islands->is_selection()) return false;
  for (islands->first(); !islands->eof(); islands->next())
    if (islands->get_long("id_ilo") == island &&
        islands->get_text("TIPO_LAVORAZIONE") != kExemptWork &&
        islands->get_text("TIPO_ISOLA") == kCoupledIsland && non_coupled(code))
      return true;
  return false;
}

// Check 3 over every overlay: the number of records selected.
int32_t overlay_offenders(CTolmviewV2Doc& doc) {
  map_layer* codes = doc.map.find_layer("ovr_codici");
  map_layer* details = doc.map.find_layer("ovr_cod_dettaglio");
  int32_t count = 0;
  for (entitaBase* entry : doc.overlay_entities) {
    entitaOverlay* e = save_support::as_overlay(entry);
    if (!e) continue;
    const layer_pair o = pair_of(doc.map, e->GetLayerName());
    if (!o.ok()) continue;
    o.picked->clear();
    const std::string id = int_to_string(e->GetId());
    const bool needs_code = codes && layer_index_find(id, *codes, 1, false, nullptr) > 0;
    const bool needs_detail = details && layer_index_find(id, *details, 1, false, nullptr) > 0;
    for (o.data->first(); !o.data->eof(); o.data->next())
      if ((needs_code && o.data->get_text("codice").empty()) ||
          (needs_detail && o.data->get_text("codice_dettaglio").empty())) {
        o.pick(o.data->current_id());
        ++count;
      }
    o.picked->pick_set()->notify();
  }
  return count;
}

}  // namespace

bool CTolmviewV2Doc::ValidateEdits(int32_t selector) {
  const layer_pair soil = pair_of(map, "tolmsuolo");
  const layer_pair parcels = pair_of(map, "tolmpart");
  const layer_pair plants = pair_of(map, "tolmpiante");
  if (soil.ok()) soil.picked->clear();
  if (parcels.ok()) parcels.picked->clear();

  std::map<int32_t, double> parcel_area, soil_area;
  int32_t soil_records = 0;
  if (soil.ok()) {
    for (soil.data->first(); !soil.data->eof(); soil.data->next()) {
      ++soil_records;
      const int32_t id = soil.data->current_id();
      const int32_t parcel = soil.data->get_long("id_particella");
      const int32_t code = soil.data->get_long("cod_varieta");
      if (selector == kCropCode && code == 0) soil.pick(id);
      if (selector == kSoilArea) {
        if (parcel_area.count(parcel) == 0) {
          double area = 0.0;
          if (parcels.ok())
            if (const int32_t found = parcels.data->recordset()->seek_key(int_to_string(parcel)))
              area = parcels.data->area(found);
          parcel_area[parcel] = area;
        }
        soil_area[parcel] += soil.data->area(id);
      }
      if (selector == kCoupledIslands && on_coupled_island(map, parcel_islands, parcel, code))
        soil.pick(id);
    }
  }
  if (selector == kSoilArea && parcels.ok()) {
    if (soil_records > 0) {
      for (const auto& [parcel, total] : soil_area)
        if (std::fabs(total - parcel_area[parcel]) > kAreaTolerance)
          if (const int32_t found = parcels.data->recordset()->seek_key(int_to_string(parcel)))
            parcels.pick(found);
    } else {
      // No soil at all: every parcel lacks its own.
      for (parcels.data->first(); !parcels.data->eof(); parcels.data->next())
        parcels.pick(parcels.data->current_id());
    }
  }
  if (plants.ok()) {
    plants.picked->clear();
    if (selector == kCropCode)
      for (plants.data->first(); !plants.data->eof(); plants.data->next())
        if (plants.data->get_long("cod_varieta") == 0) plants.pick(plants.data->current_id());
  }
  const int32_t overlays = selector == kOverlayCodes ? overlay_offenders(*this) : 0;
  for (const layer_pair* l : {&soil, &parcels, &plants})
    if (l->ok()) l->picked->pick_set()->notify();
  return soil.picked_count() == 0 && parcels.picked_count() == 0 && plants.picked_count() == 0 &&
         overlays == 0;
}

}  // namespace velmo
