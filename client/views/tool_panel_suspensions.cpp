// The side panel's suspension commands (tool_panel.h): menu 219, a
// suspension over the picked soil polygons or drawn by hand, and the
// picked suspensions lifted.
#include <algorithm>
#include <string>
#include <vector>

#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/map_host.h"
#include "client/views/tool_panel.h"
#include "client/views/view_resources.h"
#include "mapctl/map_control.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr const char* kSuspensions = "sospensioni";
constexpr int32_t kDrawPolygonMode = 7;

// The highest record id of the layer; 0 when it is empty or missing.
int32_t highest_id(map_control& map, const char* name) {
  map_layer* layer = map.find_layer(name);
  if (!layer) return 0;
  int32_t highest = 0;
  for (layer->first(); !layer->eof(); layer->next())
    highest = std::max(highest, layer->current_id());
  return highest;
}

}  // namespace

void CToolPanel::OnSospensioneMenu() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  if (doc->edit_lock_id != 0) {
    const settings_store& c = theApp().message_catalogue;
    ui::MessageBox(
        this, c.get_wstring("err_esci", u"Uscire dalla fase di editing grafico", "error_edit"),
        c.get_wstring("lbl_info", u"Informazione", "GLOBAL"), ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  PopUpMenu(IDR_MENU_SOSPENDI);
}

void CToolPanel::OnSospendiSuoloSelezionato() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  const map_layer* soil = doc->map.find_layer("tolmsuolo_picked");
  if (!soil || soil->count() == 0) return;
  // Only a record above the highest before is the union's: a union that
  // added nothing leaves every older suspension as it was.
  const int32_t before = highest_id(doc->map, kSuspensions);
  doc->map.spatial_operation("tolmsuolo_picked", kSuspensions, "type:union_all");
  const int32_t added = highest_id(doc->map, kSuspensions);
  if (added > before) doc->SospendiParticelle(added, this);
  doc->map.invalidate();
}

void CToolPanel::OnFreeDrawing() { StartFreeDrawing(*this); }

void CToolPanel::StartFreeDrawing(CToolPanel& panel) {
  CTolmviewV2Doc* doc = panel.document();
  if (!doc || !doc->suspension_entity || !doc->parcel_entity) return;
  doc->suspension_entity->Load(doc->map, doc->main_session);
  doc->parcel_entity->Load(doc->map, doc->main_session);
  doc->map.set_env(kSuspensions, "drawing_polygon_cut:cut_drawn");
  if (doc->map_host) doc->map_host->set_cursor(kMapCursor);
  if (doc->link.mode() == kDrawPolygonMode) return;
  doc->map.select_layer(kSuspensions);
  doc->link.set_mode(kDrawPolygonMode, kDrawPolygonMode);
}

void CToolPanel::OnDeleteSospensione() {
  CTolmviewV2Doc* doc = document();
  if (!doc || !doc->suspension_entity || !doc->parcel_entity) return;
  map_layer* picked = doc->map.find_layer(std::string(kSuspensions) + "_picked");
  if (!picked || picked->count() == 0) return;
  doc->parcel_entity->Load(doc->map, doc->main_session);
  // The ids first: the deletions run requests, which may touch the layer.
  std::vector<int32_t> ids;
  for (picked->first(); !picked->eof(); picked->next()) ids.push_back(picked->current_id());
  for (int32_t id : ids) doc->DeleteSospensione(id);
  doc->suspension_entity->Load(doc->map, doc->main_session);
  LoadSheetWorkArea(2);
}

}  // namespace velmo
