// The loaders of the holder and suspension kinds and the sheet's lists and
// back-office report (entita_frame.h).
#include <string>

#include "client/entities/entita_frame.h"
#include "client/entities/entita_request.h"
#include "core/bin_store.h"
#include "mapctl/map_control.h"

namespace velmo {

bool entitaSoggetto::Load(map_control& map, int32_t server_id) {
  if (!map.find_layer(layer)) return false;
  bin_store params(1);
  params.put_wstring_mb(description);  // an empty key goes as 01 00 00
  return entita_request(map, server_id, 1, loader, params, layer, true) == entita_reply::ok;
}

bool entitaSospensioni::Load(map_control& map, int32_t server_id) {
  // Without the document's work list there is nothing to ask for.
  if (work_list_id == nullptr || !map.find_layer(layer) || !FitsLoadWindow(map)) return false;
  bin_store params(1);
  params.put_int(*work_list_id);
  params.put_rect(GetViewCorners(map));
  return entita_request(map, server_id, 1, loader, params, layer, true) == entita_reply::ok;
}

namespace {

void list_of_sheet(map_control& map, int32_t server_id, std::string_view service, int32_t sheet,
                   std::string_view destination, bool clear_first) {
  bin_store params(1);
  params.put_int(sheet);
  entita_request(map, server_id, 1, service, params, destination, clear_first);
}

}  // namespace

void entitaFoglio::ListParticelle(map_control& map, int32_t server_id,
                                  std::string_view destination) {
  list_of_sheet(map, server_id, "elenco_particelle_foglio", id, destination, false);
}

void entitaFoglio::SegnalaBackoffice(map_control& map, int32_t server_id, std::u16string_view note,
                                     std::string_view user_name) {
  bin_store params(1);
  params.put_int(id);
  params.put_wstring_mb(note);
  params.put_string(user_name);
  // Kind 2: executed only, the reply fills nothing.
  entita_request(map, server_id, 2, "segnala_bo", params, "execute_service", false);
}

void entitaFoglio::ListCxf(map_control& map, int32_t server_id, std::string_view destination) {
  list_of_sheet(map, server_id, "elenco_cxf", id, destination, true);
}

}  // namespace velmo
