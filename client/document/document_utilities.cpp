// The document's small shared services: shortcut keys, the zoom menu, the
// parameter look-up, the island list, the current entity, the selection
// reset, view notification, web pages, the edit palette and the soil
// splitting step.
#include <string>

#include "client/controls/report_ctrl.h"
#include "client/dialogs/naviga.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/main_frame.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/mouse_actions.h"
#include "platform/base/codepage.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int32_t kZoomMenu = 216;
constexpr int32_t kKeyQ = 0x51, kKeyW = 0x57, kKeyS = 0x53, kKeyD = 0x44, kKeyF = 0x46;
constexpr int32_t kTabSuolo = 1, kTabOverlay = 2;

// The tool window's drawing commands of the D and F keys, by tab.
constexpr int32_t kDrawCutDrawnSuolo = 32818;    // "Disegna suolo (ritaglia pol. disegnato)"
constexpr int32_t kDrawCutDrawnOverlay = 32831;  // "Disegna (ritaglia pol. disegnato)"
constexpr int32_t kDrawCutLayerSuolo = 32817;    // "Disegna suolo (ritaglia pol. presenti)"
constexpr int32_t kDrawCutLayerOverlay = 32829;  // "Disegna (ritaglia pol. presenti)"

constexpr std::string_view kGisParams = "get_gisparams";

// The ilo_azienda columns of the island list, in its column order.
constexpr std::string_view kIslandColumns[] = {
    "id_ilo",           "label",      "superficie", "cod_nazionale",
    "TIPO_LAVORAZIONE", "TIPO_ISOLA", "LAVORATA",   "CONTROLLO"};

void run_tool_command(edit_tools_window& tools, int32_t suolo, int32_t overlay) {
  if (tools.m_nTab == kTabSuolo) tools.RunCommand(suolo);
  else if (tools.m_nTab == kTabOverlay) tools.RunCommand(overlay);
}

}  // namespace

void CTolmviewV2Doc::OnShortcutKey(int32_t key) {
  map.buffer_keys = true;
  map.zoom_keys = true;
  link.key_down(key, ui::GetKeyState(ui::VK_CONTROL) < 0, ui::GetKeyState(ui::VK_MENU) < 0);
  if (key == kKeyQ) {
    LoadOrtofoto(current_ortofoto_slot, false);
  } else if (key == kKeyW) {
    ShowZoomMenu();
  } else if (edit_tools) {
    if (key == kKeyS) edit_tools->m_bPolyFromLine = !edit_tools->m_bPolyFromLine;
    else if (key == kKeyD) run_tool_command(*edit_tools, kDrawCutDrawnSuolo, kDrawCutDrawnOverlay);
    else if (key == kKeyF) run_tool_command(*edit_tools, kDrawCutLayerSuolo, kDrawCutLayerOverlay);
  }
}

void CTolmviewV2Doc::ShowZoomMenu() {
  ui::Menu menu;
  if (!menu.LoadMenu(kZoomMenu)) return;
  ui::Menu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  CMainFrame* owner = theApp().main_frame();
  if (owner == nullptr) return;
  const ui::Point at = ui::GetCursorPos();
  popup->TrackPopupMenu(ui::TPM_LEFTALIGN | ui::TPM_LEFTBUTTON, at.x, at.y, owner);
}

std::string CTolmviewV2Doc::GetGisParam(std::string_view name) {
  map_layer* layer = map.find_layer(service_layer_name("gis", kGisParams));
  if (layer == nullptr || layer->is_selection()) return {};
  recordset& rs = *layer->recordset();
  rs.set_index_field(0, "variabile");  // rebuilt on every call
  return layer->lookup_expression(name, "valore");
}

void CTolmviewV2Doc::FillIsoleList(CReportCtrl* list) {
  if (list == nullptr) list = island_list;
  if (list == nullptr) return;
  list->DeleteAllItems();
  if (!map.prepare_layer("ilo_azienda", false, true, "")) return;
  map_layer* layer = map.find_layer("ilo_azienda");
  for (; !layer->eof(); layer->next()) {
    std::vector<std::u16string> further;
    for (size_t c = 1; c < std::size(kIslandColumns); ++c)
      further.push_back(layer->get_wtext(kIslandColumns[c]));
    const int row = list->InsertItem(kReportAppend, layer->get_wtext(kIslandColumns[0]), further);
    if (row >= 0) list->SetItemData(row, uint64_t(layer->current_id()));
  }
}

void CTolmviewV2Doc::SetCurrentEntita(entitaBase& entity) {
  current_entity_id = entity.GetId();
  map.clear_layers("1mappa");
  entity.ClearLayer(map);
  entity.Load(map, main_session);
  entity.ZoomTo(map);
}

void CTolmviewV2Doc::ClearPicked() {
  std::vector<std::string> pickable;
  for (const auto& [name, slot] : map.layers())
    if (compare_nocase(map.get_env(name, "pickable"), "on") == 0) pickable.push_back(name);
  for (const std::string& name : pickable)
    if (map_layer* picked = map.find_layer(name + "_picked"); picked && picked->is_selection())
      picked->clear();
  map.invalidate();
}

void CTolmviewV2Doc::NotifyViews(std::string_view hint) {
  update_hint = hint;
  UpdateAllViews(nullptr);
}

void CTolmviewV2Doc::ShowWebPage(ui::Wnd* parent, std::string_view address) {
  if (!web_page)
    web_page = std::make_unique<CNaviga>(
        parent, theApp().message_catalogue.get_wstring("lbl_error", u"Attenzione", "GLOBAL"));
  web_page->Navigate(address);
}

void CTolmviewV2Doc::ShowEditUtility() {
  if (!edit_utility) {
    auto palette = std::make_unique<CEditUtility>();
    if (!palette->Create(nullptr, true)) return;
    palette->map = &map;
    palette->SetPosition({10, 80});
    palette->BringWindowToTop();
    edit_utility = std::move(palette);
    return;
  }
  edit_utility->ShowWindow(true);
}

void CTolmviewV2Doc::DecomposeLayer() {
  auto* soil = dynamic_cast<entitaSuolo*>(soil_entity);
  if (soil == nullptr) return;
  soil->BuildModificheSelection(map);
  const std::string& layer = soil->modifiche_layer;
  map.polygon_command(layer, "decompose");
  map.polygon_command(layer, "sup_compose:10");
  map.polygon_command(layer, "exclude_out_edit_limit");
}

}  // namespace velmo
