// The tool window's labels 1046 (detail code) and 1047 (clear selection),
// the popup menus 223 "Unisci" and 231 "UNAR" of the Suolo toolbar, and
// the collector of a field's whole-number values.
#include <string>
#include <vector>

#include "client/dialogs/lookups.h"
#include "client/editing/edit_tools.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/unar/prog_poligono.h"
#include "mapctl/map_control.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int kTabSuolo = 1;
constexpr int32_t kMenuUnisci = 223, kMenuUnar = 231;

// Shows the first submenu of the menu resource at the cursor; the chosen
// item comes back to `owner` as a command.
void track_menu(int32_t menu_id, ui::Wnd* owner) {
  ui::Menu menu;
  if (!menu.LoadMenu(menu_id)) return;
  ui::Menu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  const ui::Point at = ui::GetCursorPos();
  popup->TrackPopupMenu(ui::TPM_LEFTALIGN | ui::TPM_RIGHTBUTTON, at.x, at.y, owner);
}

}  // namespace

void register_edit_tools_menus() {
  ui::MenuDef unisci;
  unisci.items.push_back(ui::menu_popup(
      u"Unisci", {ui::menu_item(u"Unione poligoni suolo selezionati", 32986),
                  ui::menu_item(u"Unione poligoni suolo a parit\u00e0 di codice coltura", 32987)}));
  ui::resources::add_menu(kMenuUnisci, std::move(unisci));
  ui::MenuDef unar;
  unar.items.push_back(ui::menu_popup(
      u"UNAR", {ui::menu_item(u"Vedi unit\u00e0 associata al poligono corrente", 33026),
                ui::menu_item(u"Vedi unit\u00e0 associate alla particella corrente", 33027),
                ui::menu_separator(),
                ui::menu_item(u"Spezza poligoni su linea buffer suolo a 3 mt", 33029)}));
  ui::resources::add_menu(kMenuUnar, std::move(unar));
}

int32_t CollectLongValues(map_layer& layer, std::string_view field, std::set<int32_t>& values) {
  std::vector<int32_t> read;
  const int32_t visited = CollectLongField(layer, read, field);
  values.insert(read.begin(), read.end());
  return visited;
}

void CEditTools::OnSelectCodiceDettaglio() {
  if (!m_pDoc) return;
  map_control& map = m_pDoc->map;
  const settings_store& catalogue = theApp().message_catalogue;
  auto refuse = [this] {
    tell("scelgi_codice", u"Selezionare almeno un poligono", "lbl_error", u"Attenzione",
         ui::MB_ICONINFORMATION);
  };
  if (m_nTab == kTabSuolo) {
    map_layer* picked = map.find_layer("tolmsuolo_picked");
    if (!picked || picked->count() == 0) return refuse();
    CLookups lookup(&map, "cod_stato_suolo", 0, this, false, nullptr, m_pDoc->main_session,
                    &catalogue);
    if (lookup.DoModal() == ui::IDOK) SetFieldOnSelection(lookup.codes, "tolmsuolo", "stato_colt");
    return;
  }
  entitaBase* overlay = current_overlay();
  if (!overlay) return;
  map_layer* layer = map.find_layer(overlay->GetLayerName());
  if (!layer || layer->count() == 0) return refuse();
  CLookups lookup(&map, "ovr_cod_dettaglio", overlay->GetId(), this, true, nullptr,
                  m_pDoc->main_session, &catalogue);
  if (lookup.DoModal() == ui::IDOK)
    SetFieldOnSelection(lookup.codes, overlay->GetLayerName(), "codice_dettaglio");
}

void CEditTools::OnClearSelection() {
  if (!m_pDoc) return;
  m_pDoc->ClearPicked();
  UpdateSelectionInfo();
}

void CEditTools::OnMenuUnisci() { track_menu(kMenuUnisci, this); }
void CEditTools::OnMenuUnar() { track_menu(kMenuUnar, this); }

}  // namespace velmo

namespace velmo {

// The rows of the window's map bound by the drawing, code and label
// commands.
std::vector<ui::MapEntry> edit_tools_command_entries() {
  using T = CEditTools;
  return {
      ui::on_command(32818, &T::OnDrawSuoloCutDrawn),
      ui::on_command(32817, &T::OnDrawSuoloCutExisting),
      ui::on_command(32831, &T::OnDrawCutDrawn),
      ui::on_command(32829, &T::OnDrawCutExisting),
      ui::on_command(32820, &T::OnCutSuolo),
      ui::on_command(32879, &T::OnCutOverlay),
      ui::on_command(32990, &T::OnDrawNewParticella),
      ui::on_command(32992, &T::OnCutParticella),
      ui::on_command(32991, &T::OnUnionParticelle),
      ui::on_command(32993, &T::OnAssignNumeroParticella),
      ui::on_command(32881, &T::OnUnionOverlay),
      ui::on_command(32977, &T::OnResolveSuoloOverlaps),
      ui::on_command(32819, &T::OnDeleteSuolo),
      ui::on_command(32877, &T::OnDeleteOverlay),
      ui::on_command(32910, &T::OnDeletePiante),
      ui::on_command(32914, &T::OnDividePiante),
      ui::on_command(32913, &T::OnMergePiante),
      ui::on_command(32946, &T::OnImpiantoRegolare),
      ui::on_command(32986, &T::OnUnionSuolo),
      ui::on_command(32987, &T::OnUnionSuoloByCodice),
      ui::on_command(32827, &T::OnMenuUnisci),
      ui::on_command(33021, &T::OnMenuUnar),
      ui::on_notify(ui::STN_CLICKED, IDC_LBL_CODICE, &T::OnSelectCodice),
      ui::on_notify(ui::STN_CLICKED, IDC_LBL_DETTAGLIO, &T::OnSelectCodiceDettaglio),
      ui::on_notify(ui::STN_CLICKED, IDC_LBL_CLEAR, &T::OnClearSelection),
  };
}

}  // namespace velmo
