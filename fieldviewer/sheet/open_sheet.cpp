#include "fieldviewer/sheet/open_sheet.h"

#include <string>
#include <vector>

#include "core/record_filter.h"
#include "core/text_utils.h"
#include "fieldviewer/sheet/sheet_files.h"
#include "mapctl/map_control.h"
#include "mapctl/polygon_compose.h"
#include "mapctl/polygon_repair.h"
#include "mapctl/table_ops.h"

namespace velmo {

namespace {

constexpr std::string_view kWorkLayers =
    "suolo_lav;suolo_ext;part_ext;part_lav;piante_ext;piante_lav";

map_layer* picked_of(map_control& map, std::string_view layer) {
  return map.find_layer(std::string(layer) + "_picked");
}

// The work set and the other set of the sheet's parcels.
void split_parcels(map_control& map, int32_t sheet, bool only_to_do, std::set<int32_t>& work,
                   std::set<int32_t>& other) {
  map_layer* parcels = map.find_layer("tuttopart");
  map_layer* declared = map.find_layer("dich_part");
  map_layer* to_do = map.find_layer("lavorazioni_picked");
  if (!parcels) return;
  std::vector<int32_t> sheet_parcels;
  for (parcels->first(); !parcels->eof(); parcels->next())
    if (parcels->get_long("foglio") == sheet)
      sheet_parcels.push_back(parcels->get_long("id_particella"));
  if (!only_to_do) {
    for (int32_t id : sheet_parcels) {
      const bool has_declaration =
          declared && layer_index_find(int_to_string(id), *declared, 1, false, nullptr) > 0;
      (has_declaration ? work : other).insert(id);
    }
    return;
  }
  if (to_do)
    for (to_do->first(); !to_do->eof(); to_do->next())
      if (to_do->get_long("foglio") == sheet) work.insert(to_do->get_long("id_particella"));
  for (int32_t id : sheet_parcels)
    if (!work.count(id)) other.insert(id);
}

// Islands: the worked parcels united by farm, one record a separate part.
void build_islands(sheet_workspace& ws) {
  map_control& map = *ws.map;
  map_layer* islands = map.find_layer("isole");
  map_layer* picked = picked_of(map, "isole");
  map_layer* worked = map.find_layer("part_lav");
  if (!islands || !picked || !worked) return;
  islands->clear();
  layer_copy_records(*worked, *islands);
  ws.work_parcels.clear();
  worked->collect_long_values("id_particella", nullptr, ws.work_parcels);
  picked->clear();
  for (islands->first(); !islands->eof(); islands->next())
    if (islands->is_null("cuaa")) picked->pick_set()->add(islands->current_id());
  islands->recordset()->remove_picked(*picked->pick_set());
  layer_union_same_value(*islands, "cuaa");
  const std::vector<pick_set*> views = map.pick_sets_over(*islands->recordset());
  layer_decompose(*islands, 0.0, views);
}

}  // namespace

void copy_parcel_records(map_control& map, std::string_view full, std::string_view work,
                         std::string_view other, const std::set<int32_t>& work_set,
                         const std::set<int32_t>& other_set) {
  map_layer* f = map.find_layer(full);
  map_layer* w = map.find_layer(work);
  map_layer* x = map.find_layer(other);
  map_layer* f_picked = picked_of(map, full);
  if (!f || !w || !x || !f_picked) return;
  recordset& source = *f->recordset();
  std::vector<int32_t> chosen;
  for (f->first(); !f->eof(); f->next())
    if (work_set.count(f->get_long("id_particella"))) chosen.push_back(f->current_id());
  for (int32_t id : chosen) w->recordset()->copy_record(source, id, 0);
  for (int32_t id : other_set) {
    f_picked->clear();
    layer_index_find(int_to_string(id), *f, 1, false, f_picked->pick_set());
    layer_copy_records(*f_picked, *x);
    x->notify();
  }
  f_picked->clear();
}

std::unique_ptr<record_filter> make_unprocessed_filter() {
  return record_filter::compile("COD_LAVORAZIONE = 'N'");
}

bool open_sheet(sheet_workspace& ws, int32_t sheet, bool only_to_do) {
  if (!ws.map) return false;
  map_control& map = *ws.map;
  map.clear_layers(kWorkLayers);
  ws.work_parcels.clear();
  load_sheet_layers(ws);
  // A damaged file would open as an empty layer, and the next save would
  // write that emptiness over the municipality's data.
  if (!ws.damaged_slots.empty()) {
    clear_sheet_layers(ws);
    return false;
  }
  if (map_layer* declared = picked_of(map, "dich_part")) declared->clear();
  if (map_layer* to_do = picked_of(map, "lavorazioni")) {
    to_do->clear();
    const std::unique_ptr<record_filter> filter = make_unprocessed_filter();
    to_do->pick_matching(filter.get(), false);
  }
  std::set<int32_t> work, other;
  split_parcels(map, sheet, only_to_do, work, other);
  if (work.empty()) return false;
  copy_parcel_records(map, "tuttopart", "part_lav", "part_ext", work, other);
  copy_parcel_records(map, "tuttosuolo", "suolo_lav", "suolo_ext", work, other);
  copy_parcel_records(map, "tuttopiante", "piante_lav", "piante_ext", work, other);
  build_islands(ws);
  map.zoom_to_layer("all");
  return true;
}

}  // namespace velmo
