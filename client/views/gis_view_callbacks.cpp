// The map's five interaction notifications, completed by the view: what a
// command only prepared (a mode and the document's pending action) ends
// here, by the layer the notification names, the pending action and
// whether an editing phase is open. Dialogs opened here run their own
// loop inside the host's mouse handling.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "core/geometry_measures.h"
#include "core/text_utils.h"
#include "mapctl/polygon_compose.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

// Point-entered kinds.
constexpr int32_t kLeftClick = 0;
constexpr int32_t kRightClick = 2;

constexpr int32_t kPickOnChosenLayer = 13;
// Parts of a picked parcel below this area (m²) are dropped.
constexpr double kPartMinArea = 5.0;
// As the angle has always been written: not quite pi.
constexpr double kHalfTurn = 3.141592;

std::string catalogue(const char* key, const char* section, const char* fallback = "") {
  return theApp().message_catalogue.get(key, section, fallback);
}

bool named(const std::string& layer, std::string_view name) {
  return compare_nocase(layer, name) == 0;
}

void refresh_tools(CTolmviewV2Doc& doc) {
  if (doc.edit_tools) doc.edit_tools->UpdateSelectionInfo();
}

}  // namespace

void CGISView::install_map_callbacks() {
  map_control& map = document()->map;
  map.set_window_selected_callback(&CGISView::WindowSelectedCallback, this);
  map.set_segment_drawn_callback(&CGISView::SegmentDrawnCallback, this);
  map.set_right_click_callback(&CGISView::RightClickCallback, this);
  map.set_point_entered_callback(&CGISView::PointEnteredCallback, this);
  map.set_object_picked_callback(&CGISView::ObjectPickedCallback, this);
  // The road back to the tool window is this view's; the view's end takes it.
  document()->outside.enter_editing = [this] { EnterEditing(); };
}

void CGISView::WindowSelectedCallback(void* view, double x1, double y1, double x2, double y2) {
  static_cast<CGISView*>(view)->OnWindowSelected(x1, y1, x2, y2);
}
void CGISView::SegmentDrawnCallback(void* view, double x1, double y1, double x2, double y2) {
  static_cast<CGISView*>(view)->OnSegmentDrawn(x1, y1, x2, y2);
}
void CGISView::RightClickCallback(void* view, std::string layer, int32_t id) {
  static_cast<CGISView*>(view)->OnRightClick(layer, id);
}
void CGISView::ObjectPickedCallback(void* view, std::string layer) {
  static_cast<CGISView*>(view)->OnObjectPicked(layer);
}
void CGISView::PointEnteredCallback(void* view, int32_t kind, double x, double y) {
  static_cast<CGISView*>(view)->OnPointEntered(kind, x, y);
}

void CGISView::OnWindowSelected(double x1, double y1, double x2, double y2) {
  CTolmviewV2Doc* doc = document();
  if (!doc || doc->window_select_layer.empty()) return;
  doc->map.select_layer(doc->window_select_layer);
  doc->map.select_in_window("add+wnd", x1, y1, x2, y2);
  refresh_tools(*doc);
  doc->map.invalidate();
}

void CGISView::OnSegmentDrawn(double x1, double y1, double x2, double y2) {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  if (doc->pending_action == CTolmviewV2Doc::kPendingScatto) {
    // On the screen y grows downward; the sign turns it into the map's way.
    const auto a = doc->map.map_to_window(x1, y1);
    const auto b = doc->map.map_to_window(x2, y2);
    const double radians = std::atan2(double(b.y) - a.y, double(b.x) - a.x);
    const auto angle = static_cast<int32_t>(radians * -180.0 / kHalfTurn);
    if (doc->outside.insert_scatto) doc->outside.insert_scatto(angle, x1, y1);
    doc->NotifyViews("tolmpart");
    if (doc->parcel_entity) doc->parcel_entity->Load(doc->map, doc->main_session);
  }
  doc->map.invalidate();
}

void CGISView::OnObjectPicked(const std::string& layer) {
  CTolmviewV2Doc* doc = document();
  if (!doc || doc->edit_lock_id == 0 || !named(layer, "tolmpart")) return;
  map_layer* parcels = doc->map.find_layer("tolmpart");
  if (!parcels || parcels->is_selection()) return;
  const std::vector<pick_set*> views = doc->map.pick_sets_over(*parcels->recordset());
  int32_t changes = layer_decompose(*parcels, kPartMinArea, views);
  // Walked in id order: the first part of a parcel keeps it, the others
  // become new parcels for the save.
  std::vector<int32_t> ids;
  parcels->all_ids(ids);
  std::set<int32_t> seen;
  for (int32_t id : ids) {
    if (!parcels->seek(id) || parcels->is_null("id_particella")) continue;
    if (seen.insert(parcels->get_long("id_particella")).second) continue;
    parcels->set_null("id_particella");
    parcels->set_null("particella");
    parcels->set_null("se_row_id");
    ++changes;
  }
  if (changes) doc->map.repaint_now();
}

void CGISView::OnRightClick(const std::string& layer, int32_t id) {
  CTolmviewV2Doc* doc = document();
  if (!doc || id == 0) return;
  map_control& map = doc->map;
  if (named(layer, "tolmsuolo")) {
    map.prepare_layer("tolmsuolo_picked", true, false, "");
    map_layer* soil = map.find_layer("tolmsuolo");
    map_layer* picked = map.find_layer("tolmsuolo_picked");
    if (soil && picked && picked->is_selection()) {
      std::vector<int32_t> noted;
      if (doc->outside.collect_prog_poligono) noted = doc->outside.collect_prog_poligono(*soil);
      picked->pick_set()->add(id);
      if (soil->seek(id)) soil->set_long("cod_varieta", 0);
      if (doc->outside.assign_missing_prog_poligono)
        doc->outside.assign_missing_prog_poligono(*soil, noted);
      map.clear_layers("tolmsuolo_picked");
      map.select_layer("tolmsuolo_picked");
      picked->pick_set()->add(id);
    }
    refresh_tools(*doc);
    map.invalidate();
  }
  if (named(layer, "tolmpart")) {
    map.spatial_operation("tolmpart", "tolmpart_ext", "type:difference");
    map.invalidate();
  }
  if (starts_with_nocase(layer, "overlay")) {
    refresh_tools(*doc);
    map.invalidate();
  }
  if (named(layer, "sospensioni")) {
    doc->link.set_mode(0, 0);
    doc->SospendiParticelle(id, this);
    map.invalidate();
  }
  if (named(layer, "ll_misura")) {
    if (doc->pending_action == CTolmviewV2Doc::kPendingVineyardSplit) {
      doc->ScomponiVigneti();
    } else if (map_layer* measure = map.find_layer("ll_misura"); measure && measure->seek(id)) {
      if (const auto* p = std::get_if<polygon>(measure->current_geometry())) {
        const auto area = static_cast<int32_t>(polygon_area(*p));
        const auto perimeter = static_cast<int32_t>(polygon_perimeter(*p));
        std::string text = catalogue("info_misura", "GLOBAL");
        text = replace_all(text, "#SUP#", std::to_string(area));
        text = replace_all(text, "#PER#", std::to_string(perimeter));
        ui::MessageBox(this, text, std::string("Info"), ui::MB_ICONINFORMATION | ui::MB_OK);
      }
    }
    map.clear_layers("ll_misura");
    map.invalidate();
  }
  if (named(layer, "cancella_piante")) {
    map.spatial_operation("tolmpiante_picked", "cancella_piante",
                          "type:interior;keep_internal=false");
    if (map_layer* area = map.find_layer("cancella_piante")) area->clear();
    map.invalidate();
  }
  if (named(layer, "rili_sche_vino")) {
    if (doc->outside.survey_card) doc->outside.survey_card(0, id);
    if (doc->vine_survey_entity) doc->vine_survey_entity->Load(map, doc->main_session);
    doc->link.set_mode(0, 0);
  }
}

void CGISView::OnPointEntered(int32_t kind, double x, double y) {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  map_control& map = doc->map;
  // A point the two-point shift asked for is its own and goes no further.
  if (ortofoto_shift_points* shift = doc->delta_foto;
      shift && (shift->point_counter == 1 || shift->point_counter == 2)) {
    const int32_t c = shift->point_counter;
    shift->points[size_t(c - 1)] = {x, y};
    doc->link.show_message(catalogue("shift_foto_2", "error_edit"), 0);
    if (c == 1) {
      shift->point_counter = 2;
      return;
    }
    const geo_point p1 = shift->points[0], p2 = shift->points[1];
    shift->point_counter = 0;
    // The dialog may go away while it takes the shift: not touched after.
    shift->SetDeltaSliders(static_cast<int32_t>(p2.x - p1.x), static_cast<int32_t>(p2.y - p1.y));
    doc->link.show_message("", 0);
    doc->link.set_mode(0, 0);
    return;
  }
  if (doc->edit_lock_id != 0) {
    if (kind == kRightClick) {
      doc->CancelDrawing();
      if (doc->pending_action == CTolmviewV2Doc::kPendingTrees && doc->outside.merge_piante_groups)
        doc->outside.merge_piante_groups();
      if (doc->pending_action == CTolmviewV2Doc::kPendingGrid) {
        doc->pending_action = 0;
        doc->CancelDrawing();
        doc->link.show_message("", 0);
      }
      if (doc->edit_tools) {
        if (doc->edit_tools->m_bDecomposeAfterCut) doc->DecomposeLayer();
        doc->edit_tools->m_bDecomposeAfterCut = false;
        doc->edit_tools->UpdateSelectionInfo();
      }
      if (doc->outside.enter_editing) doc->outside.enter_editing();
    } else if (kind == kLeftClick) {
      if (doc->pending_action == CTolmviewV2Doc::kPendingTrees) {
        if (doc->outside.add_pianta_at_point) doc->outside.add_pianta_at_point(x, y);
      } else if (doc->pending_action == CTolmviewV2Doc::kPendingGrid) {
        doc->pending_action = 0;
        doc->CancelDrawing();
        doc->link.show_message("", 0);
        doc->plant_grid.origin_x = x;
        doc->plant_grid.origin_y = y;
        point_grid_rotated(doc->plant_grid);
        doc->CancelDrawing();
        if (doc->outside.regular_planting && doc->outside.regular_planting(this) &&
            doc->outside.add_piante_grid)
          doc->outside.add_piante_grid();
        if (doc->outside.enter_editing) doc->outside.enter_editing();
      }
      if (doc->edit_tools && map.mode.mode == kPickOnChosenLayer && map.pick_context)
        doc->edit_tools->UpdateSelectionInfo();
    }
    return;
  }
  if (kind == kRightClick) {
    doc->CancelDrawing();
    map.clear_layers("ll_misura;svc:gis:suolo_da_scomporre");
  } else if (kind == kLeftClick && doc->pending_action == CTolmviewV2Doc::kPendingNumberedPoint) {
    map_layer* points = map.find_layer("puntid");
    if (!points || points->is_selection()) return;
    int32_t top = 0;
    for (points->first(); !points->eof(); points->next())
      top = std::max(top, points->get_long("pid"));
    const int32_t id = points->recordset()->add_point(0, x, y);
    if (id != 0 && points->seek(id)) {
      points->set_long("pid", top + 1);
      points->update_indexes();
    }
    doc->pending_action = 0;
    doc->CancelDrawing();
    doc->link.show_message("", 0);
  }
}

}  // namespace velmo
