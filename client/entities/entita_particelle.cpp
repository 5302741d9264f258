#include "client/entities/entita_particelle.h"

#include <cmath>

#include "client/entities/entita_request.h"
#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace {

constexpr std::string_view kBoxLayer = "tmp_graf_p";
constexpr std::string_view kIpLayer = "tmp_ippart";

// The current record's box, or null.
const double* current_box(const map_layer& l) {
  const record* r = l.current_record();
  return r ? r->bbox() : nullptr;
}

}  // namespace

void entitaParticelle::ensure_instance_layer(map_control& map) {
  if (!map.find_layer(instance_layer)) map.add_selection_layer(instance_layer, layer);
  map.set_layer_style(style, instance_layer);
}

bool entitaParticelle::Load(map_control& map, int32_t server_id) {
  // Nothing is sent or changed for a view too large or a layer not set up.
  if (!FitsLoadWindow(map)) return false;
  if (layer.empty() || !map.find_layer(layer)) return false;
  const extent corners = GetViewCorners(map);
  bin_store params = bin_store::init_marked();
  params.put_rect(corners);
  params.put_string(param, true);
  params.put_string(param, true);
  ensure_instance_layer(map);
  const bool loaded =
      entita_request(map, server_id, 1, loader, params, layer, true) == entita_reply::ok;
  AfterWindowLoad(map);
  hooks.after_load(*this);
  return loaded;
}

void entitaParticelle::LoadFoglio(map_control& map, int32_t server_id, int32_t sheet_id) {
  if (layer.empty() || !map.find_layer(layer)) return;
  bin_store params = bin_store::init_marked();
  params.put_long(sheet_id);
  ensure_instance_layer(map);
  entita_request(map, server_id, 1, "load_tolmpart_foglio", params, layer, true);
  AfterWindowLoad(map);
  hooks.after_load(*this);
}

extent entitaParticelle::LoadById(map_control& map, int32_t server_id, int32_t parcel_id,
                                  bool* asked) {
  extent box;
  if (asked) *asked = false;
  if (map_layer* own = map.find_layer(GetLayerName()); own && !GetLayerName().empty()) {
    if (own->recordset()->seek_key(int_to_string(parcel_id)) != 0 &&
        own->seek(own->recordset()->current_id())) {
      if (const double* b = current_box(*own)) box = {b[0], b[1], b[2], b[3]};
    }
  }
  if (std::fabs(box.x2 - box.x1) > 0) return box;

  bin_store params = bin_store::init_marked();
  params.put_long(parcel_id);
  map.add_layer(kBoxLayer, geometry_kind::polygon);
  if (entita_request(map, server_id, 1, "load_tolmpart_by_id", params, kBoxLayer, true) ==
      entita_reply::ok) {
    if (asked) *asked = true;
    if (map_layer* found = map.find_layer(kBoxLayer)) {
      for (found->first(); !found->eof(); found->next()) {
        const double* b = current_box(*found);
        if (!b) continue;
        if (std::fabs(box.x2 - box.x1) == 0) box = {b[0], b[1], b[2], b[3]};
        else box.expand(b[0], b[1], b[2], b[3]);
      }
    }
  }
  map.remove_layer(kBoxLayer);
  return box;
}

std::string entitaParticelle::GetIpFromId(map_control& map, int32_t server_id, int32_t parcel_id) {
  std::string ip;
  map.add_layer(kIpLayer, geometry_kind::none, "singleString");
  bin_store params = bin_store::init_marked();
  params.put_long(parcel_id);
  if (entita_request(map, server_id, 1, "get_ip_from_idp", params, kIpLayer, true) ==
      entita_reply::ok) {
    if (map_layer* found = map.find_layer(kIpLayer))
      for (found->first(); !found->eof(); found->next()) ip = found->get_text_at(0);
  }
  map.remove_layer(kIpLayer);
  return ip;
}

void entitaParticelle::IndexLoadedIds(map_control& map, bool second_set) {
  std::set<int32_t>& target = second_set ? current_ids : loaded_ids;
  map_layer* own = layer.empty() ? nullptr : map.find_layer(layer);
  if (!own) return;
  target.clear();
  for (own->first(); !own->eof(); own->next()) target.insert(own->get_long("id_particella"));
}

void entitaParticelle::ClearIds() {
  loaded_ids.clear();
  current_ids.clear();
}

void entitaSuolo::BuildModificheSelection(map_control& map) {
  if (layer.empty() || !map.find_layer(layer)) return;
  if (!map.find_layer(modifiche_layer)) map.add_selection_layer(modifiche_layer, layer);
  map.clear_layers(modifiche_layer);
  map_layer* modified = map.find_layer(modifiche_layer);
  if (!modified || !modified->is_selection() || !map.prepare_layer(layer, false, true, "")) return;
  map_layer* own = map.find_layer(layer);
  for (own->first(); !own->eof(); own->next()) {
    const record* r = own->current_record();
    if (r && r->is_modified()) modified->pick_set()->add(own->current_id());
  }
  modified->pick_set()->notify();
}

}  // namespace velmo
