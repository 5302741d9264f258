// The preparation of the edit layers before a save: the parcels the save
// may touch, the overlays divided by islands and given fresh keys, their
// pieces by parcel, soil and plants divided by the parcels, what lies
// outside the parcels removed, and the parcels to save.
//
// Overlay keys: a record keeps the pkid it was loaded with through the
// island division, so the pieces of one loaded polygon can be told apart
// from new ones; only then do the records the save re-sends take fresh
// keys (client/document/save_support.h), each fresh key remembering the
// loaded one it replaces for the closing list.
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "client/document/save_support.h"
#include "client/entities/entita_overlay.h"
#include "client/entities/entita_request.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/geometry_clip.h"
#include "core/geometry_contain.h"

namespace velmo {

namespace {

constexpr std::string_view kParcels = "tolmpart";
constexpr std::string_view kSoil = "tolmsuolo";
constexpr std::string_view kPlants = "tolmpiante";
constexpr std::string_view kIslands = "ilo_azienda";
constexpr std::string_view kParcelKey = "id_particella";
constexpr std::string_view kIslandKey = "id_ilo";
constexpr std::string_view kDivide = "type=intersection_divide;clear:source";
constexpr std::string_view kIslandService = "get_particelle_isole";
constexpr std::string_view kIslandReply = "svc:gis:get_particelle_isole";
constexpr std::string_view kKeyService = "get_ovr_seq";
constexpr std::string_view kKeyReply = "svc:gis:get_ovr_seq";
constexpr int32_t kListRequestKind = 13;

// The data layer of that name, or null.
map_layer* data_layer(map_control& map, std::string_view name) {
  map_layer* l = map.find_layer(name);
  return l && !l->is_selection() ? l : nullptr;
}

// The overlay entities with their data layers, in order.
std::vector<std::pair<entitaOverlay*, map_layer*>> overlay_layers(CTolmviewV2Doc& doc) {
  std::vector<std::pair<entitaOverlay*, map_layer*>> out;
  for (entitaBase* entry : doc.overlay_entities)
    if (entitaOverlay* e = save_support::as_overlay(entry))
      if (map_layer* l = data_layer(doc.map, e->GetLayerName())) out.emplace_back(e, l);
  return out;
}

int32_t record_count_of(map_control& map, std::string_view name) {
  map_layer* l = data_layer(map, name);
  return l ? l->count() : 0;
}

// Removes at once the records whose integer `field` fails `keep`.
template <class Keep>
void remove_where(map_layer* layer, std::string_view field, Keep keep) {
  if (!layer) return;
  std::set<int32_t> gone;
  for (layer->first(); !layer->eof(); layer->next())
    if (!keep(layer->get_long(field))) gone.insert(layer->current_id());
  if (!gone.empty()) layer->remove_ids(0, &gone);
}

// The overlay's pieces layer rebuilt from its records, each piece naming
// the record it comes from, then divided by the parcels.
void rebuild_pieces(map_control& map, map_layer& overlay) {
  map_layer* pieces = data_layer(map, overlay.name + "_part");
  if (!pieces) return;
  pieces->clear();
  if (overlay.count() == 0) return;
  recordset& to = *pieces->recordset();
  for (overlay.first(); !overlay.eof(); overlay.next()) {
    const geometry_value* g = overlay.current_geometry();
    const int32_t id = to.add_geometry(g ? *g : geometry_value{}, 0);
    if (id == 0 || !pieces->seek(id)) continue;
    if (const record* from = overlay.current_record())
      pieces->current_record()->copy_matching(*from);
    pieces->set_long("derivada", overlay.current_id());
    to.update_indexes(false, id);
    to.notify();
  }
  map.spatial_operation(pieces->name, kParcels, kDivide);
}

}  // namespace

bool CTolmviewV2Doc::CollectEditedParticelle() {
  edit_parcels.clear();
  parcel_islands.clear();
  map_layer* islands = data_layer(map, kIslands);
  if (islands && islands->count() > 0) {
    std::vector<int32_t> ids;
    for (islands->first(); !islands->eof(); islands->next())
      ids.push_back(islands->get_long(kIslandKey));
    return GetParticelleIsole(ids, edit_parcels, parcel_islands);
  }
  if (map_layer* parcels = data_layer(map, kParcels))
    parcels->collect_long_values(kParcelKey, nullptr, edit_parcels);
  return true;
}

bool CTolmviewV2Doc::GetParticelleIsole(const std::vector<int32_t>& islands,
                                        std::set<int32_t>& parcels,
                                        std::map<int32_t, int32_t>& islands_of) {
  parcels.clear();
  islands_of.clear();
  bin_store params = bin_store::init_marked();
  for (int32_t id : islands) {
    params.put_item_mark();
    params.put_long(id);
  }
  params.put_end_mark();
  if (entita_request(map, main_session, kListRequestKind, kIslandService, params, "svc:layer",
                     true) != entita_reply::ok)
    return false;
  if (map_layer* reply = map.find_layer(kIslandReply)) {
    for (reply->first(); !reply->eof(); reply->next()) {
      const int32_t parcel = reply->get_long_at(0);
      parcels.insert(parcel);
      islands_of.emplace(parcel, reply->get_long_at(1));  // the first island wins
    }
    reply->clear();
  }
  return true;
}

bool CTolmviewV2Doc::DivideSuoloPiante() {
  if (!DivideOverlays()) return false;
  map.spatial_operation(kSoil, kParcels, kDivide);
  map.spatial_operation(kPlants, kParcels, kDivide);
  return true;
}

bool CTolmviewV2Doc::DivideOverlays() {
  const auto overlays = overlay_layers(*this);
  if (overlays.empty()) return true;
  // Divided first, so that the keys below go to the pieces the save sends.
  for (const auto& [entity, layer] : overlays)
    map.spatial_operation(layer->name, kIslands, kDivide);
  if (!AssignOverlayPkid()) return false;
  for (const auto& [entity, layer] : overlays) rebuild_pieces(map, *layer);
  return true;
}

bool CTolmviewV2Doc::AssignOverlayPkid() {
  if (overlay_keys.lock_id != edit_lock_id) {
    overlay_keys.by_layer.clear();
    overlay_keys.lock_id = edit_lock_id;
  }
  const extent window = save_support::edit_window(map);
  bool result = true;
  for (const auto& [entity, layer] : overlay_layers(*this)) {
    std::map<int32_t, int32_t>& origins = overlay_keys.by_layer[layer->name];
    const std::vector<int32_t> resent = save_support::resent_records(*layer, &origins, window);
    bin_store params = bin_store::init_marked();
    for (size_t i = 0; i < resent.size(); ++i) params.put_item_mark();
    params.put_end_mark();
    if (entita_request(map, main_session, kListRequestKind, kKeyService, params, "svc:layer",
                       true) != entita_reply::ok) {
      result = false;
      continue;
    }
    map_layer* reply = map.find_layer(kKeyReply);
    if (!reply) continue;
    size_t i = 0;
    for (reply->first(); !reply->eof() && i < resent.size(); reply->next(), ++i) {
      const int32_t fresh = reply->get_long("value");
      if (!layer->seek(resent[i])) continue;
      origins[fresh] = save_support::loaded_pkid(&origins, layer->get_long("pkid"));
      layer->set_long("pkid", fresh);
    }
    reply->clear();
  }
  return result;
}

void CTolmviewV2Doc::PruneOutsideParticelle() {
  auto in_edit = [this](int32_t parcel) { return edit_parcels.count(parcel) != 0; };
  remove_where(data_layer(map, kSoil), kParcelKey, in_edit);
  remove_where(data_layer(map, kPlants), kParcelKey, in_edit);
  for (const auto& [entity, layer] : overlay_layers(*this)) {
    remove_where(layer, kIslandKey, [](int32_t island) { return island != 0; });
    remove_where(data_layer(map, layer->name + "_part"), kParcelKey, in_edit);
  }
}

int32_t CTolmviewV2Doc::drawn_outside_particelle() {
  map_layer* parcels = data_layer(map, kParcels);
  const bool by_islands = record_count_of(map, kIslands) > 0;
  auto editable = [&](int32_t id) {
    if (!parcels->seek(id)) return false;
    return !by_islands || edit_parcels.count(parcels->get_long(kParcelKey)) != 0;
  };
  // Whether the geometry has area in, or a point inside, an editable parcel.
  auto meets_parcels = [&](const geometry_value& g, const double* box) {
    if (!parcels || !box) return false;
    std::vector<int32_t> near;
    parcels->ids_in_box(extent{box[0], box[1], box[2], box[3]}, near);
    for (int32_t id : near) {
      if (!editable(id)) continue;
      const polygon* parcel = std::get_if<polygon>(parcels->current_geometry());
      if (!parcel) continue;
      if (const polygon* p = std::get_if<polygon>(&g)) {
        if (!geometry_clip(clip_op::intersection, *p, *parcel).empty()) return true;
      } else if (const vertex_list* v = std::get_if<vertex_list>(&g)) {
        for (const geo_point& q : v->points)
          if (polygon_contains_point(*parcel, q)) return true;
      }
    }
    return false;
  };
  int32_t outside = 0;
  for (std::string_view name : {kSoil, kPlants}) {
    map_layer* l = data_layer(map, name);
    if (!l) continue;
    for (l->first(); !l->eof(); l->next()) {
      const record* r = l->current_record();
      const geometry_value* g = l->current_geometry();
      if (!r || !g || !r->is_modified()) continue;
      const double* box = r->bbox();
      // meets_parcels moves the parcel layer only.
      if (!meets_parcels(*g, box)) ++outside;
    }
  }
  return outside;
}

void CTolmviewV2Doc::CollectSaveParticelle() {
  parcels_to_save.clear();
  parcel_dates.clear();
  for (std::string_view name : {kParcels, kSoil, kPlants})
    if (map_layer* l = data_layer(map, name))
      l->collect_long_values(kParcelKey, nullptr, parcels_to_save);
}

}  // namespace velmo
