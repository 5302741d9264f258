// The main dialog's editing of the plant groups of "piante_lav": dotting
// trees one by one, merging groups, erasing by selection or by a drawn
// polygon, dividing them by the soil polygons, and counting tree crowns on
// the orthophoto inside the selected parcels. A group is one multipoint
// record; groups made here are divided along "suolo_lav".

#include <set>

#include "fieldviewer/app/tvviewer_dlg.h"
#include "mapctl/control_mode.h"
#include "platform/base/numtext.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kDivide = "type=intersection_divide;clear:source";

void no_group_box(ui::Wnd* owner) {
  ui::MessageBox(owner, u"Selezionare almeno un gruppo di piante", u"TolmviewV2 LT",
                 ui::MB_OK | ui::MB_ICONINFORMATION);
}

}  // namespace

std::string counting_extent_text(double x1, double y1, double x2, double y2) {
  // Six digits would move the box by metres at national-grid magnitudes.
  const auto num = [](double v) { return platform::format_double(v, 17); };
  return "ext_x1:" + num(x1) + ";ext_y1:" + num(y2) + ";ext_x2:" + num(x2) + ";ext_y2:" + num(y1) +
         ";pixel_value:1";
}

std::string counting_options_text() {
  static constexpr const char* kParts[] = {
      "type:olicount;", "th_min:0;",    "th_max:80;",          "size_min:3;",         "size_max:8;",
      "ratio_min:0.5;", "ratio_max:1;", "surf_ratio_min:0.4;", "surf_ratio_max:0.8;", "search:4"};
  std::string text;
  for (const char* p : kParts) text += p;
  return text;
}

void CTvViewerDlg::OnPiantePuntinatura() {
  if (refuse_while_busy()) return;
  if (!choose_variety()) return;
  ws_.busy_kind = kBusyPlants;
  if (map_layer* picked = m_map.find_layer("piante_lav_picked")) picked->clear();
  m_PlantPoints.clear();
  m_nInteraction = kInteractPlantDots;
  set_mode(m_map, 1, 1);
  // The prompt belongs to the dotting mode (each dot comes back to it), not
  // to the mode before: set before, it was stacked and came back when the
  // dots ended.
  m_map.show_message("Puntinare le piante", 0);
  m_map.mode.text = m_map.mode_message;
}

void CTvViewerDlg::finish_plant_points() {
  map_layer* plants = m_map.find_layer("piante_lav");
  map_layer* picked = m_map.find_layer("piante_lav_picked");
  if (plants && picked && !m_PlantPoints.empty()) {
    // A dotted point deleted meanwhile leaves no slot.
    vertex_list group;
    std::set<int32_t> listed;
    for (const int32_t id : m_PlantPoints) {
      listed.insert(id);
      if (!plants->seek(id)) continue;
      const geometry_value* g = plants->current_geometry();
      if (const auto* p = std::get_if<geo_point>(g)) group.points.push_back(*p);
      else if (const auto* v = std::get_if<vertex_list>(g); v && !v->points.empty())
        group.points.push_back(v->points.front());
    }
    plants->remove_ids(0, &listed);
    if (!group.points.empty()) {
      recordset& rs = *plants->recordset();
      const int32_t id = rs.add_geometry(group, 0);
      if (id && plants->seek(id)) {
        plants->set_long("COD_VARIETA", m_nCodVarieta);
        plants->update_indexes();
        // The new group is what the soil divides, so it gets its parcel.
        picked->pick_set()->clear();
        picked->pick_set()->add(id);
      }
    }
  }
  m_map.spatial_operation("piante_lav_picked", "suolo_lav", kDivide);
  m_PlantPoints.clear();
  m_nInteraction = kInteractNone;
  ws_.busy_kind = kBusyIdle;
}

void CTvViewerDlg::delete_picked_plants() {
  map_layer* plants = m_map.find_layer("piante_lav");
  map_layer* picked = m_map.find_layer("piante_lav_picked");
  if (!plants || !picked) return;
  choose_layer("piante_lav_picked");
  const std::set<int32_t> ids = picked->pick_set()->ids();
  plants->remove_ids(0, &ids);
  m_map.clear_layers("piante_lav_picked");
  m_map.repaint_now();
}

void CTvViewerDlg::OnPianteCancella() {
  map_layer* picked = m_map.find_layer("piante_lav_picked");
  if (!picked || picked->count() == 0) {
    no_group_box(this);
    return;
  }
  delete_picked_plants();
}

void CTvViewerDlg::OnPianteCancellaPoligono() {
  if (refuse_while_busy()) return;
  map_layer* eraser = m_map.find_layer("cancella_piante");
  if (!eraser) return;
  ws_.busy_kind = kBusyPlantErase;
  m_map.show_message("Tracciare il poligono che cancella", 0);
  eraser->clear();
  choose_layer("cancella_piante");
  m_nInteraction = kInteractPlantErase;
  set_mode(m_map, 7, 0);
}

void CTvViewerDlg::erase_plants() {
  m_map.show_message("", 0);
  m_map.spatial_operation("piante_lav", "cancella_piante", "type:interior;keep_internal=false");
  if (map_layer* eraser = m_map.find_layer("cancella_piante")) eraser->clear();
  m_map.repaint_now();
  ws_.busy_kind = kBusyIdle;
  m_nInteraction = kInteractNone;
}

void CTvViewerDlg::OnPianteDaOrtofoto() {
  map_layer* parcels = m_map.find_layer("part_lav_picked");
  if (!parcels || parcels->count() == 0) {
    ui::MessageBox(this, u"Selezionare almeno una particella", u"TolmviewV2 LT",
                   ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  m_map.get_position("context:part_lav_picked;margin:-5;pos:top-left", x1, y1);
  m_map.get_position("context:part_lav_picked;margin:+5;pos:bottom-right", x2, y2);
  const std::string extent_text = counting_extent_text(x1, y1, x2, y2);
  map_layer* trees = m_map.add_layer("ll_tmp_p", geometry_kind::point);
  m_map.create_raster("segm");
  m_map.raster_pixel_values("segm", "0ortofoto", extent_text);
  m_map.polygonize_raster("segm", "ll_tmp_p", counting_options_text());
  m_map.remove_raster("segm");
  m_map.spatial_operation("ll_tmp_p", "part_lav_picked", "type:interior");
  map_layer* plants = m_map.find_layer("piante_lav");
  map_layer* picked = m_map.find_layer("piante_lav_picked");
  if (trees && plants && picked && trees->count() > 0) {
    vertex_list group;
    for (trees->first(); !trees->eof(); trees->next())
      if (const auto* p = std::get_if<geo_point>(trees->current_geometry()))
        group.points.push_back(*p);
    const int32_t id = plants->recordset()->add_geometry(group, 0);
    if (id) {
      picked->clear();
      picked->pick_set()->add(id);
    }
  }
  m_map.remove_layer("ll_tmp_p");
  m_map.repaint_now();
}

void CTvViewerDlg::OnPianteUnisci() {
  map_layer* plants = m_map.find_layer("piante_lav");
  map_layer* picked = m_map.find_layer("piante_lav_picked");
  if (!plants || !picked || picked->count() < 2) {
    no_group_box(this);
    return;
  }
  if (refuse_while_busy()) return;
  ws_.busy_kind = kBusyPlants;
  m_PlantPoints.clear();
  std::vector<geo_point> points;
  for (picked->first(); !picked->eof(); picked->next())
    if (const auto* g = std::get_if<vertex_list>(picked->current_geometry()))
      points.insert(points.end(), g->points.begin(), g->points.end());
  recordset& rs = *plants->recordset();
  for (const geo_point& p : points) {
    const int32_t id = rs.add_point(0, p.x, p.y);
    if (id) m_PlantPoints.push_back(id);
  }
  delete_picked_plants();
  m_nInteraction = kInteractPlantDots;
  finish_plant_points();
}

void CTvViewerDlg::OnPianteDividi() {
  map_layer* picked = m_map.find_layer("piante_lav_picked");
  if (!picked || picked->count() == 0) {
    no_group_box(this);
    return;
  }
  m_map.spatial_operation("piante_lav_picked", "suolo_lav", kDivide);
  m_map.repaint_now();
}

void CTvViewerDlg::OnPianteImpianto() {
  tell(u"Genera impianto regolare: funzione non disponibile in questa versione");
}

}  // namespace velmo
