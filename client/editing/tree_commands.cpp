#include "client/editing/tree_commands.h"

#include <cmath>
#include <vector>

#include "client/editing/edit_message.h"
#include "client/editing/soil_import.h"
#include "client/editing/soil_layer_names.h"
#include "client/tolmview_doc.h"
#include "mapctl/control_mode.h"
#include "mapctl/map_control.h"
#include "platform/base/numtext.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

using soil_layer_names::kParcelsPicked;
using soil_layer_names::kPlants;
using soil_layer_names::kPlantsPicked;
constexpr std::string_view kOrtho = "0ortofoto";
constexpr std::string_view kRaster = "segm";
constexpr std::string_view kFound = "ll_tmp_p";
constexpr std::string_view kPlantCodes = "tolmcods_piante";
constexpr std::string_view kFootprint = "oliare_risultato";
constexpr std::string_view kDeleteArea = "cancella_piante";
constexpr int32_t kPointMode = 1;
constexpr int32_t kPolygonMode = 7;

void tell(ui::Wnd* owner, std::string_view key, std::u16string_view text) {
  ShowEditMessage(owner, key, text, "lbl_piante", u"Piante");
}

bool plants_loaded(CTolmviewV2Doc& doc) {
  return doc.CheckLayerLoaded(entity_number_of(doc, doc.plant_entity));
}

// The footprint library's parameters of a variety.
struct footprint_parameters {
  double raggio_int = 10, trascura_buco = 100, sup_isolata = 100, analisi_vicinanza = 20;
};

footprint_parameters parameters_of(map_control& map, const std::string& variety) {
  footprint_parameters p;
  map_layer* codes = map.find_layer(kPlantCodes);
  if (!codes || variety.empty() || !codes->seek_key(variety)) return p;
  p.raggio_int = codes->get_double("raggio_int");
  p.trascura_buco = codes->get_double("trascura_buco");
  p.sup_isolata = codes->get_double("sup_isolata");
  p.analisi_vicinanza = codes->get_double("analisi_vicinanza");
  return p;
}

}  // namespace

std::string pixel_copy_text(double x1, double y1, double x2, double y2) {
  using platform::format_double;
  return "ext_x1:" + format_double(x1) + ";ext_y1:" + format_double(y1) +
         ";ext_x2:" + format_double(x2) + ";ext_y2:" + format_double(y2) + ";pixel_value:1";
}

int64_t search_window_cells(double x1, double y1, double x2, double y2) {
  auto side = [](double a, double b) {
    const double written = std::abs(platform::parse_double(platform::format_double(b)) -
                                    platform::parse_double(platform::format_double(a)));
    return std::ceil(std::ceil(written));
  };
  const double cells = side(x1, x2) * side(y1, y2);
  return cells >= 9e18 ? INT64_MAX : int64_t(cells);
}

void RicavaPianteDaOrtofoto(CTolmviewV2Doc& doc, ui::Wnd* owner) {
  if (!plants_loaded(doc)) return;
  map_control& map = doc.map;
  map_layer* parcels = map.find_layer(kParcelsPicked);
  if (!parcels || parcels->count() == 0) {
    tell(owner, "seleziona_particella", u"Selezionare almeno una particella");
    return;
  }
  double xa = 0, ya = 0, xb = 0, yb = 0;
  map.get_position("context:tolmpart_picked;margin:-5;pos:top-left", xa, ya);
  map.get_position("context:tolmpart_picked;margin:+5;pos:bottom-right", xb, yb);
  if (search_window_cells(xa, yb, xb, ya) > kMaxSearchCells) {
    tell(owner, "area_piante_estesa",
         u"Le particelle selezionate coprono un'area troppo estesa per la ricerca delle piante");
    return;
  }
  map.remove_layer(kFound);
  map.add_layer(kFound, geometry_kind::point);
  map.create_raster(kRaster);
  map.raster_pixel_values(kRaster, kOrtho, pixel_copy_text(xa, yb, xb, ya));
  map.polygonize_raster(kRaster, kFound, kTreeCounting);
  map.remove_raster(kRaster);
  map.spatial_operation(kFound, kParcelsPicked, "type:interior");

  map_layer* found = map.find_layer(kFound);
  map_layer* plants = map.find_layer(kPlants);
  if (found && found->count() > 0 && plants && plants->recordset()) {
    vertex_list group;
    group.points.reserve(size_t(found->count()));
    for (found->first(); !found->eof(); found->next())
      if (const geometry_value* g = found->current_geometry())
        if (const geo_point* p = std::get_if<geo_point>(g)) group.points.push_back(*p);
    const int32_t id = plants->recordset()->insert_geometry(0, std::move(group));
    if (map_layer* picked = map.find_layer(kPlantsPicked); id != 0 && picked) {
      picked->clear();
      if (picked->pick_set()) picked->pick_set()->add(id);
      picked->notify();
    }
  }
  map.remove_layer(kFound);
  map.invalidate();
}

void DrawPuntinaturaPiante(CTolmviewV2Doc& doc) {
  if (!plants_loaded(doc)) return;
  doc.NotifyViews(kPlants);
  doc.pending_action = CTolmviewV2Doc::kPendingTrees;
  doc.link.set_mode(kPointMode, 1);
  if (map_layer* picked = doc.map.find_layer(kPlantsPicked)) picked->clear();
  if (auto* window = dynamic_cast<ui::Wnd*>(doc.edit_tools.get())) window->ShowWindow(false);
}

void SuoloDaPiante(CTolmviewV2Doc& doc, ui::Wnd* owner,
                   std::function<void()> update_selection_info) {
  map_control& map = doc.map;
  map_layer* picked = map.find_layer(kPlantsPicked);
  if (!picked || picked->count() != 1) {
    tell(owner, "seleziona_solo_pianta", u"Selezionare uno e un solo gruppo di piante");
    return;
  }
  if (!doc.oli_get_ntt_ingombro || !doc.oli_free_mem_ntt) {
    tell(owner, "no_libreria_oliare",
         u"La libreria delle impronte degli oliveti non \u00E8 disponibile");
    return;
  }
  picked->first();
  const footprint_parameters p = parameters_of(map, picked->get_text("cod_varieta"));
  std::vector<ntt_point> points;
  if (const geometry_value* g = picked->current_geometry()) {
    if (const vertex_list* v = std::get_if<vertex_list>(g))
      for (const geo_point& t : v->points) points.push_back({t.x, t.y});
    else if (const geo_point* t = std::get_if<geo_point>(g)) points.push_back({t->x, t->y});
  }
  const oli_trees trees{int32_t(points.size()), points.data()};
  double radius = 10;
  ntt_geometry* result = nullptr;
  int32_t isolated = 0;
  double area = 0;
  doc.oli_get_ntt_ingombro(nullptr, &radius, p.raggio_int, p.trascura_buco, p.sup_isolata,
                           p.analisi_vicinanza, &trees, 0, &result, &isolated, &area, 5.0, 9999999);
  if (!result) return;
  map.add_layer(kFootprint, geometry_kind::polygon);
  if (map_layer* footprint = map.find_layer(kFootprint))
    footprint->recordset()->add_ntt_geometry(*result);
  soil_import(doc, owner, std::move(update_selection_info)).ImportIntoSuolo(kFootprint, false, 0);
  map.remove_layer(kFootprint);
  doc.oli_free_mem_ntt(result);
  map.clear_layers(kPlantsPicked);
}

void DeletePianteInPolygon(CTolmviewV2Doc& doc) {
  doc.map.select_layer(kDeleteArea);
  if (doc.link.mode() != kPolygonMode) doc.link.set_mode(kPolygonMode, doc.link.mode());
}

}  // namespace velmo
