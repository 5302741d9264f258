// The main dialog's editing of the soil polygons ("suolo_lav") and the
// conditionality polygons ("condiz") of the worked parcels. Every edit ends
// by dividing the edited layer along the parcels of "part_lav", so that a
// polygon lies in one parcel.

#include <array>

#include "client/dialogs/lookups.h"
#include "core/settings_store.h"
#include "fieldviewer/app/tvviewer_dlg.h"
#include "fieldviewer/app/tvviewer_resources.h"
#include "mapctl/control_mode.h"
#include "mapctl/polygon_compose.h"
#include "mapctl/table_ops.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kDivide = "type=intersection_divide;clear:source";
constexpr double kDecomposeTolerance = 5.0;
constexpr double kFillMinArea = 2.0;  // square map units

// The look-up's field-viewer texts: its word for "#NUM#" and its box for
// too many rows are fixed, not taken from a message catalogue. (Its overlay
// column "ovr_id" only counts with an overlay filter, which the field
// viewer never gives.)
const settings_store& field_viewer_lookup_texts() {
  static const settings_store texts = [] {
    settings_store s;
    s.set("lbl_number", "Numero", "GLOBAL");
    s.set("lbl_error", "Error", "GLOBAL");
    s.set("multisel_error", "Selezionare un solo elemento della lista", "lookup_dialog");
    return s;
  }();
  return texts;
}

}  // namespace

bool CTvViewerDlg::choose_variety() {
  int32_t code = m_nCodVarieta;
  if (m_runVarietyChoice && m_runVarietyChoice(code) != ui::IDOK) return false;
  m_nCodVarieta = code;
  return true;
}

void CTvViewerDlg::give_null_code(map_layer& layer, std::string_view column, bool text_code) {
  std::vector<int32_t> ids;
  layer.all_ids(ids);
  for (const int32_t id : ids) {
    if (uint32_t(id) <= m_nDrawFrom || !layer.seek(id) || !layer.is_null(column)) continue;
    if (text_code) layer.set_text(column, m_strCodCondiz);
    else layer.set_long(column, m_nCodVarieta);
    layer.update_indexes();
  }
}

void CTvViewerDlg::divide_by_parcels(std::string_view name) {
  m_map.spatial_operation(name, "part_lav", kDivide);
  map_layer* layer = m_map.find_layer(name);
  if (!layer) return;
  map_layer* picked = m_map.find_layer(std::string(name) + "_picked");
  std::array<pick_set*, 1> views{picked ? picked->pick_set() : nullptr};
  layer_decompose(
      *layer, kDecomposeTolerance,
      picked && views[0] ? std::span<pick_set* const>(views) : std::span<pick_set* const>());
}

void CTvViewerDlg::OnSuoloDisegna(int32_t id) {
  if (refuse_while_busy()) return;
  if (!choose_variety()) return;
  map_layer* soil = m_map.find_layer("suolo_lav");
  if (!soil) return;
  ws_.busy_kind = kBusySoilDraw;
  m_nDrawFrom = soil->recordset()->last_id();
  choose_layer("suolo_lav");
  m_map.set_env("suolo_lav", id == ID_SUOLO_RITAGLIA_PRESENTI ? "drawing_polygon_cut:cut_layer"
                                                              : "drawing_polygon_cut:cut_drawn");
  m_nInteraction = kInteractSoilDraw;
  set_mode(m_map, 7, 7);
}

void CTvViewerDlg::complete_soil() {
  if (map_layer* soil = m_map.find_layer("suolo_lav")) give_null_code(*soil, "COD_VARIETA", false);
  divide_by_parcels("suolo_lav");
  ws_.busy_kind = kBusyIdle;
  choose_layer("suolo_lav");
  m_nInteraction = kInteractNone;
}

void CTvViewerDlg::OnSuoloCancella() {
  if (refuse_while_busy()) return;
  map_layer* soil = m_map.find_layer("suolo_lav");
  map_layer* picked = m_map.find_layer("suolo_lav_picked");
  if (!soil || !picked || picked->count() == 0) {
    tell(u"Selezionare i poligoni suolo da cancellare");
    return;
  }
  soil->recordset()->remove_picked(*picked->pick_set());
}

void CTvViewerDlg::OnSuoloTaglia() {
  if (refuse_while_busy()) return;
  ws_.busy_kind = kBusySoilCut;
  choose_layer("suolo_lav");
  m_nInteraction = kInteractSoilCut;
  set_mode(m_map, 8, 0);
}

void CTvViewerDlg::OnSuoloUnisci() {
  if (refuse_while_busy()) return;
  map_layer* picked = m_map.find_layer("suolo_lav_picked");
  if (!picked || picked->count() < 2) {
    tell(u"Selezionare almeno due poligoni suolo da unire");
    return;
  }
  m_map.spatial_operation("suolo_lav_picked", "suolo_lav_picked", "type:union_all;clear:source");
  m_map.spatial_operation("suolo_lav", "part_lav", kDivide);
  m_map.repaint_now();
}

void CTvViewerDlg::OnSuoloImporta() {
  if (refuse_while_busy()) return;
  map_layer* soil = m_map.find_layer("suolo_lav");
  map_layer* parcels = m_map.find_layer("part_lav_picked");
  if (!soil || !parcels || parcels->count() == 0) {
    tell(u"Selezionare le particelle da completare con il suolo");
    return;
  }
  if (!choose_variety()) return;
  map_layer* uncovered = m_map.add_layer("tmp_graf_s", geometry_kind::polygon);
  if (uncovered) {
    layer_copy_records(*parcels, *uncovered);
    m_map.spatial_operation("tmp_graf_s", "suolo_lav", "type:difference");
    if (uncovered->area(0) <= kFillMinArea)
      tell_in_bar("Importa poligono: le particelle selezionate sono gi\xE0 coperte dal suolo");
    else {
      m_nDrawFrom = soil->recordset()->last_id();
      layer_copy_records(*uncovered, *soil);
      std::vector<int32_t> ids;
      soil->all_ids(ids);
      for (const int32_t id : ids) {
        if (uint32_t(id) <= m_nDrawFrom || !soil->seek(id)) continue;
        soil->set_long("COD_VARIETA", m_nCodVarieta);
        soil->update_indexes();
      }
    }
  }
  divide_by_parcels("suolo_lav");
  m_map.remove_layer("tmp_graf_s");
  m_map.repaint_now();
}

void CTvViewerDlg::OnSuoloDaPiante() {
  m_map.show_message("Generazione del poligono suolo in corso...", 0);
  ui::MessageBox(this,
                 u"Error: #14937 - Cursor table is in an inconsistent state.\n\nPlease try again "
                 u"later!",
                 u"Error", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  m_map.show_message("", 0);
}

void CTvViewerDlg::OnSuoloCodiceVarieta() {
  if (map_layer* picked = m_map.find_layer("suolo_lav_picked"); !picked || picked->count() == 0) {
    tell(u"Selezionare i poligoni suolo a cui dare il codice variet\u00e0");
    return;
  }
  if (!choose_variety()) return;
  if (map_layer* picked = m_map.find_layer("suolo_lav_picked")) {
    std::vector<int32_t> ids(picked->pick_set()->ids().begin(), picked->pick_set()->ids().end());
    for (const int32_t id : ids) {
      if (!picked->seek(id)) continue;
      picked->set_long("COD_VARIETA", m_nCodVarieta);
    }
  }
  m_map.repaint_now();
}

void CTvViewerDlg::OnCondizDisegna() {
  // Refused before the code is asked, not after.
  if (refuse_while_busy()) return;
  CLookups lookup(&m_map, "deccond", 0, this, true, nullptr, 0, &field_viewer_lookup_texts());
  if (lookup.DoModal() != ui::IDOK || refuse_while_busy()) return;
  map_layer* condiz = m_map.find_layer("condiz");
  if (!condiz) return;
  m_strCodCondiz = lookup.codes;
  ws_.busy_kind = kBusyCondizDraw;
  m_nDrawFrom = condiz->recordset()->last_id();
  choose_layer("condiz");
  m_map.set_env("condiz", "drawing_polygon_cut:cut_layer");
  m_nInteraction = kInteractCondizDraw;
  set_mode(m_map, 7, 7);
}

void CTvViewerDlg::complete_condiz() {
  if (map_layer* condiz = m_map.find_layer("condiz"))
    give_null_code(*condiz, "codice_dettaglio", true);
  divide_by_parcels("condiz");
  ws_.busy_kind = kBusyIdle;
  choose_layer("condiz");
  m_nInteraction = kInteractNone;
}

void CTvViewerDlg::OnCondizCancella() {
  if (refuse_while_busy()) return;
  map_layer* condiz = m_map.find_layer("condiz");
  map_layer* picked = m_map.find_layer("condiz_picked");
  if (!condiz || !picked || picked->count() == 0) {
    tell(u"Selezionare i poligoni di condizionalit\u00e0 da cancellare");
    return;
  }
  condiz->recordset()->remove_picked(*picked->pick_set());
}

}  // namespace velmo
