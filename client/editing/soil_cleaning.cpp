#include "client/editing/soil_cleaning.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "client/editing/soil_layer_names.h"
#include "client/tolmview_doc.h"
#include "core/settings_store.h"
#include "mapctl/map_control.h"
#include "mapctl/table_ops.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

using namespace soil_layer_names;
constexpr std::string_view kGapLayer = "ll_tmp";
constexpr std::string_view kGapSchema = "rs_tmp";
constexpr std::string_view kPartLayer = "tolmsuolo_part";
constexpr std::string_view kNullFilter = "flt_null_part";
constexpr std::string_view kNotHoleFilter = "flt_canc_not_hole";

// "ll_tmp" afresh over "rs_tmp", whose one text column leaves the records
// copied from it into the soil without values.
map_layer* make_gap_layer(map_control& map) {
  map.remove_layer(kGapLayer);
  map.add_layer(kGapLayer, geometry_kind::polygon);
  map.create_recordset(kGapSchema, "fool string");
  map.bind_layer_recordset(kGapSchema, kGapLayer);
  return map.find_layer(kGapLayer);
}

void drop_gap_layer(map_control& map) {
  map.remove_layer(kGapLayer);
  map.remove_recordset(kGapSchema);
}

void copy_all(map_control& map, std::string_view from, std::string_view to) {
  map_layer* source = map.find_layer(from);
  map_layer* target = map.find_layer(to);
  if (source && target) layer_copy_records(*source, *target);
}

// The pieces without variety code merged into a neighbour, the rest deleted.
void merge_null_pieces(map_control& map, std::string_view layer) {
  map.define_filter(kNullFilter, "cod_varieta is null");
  map.polygon_command(layer, "filter_compose:" + std::string(kNullFilter));
  map.polygon_command(layer, "filter_delete:" + std::string(kNullFilter));
}

void show_inactive(ui::Wnd* owner, const settings_store& catalogue) {
  ui::MessageBox(owner,
                 catalogue.get_wstring(
                     "non_attiva", u"Questa funzione di editing non \u00E8 attiva", "error_edit"),
                 catalogue.get_wstring("lbl_info", u"Informazione", "GLOBAL"),
                 ui::MB_ICONINFORMATION | ui::MB_OK);
}

}  // namespace

int32_t CleanAreaLimit(double parcel_area) {
  const double scaled = std::trunc(parcel_area * 0.05);
  const int32_t threshold = int32_t(std::clamp(scaled, 25.0, 100.0));
  return threshold + 1;
}

void CleanGaps(map_control& map, std::string_view mode, std::string_view layer) {
  make_gap_layer(map);
  const std::string_view parameters = mode == "gaps" ? "par1=0.4;par2=1;par3=2" : "par1=0.4;par2=1";
  map.table_operation(layer, "", kGapLayer, mode, parameters);
  map.spatial_operation(layer, kGapLayer, "type:difference");
  map.polygon_command(kGapLayer, "decompose");
  map.polygon_command(kGapLayer, "resolve_intersections");
  copy_all(map, kGapLayer, layer);
  merge_null_pieces(map, layer);
  drop_gap_layer(map);
}

void FillHoles(map_control& map, std::string_view layer) {
  make_gap_layer(map);
  copy_all(map, kParcels, kGapLayer);
  map.spatial_operation(kGapLayer, layer, "type:difference");
  map.polygon_command(kGapLayer, "decompose");
  map.define_filter(kNotHoleFilter, "geometry:area > 50");
  map.polygon_command(kGapLayer, "filter_delete:" + std::string(kNotHoleFilter));
  copy_all(map, kGapLayer, layer);
  merge_null_pieces(map, layer);
  drop_gap_layer(map);
}

void OnCleanSuolo(CTolmviewV2Doc& doc) {
  map_control& map = doc.map;
  map.polygon_command(kSoil, "rectify_tol:0.0001");
  map.polygon_command(kSoil, "resolve_intersections");
  CleanGaps(map, "gaps", kSoil);
  map.polygon_command(kSoil, "resolve_intersections");
  CleanGaps(map, "polygon_gaps", kSoil);
  FillHoles(map, kSoil);
  doc.DivideSuoloPiante();
  map.polygon_command(kSoil, "decompose");
  ComposeSuoloByParticella(map);
}

void ComposeSuoloByParticella(map_control& map) {
  map.add_layer(kPartLayer, geometry_kind::polygon, kSoil);

  map_layer* soil = map.find_layer(kSoil);
  map_layer* picked = map.find_layer(kSoilPicked);
  map_layer* part = map.find_layer(kPartLayer);
  map_layer* parcels = map.find_layer(kParcels);
  if (soil && picked && picked->is_selection() && part && parcels) {
    // The parcels' keys and areas first: the pass changes current records.
    std::vector<std::pair<std::string, double>> todo;
    std::vector<int32_t> ids;
    parcels->all_ids(ids);
    for (int32_t id : ids) {
      if (!parcels->seek(id)) continue;
      std::string key = parcels->get_text("id_particella");
      todo.emplace_back(std::move(key), parcels->area(id));
    }
    for (const auto& [key, area] : todo) {
      picked->clear();
      layer_index_find(key, *soil, 1, false, picked->pick_set());
      if (picked->count() == 0) continue;
      part->clear();
      layer_copy_records(*picked, *part);
      const int32_t before = part->count();
      map.polygon_command(kPartLayer, "sup_compose:" + std::to_string(CleanAreaLimit(area)));
      if (part->count() != before) {
        soil->delete_picked(*picked->pick_set());
        layer_copy_records(*part, *soil);
      }
      picked->clear();
    }
  }
  map.repaint_now();
  map.remove_layer(kPartLayer);
}

void OnVertexEdit(ui::Wnd* owner, const settings_store& catalogue) {
  show_inactive(owner, catalogue);
}

void OnVertexSnap(ui::Wnd* owner, const settings_store& catalogue) {
  show_inactive(owner, catalogue);
}

void OnCleanParticelle(ui::Wnd* owner, const settings_store& catalogue) {
  show_inactive(owner, catalogue);
}

}  // namespace velmo
