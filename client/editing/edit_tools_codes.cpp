// The tool window's commands on the selection: deleting soil, overlay and
// tree-group records, dividing, merging and planting tree groups, the
// variety and overlay codes (label 1044), and the soil unions of menu 223.
#include <set>
#include <string>
#include <vector>

#include "client/dialogs/lookups.h"
#include "client/editing/edit_tools.h"
#include "client/editing/soil_layer_names.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "mapctl/map_control.h"
#include "mapctl/record_queries.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

using soil_layer_names::kPlants;
using soil_layer_names::kPlantsPicked;
using soil_layer_names::kSoil;
using soil_layer_names::kSoilPicked;
constexpr int kTabSuolo = 1, kTabOverlay = 2, kTabPiante = 3;
constexpr const char* kUnionAll = "type:union_all;clear:source";
constexpr const char* kCodeFilter = "flt_unione_cod_varieta";
constexpr int32_t kModePoint = 1;

}  // namespace

void CEditTools::delete_selection(const std::string& layer) {
  map_control& map = m_pDoc->map;
  const std::string picked_name = layer + "_picked";
  map_layer* picked = map.find_layer(picked_name);
  map_layer* data = map.find_layer(layer);
  if (!picked || picked->count() == 0) {
    if (layer == kSoil)
      tell("seleziona_suolo", u"Selezionare almeno un poligono suolo", "lbl_suolo", u"Suolo",
           ui::MB_ICONINFORMATION);
    else if (layer == kPlants)
      tell("seleziona_piante", u"Selezionare almeno un gruppo di piante", "lbl_piante", u"Piante",
           ui::MB_ICONINFORMATION);
    else
      tell("seleziona_pol_overlay", u"Selezionare almeno un poligono", "lbl_error", u"Attenzione",
           ui::MB_ICONINFORMATION);
    return;
  }
  map.select_layer(picked_name);
  std::set<int32_t> ids;
  for (picked->first(); !picked->eof(); picked->next()) ids.insert(picked->current_id());
  if (data) data->remove_ids(0, &ids);
  picked->clear();
  map.invalidate();
  UpdateSelectionInfo();
}

void CEditTools::OnDeleteSuolo() {
  if (m_pDoc) delete_selection(std::string(kSoil));
}
void CEditTools::OnDeletePiante() {
  if (m_pDoc) delete_selection(std::string(kPlants));
}
void CEditTools::OnDeleteOverlay() {
  if (entitaBase* e = current_overlay()) delete_selection(e->GetLayerName());
}

void CEditTools::OnDividePiante() {
  if (!m_pDoc) return;
  map_layer* picked = m_pDoc->map.find_layer(kPlantsPicked);
  if (!picked || picked->count() == 0) {
    tell("seleziona_piante", u"Selezionare almeno un gruppo di piante", "lbl_piante", u"Piante",
         ui::MB_ICONINFORMATION);
    return;
  }
  if (!m_pDoc->CheckLayerLoaded(entity_number_of(*m_pDoc, m_pDoc->soil_entity))) return;
  m_pDoc->map.spatial_operation(kPlantsPicked, kSoil, "type=intersection_divide;clear:source");
  m_pDoc->map.invalidate();
}

void CEditTools::OnMergePiante() {
  if (!m_pDoc) return;
  map_control& map = m_pDoc->map;
  map_layer* picked = map.find_layer(kPlantsPicked);
  map_layer* plants = map.find_layer(kPlants);
  if (!picked || !plants || !plants->recordset() || picked->count() < 2) {
    tell("seleziona_piante", u"Selezionare almeno un gruppo di piante", "lbl_piante", u"Piante",
         ui::MB_ICONINFORMATION);
    return;
  }
  std::vector<geo_point> points;
  for (picked->first(); !picked->eof(); picked->next()) {
    const geometry_value* g = picked->current_geometry();
    if (const vertex_list* v = g ? std::get_if<vertex_list>(g) : nullptr)
      points.insert(points.end(), v->points.begin(), v->points.end());
    else if (const geo_point* p = g ? std::get_if<geo_point>(g) : nullptr) points.push_back(*p);
  }
  for (const geo_point& p : points) {
    const int32_t id = plants->recordset()->add_geometry(vertex_list{{p}}, 0);
    if (id != 0) m_pDoc->pending_tree_points.push_back(id);
  }
  delete_selection(std::string(kPlants));
  m_pDoc->pending_action = CTolmviewV2Doc::kPendingTrees;
  m_pDoc->link.set_mode(kModePoint, 1);
  m_pDoc->MergePianteGroups();
  if (m_pDoc->edit_tools) m_pDoc->edit_tools->UpdateSelectionInfo();
}

void CEditTools::OnImpiantoRegolare() {
  if (!m_pDoc || !m_pDoc->CheckLayerLoaded(entity_number_of(*m_pDoc, m_pDoc->plant_entity))) return;
  m_pDoc->NotifyViews(kPlants);
  m_pDoc->pending_action = CTolmviewV2Doc::kPendingGrid;
  m_pDoc->link.set_mode(kModePoint, 1);
  if (map_layer* picked = m_pDoc->map.find_layer(kPlantsPicked)) picked->clear();
  hide_for_map_input();
}

// ---- codes ----

void CEditTools::SetFieldOnSelection(const std::string& value, const std::string& layer,
                                     const std::string& field) {
  if (!m_pDoc) return;
  map_layer* picked = m_pDoc->map.find_layer(layer + "_picked");
  if (!picked || picked->count() == 0) return;
  for (picked->first(); !picked->eof(); picked->next()) {
    picked->set_text(field, value);
    picked->update_indexes();
  }
  m_pDoc->map.repaint_now();
  UpdateSelectionInfo();
}

void CEditTools::SetCodVarieta(int32_t code) {
  if (!m_pDoc) return;
  map_layer* picked = m_pDoc->map.find_layer(m_nTab == kTabSuolo ? kSoilPicked : kPlantsPicked);
  if (!picked || picked->count() == 0) return;
  for (picked->first(); !picked->eof(); picked->next()) {
    picked->set_long("cod_varieta", code);
    picked->update_indexes();
  }
  m_pDoc->map.repaint_now();
  UpdateSelectionInfo();
}

void CEditTools::OnCodiceChosen(void* user, int32_t code) {
  if (user) static_cast<CEditTools*>(user)->SetCodVarieta(code);
}

void CEditTools::OnSelectCodice() {
  if (!m_pDoc) return;
  map_control& map = m_pDoc->map;
  entitaBase* overlay = nullptr;
  map_layer* counted = nullptr;
  if (m_nTab == kTabSuolo) {
    counted = map.find_layer(kSoilPicked);
  } else if (m_nTab == kTabPiante) {
    counted = map.find_layer(kPlantsPicked);
  } else if (m_nTab == kTabOverlay && (overlay = current_overlay())) {
    counted = map.find_layer(overlay->GetLayerName());
  } else {
    return;
  }
  if (!counted || counted->count() == 0) {
    tell("scelgi_codice", u"Selezionare almeno un poligono", "lbl_error", u"Attenzione",
         ui::MB_ICONINFORMATION);
    return;
  }
  if (!overlay) {
    m_pDoc->ShowCodePicker(this, &CEditTools::OnCodiceChosen, this);
    return;
  }
  CLookups lookup(&map, "ovr_codici", overlay->GetId(), this, false, nullptr, m_pDoc->main_session,
                  &theApp().message_catalogue);
  if (lookup.DoModal() == ui::IDOK)
    SetFieldOnSelection(lookup.codes, overlay->GetLayerName(), "codice");
}

// ---- soil unions ----

void CEditTools::OnUnionSuolo() {
  if (!m_pDoc) return;
  map_layer* picked = m_pDoc->map.find_layer(kSoilPicked);
  if (!picked || picked->count() < 2) return;
  m_pDoc->map.spatial_operation(kSoilPicked, kSoilPicked, kUnionAll);
  m_pDoc->DecomposeLayer();
  m_pDoc->map.repaint_now();
  UpdateSelectionInfo();
}

void CEditTools::OnUnionSuoloByCodice() {
  if (!m_pDoc) return;
  map_control& map = m_pDoc->map;
  map_layer* soil = map.find_layer(kSoil);
  map_layer* picked = map.find_layer(kSoilPicked);
  if (!soil || !soil->recordset() || !picked || !picked->pick_set()) return;
  std::set<int32_t> codes;
  CollectLongValues(*soil, "cod_varieta", codes);
  for (int32_t code : codes) {
    map.define_filter(kCodeFilter, "cod_varieta = " + std::to_string(code));
    const record_filter* filter = map.find_filter(kCodeFilter);
    std::set<int32_t> ids;
    if (!filter || layer_select_matching(*soil, *filter, ids) < 2) continue;
    picked->pick_set()->clear();
    for (int32_t id : ids) picked->pick_set()->add(id);
    const uint32_t noted = soil->recordset()->last_id();
    map.spatial_operation(kSoilPicked, kSoilPicked, kUnionAll);
    for (uint32_t id = noted + 1; id <= soil->recordset()->last_id(); ++id)
      if (soil->seek(int32_t(id))) soil->set_long("cod_varieta", code);
  }
  map.polygon_command(kSoil, "decompose");
  picked->clear();
}

}  // namespace velmo
