// The window loaders of the field survey kinds (entita_rilievi.h).
#include "client/entities/entita_pair.h"
#include "client/entities/entita_request.h"
#include "client/entities/entita_rilievi.h"
#include "core/bin_store.h"
#include "mapctl/map_control.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

// The view's corners, the only parameter of every survey request; false
// when the view is wider or taller than the entity's window (nothing is
// sent then and the layer keeps what it holds).
bool window_params(entitaBase& entity, map_control& map, bin_store& params) {
  if (!map.find_layer(entity.layer) || !entity.FitsLoadWindow(map)) return false;
  params.put_rect(entity.GetViewCorners(map));
  return true;
}

// Photo shots and field photos: the reply replaces the layer's records.
bool load_points(entitaBase& entity, map_control& map, int32_t server_id) {
  bin_store params(1);
  if (!window_params(entity, map, params)) return false;
  return entita_request(map, server_id, 1, entity.loader, params, entity.layer, true) ==
         entita_reply::ok;
}

}  // namespace

bool entitaPolGPS::Load(map_control& map, int32_t server_id) {
  bin_store params(1);
  entita_pair sent;
  if (!window_params(*this, map, params) ||
      !send_entita_pair(map, server_id, loader, second_loader, params, sent))
    return false;
  // Emptied once, so that it holds the polygons of both services.
  map.clear_layers(layer);
  route_entita_reply(map, *sent.first, layer, false);
  route_entita_reply(map, *sent.second, layer, false);
  return wait_entita_replies(map);
}

bool entitaScatto::Load(map_control& map, int32_t server_id) {
  return load_points(*this, map, server_id);
}

bool entitaFotoCampo::Load(map_control& map, int32_t server_id) {
  return load_points(*this, map, server_id);
}

bool entitaRilVino::Load(map_control& map, int32_t server_id) {
  bin_store params(1);
  if (!window_params(*this, map, params)) return false;
  service_reply* reply = map.execute_service(1, server_id, kMainApplication, loader, &params, "");
  if (!reply) return false;
  // Emptied at once, before the reply comes.
  map.clear_layers(layer);
  route_entita_reply(map, *reply, layer, false);
  return wait_entita_replies(map);
}

}  // namespace velmo
