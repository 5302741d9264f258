// The tool window's drawing and cutting commands on the soil, the current
// overlay and the parcels, the parcel and overlay unions, the parcel
// number and the soil overlaps. A command hands the map to the user; the
// map view's callbacks complete the input and show the window again.
#include <cstdlib>
#include <string>

#include "client/dialogs/lookups.h"
#include "client/dialogs/scegli_foglio.h"
#include "client/editing/edit_tools.h"
#include "client/editing/soil_layer_names.h"
#include "client/entities/entita_frame.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/map_host.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

using soil_layer_names::kParcels;
using soil_layer_names::kParcelsPicked;
constexpr int32_t kModeDraw = 7, kModeCut = 8, kModeDrawFromLine = 12;
// The cursor of each cut option, drawing point by point and from a line.
constexpr int32_t kCursorDrawn = kMapCursor, kCursorExisting = kCursorCutExisting;
constexpr int32_t kCursorDrawnFromLine = kCursorFromLine;
constexpr int32_t kCursorExistingFromLine = kCursorFromLineCutExisting;
constexpr const char* kList = "tmp_lista";
constexpr const char* kUnionAll = "type:union_all;clear:source";

}  // namespace

entitaBase* CEditTools::current_overlay() const {
  if (!m_pDoc) return nullptr;
  const int32_t at = m_pDoc->current_overlay;
  if (at < 0 || size_t(at) >= m_pDoc->overlay_entities.size()) return nullptr;
  return m_pDoc->overlay_entities[size_t(at)];
}

void CEditTools::hide_for_map_input() {
  if (!m_pDoc || !m_pDoc->edit_tools) return;
  if (auto* window = dynamic_cast<CEditTools*>(m_pDoc->edit_tools.get())) window->ShowWindow(false);
  m_pDoc->map.set_options("right_pick_clear:off");
}

void CEditTools::tell(std::string_view key, std::u16string_view text, std::string_view caption_key,
                      std::u16string_view caption, uint32_t icon) {
  const settings_store& c = theApp().message_catalogue;
  ui::MessageBox(this, c.get_wstring(key, text, "error_edit"),
                 c.get_wstring(caption_key, caption, "GLOBAL"), icon | ui::MB_OK);
}

void CEditTools::begin_drawing(const std::string& layer, std::string_view cut_text,
                               int32_t cursor) {
  map_control& map = m_pDoc->map;
  map.set_env(layer, cut_text);
  if (m_pViewCursor) *m_pViewCursor = cursor;
  if (m_pDoc->map_host) m_pDoc->map_host->set_cursor(cursor);
  const int32_t mode = m_bPolyFromLine ? kModeDrawFromLine : kModeDraw;
  if (m_pDoc->link.mode() != mode) {
    map.select_layer(layer);
    m_pDoc->link.set_mode(mode, mode);
  }
  m_pDoc->ShowEditUtility();
}

void CEditTools::begin_cut(const std::string& layer, bool decompose_soil) {
  m_pDoc->map.select_layer(layer);
  m_pDoc->link.set_mode(kModeCut, 0);
  if (decompose_soil) m_bDecomposeAfterCut = true;
  m_pDoc->ShowEditUtility();
  hide_for_map_input();
}

void CEditTools::StartPolygonDrawing(polygon_cut cut, const std::string& layer) {
  if (!m_pDoc) return;
  const bool existing = cut == polygon_cut::existing;
  const int32_t cursor = m_bPolyFromLine
                             ? (existing ? kCursorExistingFromLine : kCursorDrawnFromLine)
                             : (existing ? kCursorExisting : kCursorDrawn);
  begin_drawing(layer, existing ? "drawing_polygon_cut:cut_layer" : "drawing_polygon_cut:cut_drawn",
                cursor);
}

void CEditTools::draw_on(entitaBase* entity, polygon_cut cut) {
  if (!entity || !m_pDoc->CheckLayerLoaded(entity_number_of(*m_pDoc, entity))) return;
  StartPolygonDrawing(cut, entity->GetLayerName());
  hide_for_map_input();
}

void CEditTools::OnDrawSuoloCutDrawn() {
  if (m_pDoc) draw_on(m_pDoc->soil_entity, polygon_cut::drawn);
}
void CEditTools::OnDrawSuoloCutExisting() {
  if (m_pDoc) draw_on(m_pDoc->soil_entity, polygon_cut::existing);
}
void CEditTools::OnDrawCutDrawn() { draw_on(current_overlay(), polygon_cut::drawn); }
void CEditTools::OnDrawCutExisting() { draw_on(current_overlay(), polygon_cut::existing); }

void CEditTools::OnCutSuolo() {
  if (m_pDoc && m_pDoc->link.mode() != kModeCut) begin_cut("tolmsuolo", true);
}

void CEditTools::OnCutOverlay() {
  if (!m_pDoc || m_pDoc->link.mode() == kModeCut) return;
  // The view then decomposes the soil, not the overlay.
  if (entitaBase* e = current_overlay()) begin_cut(e->GetLayerName(), true);
}

void CEditTools::OnDrawNewParticella() {
  if (!m_pDoc) return;
  begin_drawing(std::string(kParcels), "drawing_polygon_cut:cut_drawn", kMapCursor);
  hide_for_map_input();
}

// Unlike the soil's, the parcels' cut does not ask for the soil's
// decomposition.
void CEditTools::OnCutParticella() {
  if (m_pDoc && m_pDoc->link.mode() != kModeCut) begin_cut(std::string(kParcels), false);
}

void CEditTools::OnUnionParticelle() {
  if (!m_pDoc) return;
  map_control& map = m_pDoc->map;
  map_layer* picked = map.find_layer(kParcelsPicked);
  if (picked && picked->count() > 1) {
    map.spatial_operation(kParcelsPicked, kParcelsPicked, kUnionAll);
    map.repaint_now();
    return;
  }
  tell("seleziona_particella", u"Selezionare almeno una particella", "lbl_error", u"Attenzione",
       ui::MB_ICONINFORMATION);
}

void CEditTools::OnUnionOverlay() {
  entitaBase* e = current_overlay();
  if (!e) return;
  const std::string picked_name = e->GetLayerName() + "_picked";
  map_layer* picked = m_pDoc->map.find_layer(picked_name);
  if (!picked || picked->count() <= 1) return;
  m_pDoc->map.spatial_operation(picked_name, picked_name, kUnionAll);
  m_pDoc->map.repaint_now();
  UpdateSelectionInfo();
}

namespace {

// The parcels of a sheet the user picks into "tmp_lista"; nothing when
// the search is cancelled or the document has no session.
void list_sheet_parcels(CTolmviewV2Doc& doc, ui::Wnd* owner) {
  CTolmviewV2App& app = theApp();
  CScegliFoglio search(app.user_settings, app.message_catalogue, owner);
  search.map = &doc.map;
  search.server_id = doc.main_session;
  if (search.DoModal() != ui::IDOK || search.result.id == 0) return;
  entitaFoglio sheet;
  sheet.SetKeys(search.result.name, search.result.description, search.result.id,
                search.result.second_id);
  sheet.ListParticelle(doc.map, doc.main_session, kList);
}

}  // namespace

void CEditTools::OnAssignNumeroParticella() {
  if (!m_pDoc) return;
  map_control& map = m_pDoc->map;
  map_layer* picked = map.find_layer(kParcelsPicked);
  if (!picked || picked->count() != 1) {
    tell("solo_una_particella", u"Selezionare una e una sola particella", "lbl_error",
         u"Attenzione", ui::MB_ICONEXCLAMATION);
    return;
  }
  map.remove_layer(kList);
  map.add_layer(kList, geometry_kind::none, "pkid_descrizione");
  list_sheet_parcels(*m_pDoc, this);
  const settings_store& catalogue = theApp().message_catalogue;
  CLookups chooser(&map, kList, 0, this, true, nullptr, m_pDoc->main_session, &catalogue);
  if (chooser.DoModal() == ui::IDOK && !chooser.codes.empty()) {
    map_layer* parcels = map.find_layer(kParcels);
    picked->first();
    const int32_t id = picked->current_id();
    if (parcels && parcels->seek(id)) {
      const std::string label = platform::utf16_to_cp1252(catalogue.get_wstring(
                                    "lbl_particella", u"Particella", "GLOBAL")) +
                                ":";
      const std::string& description = chooser.description;
      const size_t at = description.find(label);
      parcels->set_long("id_particella",
                        int32_t(std::strtol(chooser.codes.c_str(), nullptr, 10)));
      parcels->set_long("se_row_id", 0);
      parcels->set_text("particella", at == std::string::npos
                                          ? std::string()
                                          : description.substr(at + label.size()));
      parcels->update_indexes();
    }
  }
  picked->clear();
  map.remove_layer(kList);
  map.repaint_now();
}

void CEditTools::OnResolveSuoloOverlaps() {
  if (!m_pDoc) return;
  m_pDoc->map.polygon_command("tolmsuolo", "resolve_intersections");
  m_pDoc->map.repaint_now();
}

}  // namespace velmo
