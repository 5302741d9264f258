// The overlay kind's own operations: its code lists, its window load and
// the index of its loaded pkid values.
#include <string>

#include "client/entities/entita_overlay.h"
#include "client/entities/entita_request.h"
#include "client/service_requests.h"
#include "core/bin_store.h"
#include "core/recordset.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"

namespace velmo {

namespace {

// The records that came without an overlay id get this one; then the
// duplicate-key index finds each overlay's codes by its id.
void stamp_overlay_codes(map_control& map, std::string_view layer_name, int32_t overlay_id) {
  map_layer* layer = map.find_layer(layer_name);
  if (layer == nullptr || layer->recordset() == nullptr) return;
  for (layer->first(); !layer->eof(); layer->next())
    if (layer->is_null("ovrid")) layer->set_long("ovrid", overlay_id);
  layer->recordset()->set_index_field(1, "ovrid");
  layer->recordset()->update_index(1, true, 0);
}

}  // namespace

void entitaOverlay::LoadOverlayCodes(map_control& map, int32_t server_id) {
  const std::string text = platform::utf16_to_cp1252(name);
  bin_store params = bin_store::init_marked();
  params.put_string(text);
  const int32_t codes = send_tolmview_request(map, server_id, "decode_overlay", &params);
  params.reset();
  params.put_string("DETAIL " + text);
  const int32_t details = send_tolmview_request(map, server_id, "decode_overlay", &params);
  if (codes == 0 || details == 0) {
    // Half a pair is not waited for here; left registered, a later wait
    // would load it at an unexpected moment.
    if (codes != 0) map.release_reply(codes);
    if (details != 0) map.release_reply(details);
    return;
  }
  handle_reply_into(map, codes, "ovr_codici", false);
  handle_reply_into(map, details, "ovr_cod_dettaglio", false);
  int32_t errors = 0;
  map.wait_replies(errors);
  stamp_overlay_codes(map, "ovr_codici", id);
  stamp_overlay_codes(map, "ovr_cod_dettaglio", id);
}

bool entitaOverlay::Load(map_control& map, int32_t server_id) {
  if (!FitsLoadWindow(map)) return false;
  bin_store params = bin_store::init_marked();
  params.put_int(id);
  const extent window = GetViewCorners(map);
  params.put_bbox(window.x1, window.y1, window.x2, window.y2);
  map.clear_layers(layer + "_part");
  return entita_request(map, server_id, 1, loader, params, layer, true) == entita_reply::ok;
}

void entitaOverlay::IndexLoadedIds(map_control& map, bool second_set) {
  std::set<int32_t>& ids = second_set ? second_ids : first_ids;
  ids.clear();
  map_layer* overlay = map.find_layer(layer);
  if (overlay == nullptr) return;
  for (overlay->first(); !overlay->eof(); overlay->next()) ids.insert(overlay->get_long("pkid"));
}

}  // namespace velmo
