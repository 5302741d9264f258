// The document operations the side panel and the main frame call: making
// an entity current, pointing the panel at a layer, the shortcut keys and
// the edit cancel when the panel closes.
#include "client/entities/entita_request.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"

namespace velmo {

void CTolmviewV2Doc::SetCurrentEntita(entitaBase& entity) {
  current_entity_id = entity.GetId();
  // A cadastral map raster shown for another entity goes.
  map.clear_layers("1mappa");
  entity.ClearLayer(map);
  entity.Load(map, main_session);
  entity.ZoomTo(map);
}

void CTolmviewV2Doc::NotifyViews(std::string_view hint) {
  update_hint = hint;
  UpdateAllViews(nullptr);
}

void CTolmviewV2Doc::OnShortcutKey(int32_t vk) {
  map.buffer_keys = true;
  map.zoom_keys = true;
  map.key_down(vk);
}

void CTolmviewV2Doc::CancelEditingOnClose() {
  if (edit_lock_id == 0) return;
  bin_store params(1);
  params.put_int(edit_lock_id);
  if (entita_request(map, main_session, 2, "cancella_editing_parcels", params, "execute_service",
                     false) != entita_reply::ok)
    return;
  map.set_options("limit_edit_window:off");
  edit_lock_id = 0;
}

}  // namespace velmo
