// The loaders of the work area, continuous soil and island kinds
// (entita_area.h).
#include <string>

#include "client/entities/entita_area.h"
#include "client/entities/entita_pair.h"
#include "client/entities/entita_request.h"
#include "core/bin_store.h"
#include "core/recordset.h"
#include "mapctl/map_control.h"
#include "server/server_connection.h"
#include "server/service_reply.h"

namespace velmo {

bool entitaAreaLavFoglio::Load(map_control& map, int32_t server_id) {
  map_layer* area = map.find_layer(layer);
  if (work_list_id == nullptr || campaign_year == nullptr || area == nullptr) return false;
  bin_store params(1);
  params.put_int(*work_list_id);
  for (int32_t mode = 1; mode <= 3; ++mode) params.put_short(load_mode == mode ? 1 : 0);
  params.put_int(sheet_id);
  params.put_int(*campaign_year);
  entita_pair sent;
  if (!send_entita_pair(map, server_id, loader + "_elenco", loader + "_gis", params, sent))
    return false;
  route_entita_reply(map, *sent.first, list_layer, true);
  route_entita_reply(map, *sent.second, layer, true);
  // The parcels are found by id_particella (the side panel, the zoom).
  if (recordset* rs = area->recordset()) {
    rs->set_index_field(0, "id_particella");
    rs->update_index(0, true, 0);
  }
  const bool ok = wait_entita_replies(map);
  hooks.after_load(*this);
  return ok;
}

void entitaAreaLavFoglio::ClearLayer(map_control& map) {
  for (const std::string* name : {&layer, &list_layer})
    if (map_layer* target = name->empty() ? nullptr : map.find_layer(*name)) target->clear();
  map.invalidate();
  hooks.on_clear(*this);
}

bool entitaSuoloContinuo::Load(map_control& map, int32_t server_id) {
  if (!map.find_layer(layer) || !FitsLoadWindow(map)) return false;
  bin_store params(1);
  params.put_int(request);
  params.put_rect(GetViewCorners(map));
  return entita_request(map, server_id, 1, loader, params, layer, true) == entita_reply::ok;
}

namespace {

// The user of the connection tagged "gis"; "anonymous" when there is none.
std::string gis_user(const map_control& map) {
  const server_connection* c = map.find_connection("gis");
  return c && !c->user.empty() ? c->user : "anonymous";
}

}  // namespace

bool entitaIsoleContinuo::Load(map_control& map, int32_t server_id) {
  // Unbound (not made by the document's factory): nothing to send.
  if (campaign_year == nullptr || filter_number == nullptr || reference_province == nullptr ||
      filter_text == nullptr || !map.find_layer(layer))
    return false;
  if (sheet_id == 0 && !FitsLoadWindow(map)) return false;
  bin_store params(1);
  params.put_int(*campaign_year);
  std::string service = loader;
  if (sheet_id != 0) {
    params.put_int(sheet_id);
    const std::string_view only_to_work = to_work ? "N" : "";
    params.put_string(only_to_work, true);
    params.put_string(only_to_work, true);
    params.put_int(*filter_number);
    params.put_int(*filter_number);
    params.put_string(*reference_province);  // a text even when empty
    params.put_string(*filter_text, true);
    params.put_string(*filter_text, true);
    service = sheet_loader;
    if (tray) {
      params.put_string(gis_user(map));
      service = tray_loader;
      tray = false;
    }
  } else {
    params.put_rect(GetViewCorners(map));
  }
  const entita_reply reply = entita_request(map, server_id, 1, service, params, layer, true);
  // The next load without new settings goes by window.
  sheet_id = 0;
  to_work = false;
  hooks.after_load(*this);
  return reply == entita_reply::ok;
}

}  // namespace velmo
