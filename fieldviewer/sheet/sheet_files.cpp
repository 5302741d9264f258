#include "fieldviewer/sheet/sheet_files.h"

#include <string>

#include "core/files.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/table_ops.h"

namespace velmo {

namespace {

struct slot_word {
  std::string_view word;
  sheet_slot slot;
};

// In the order they are tested: the last one found wins.
constexpr slot_word kSlotWords[] = {
    {"tolmsuolo", kSlotTolmsuolo},   {"tolmpart", kSlotTolmpart},
    {"fogli", kSlotFogli},           {"dich_part", kSlotDichPart},
    {"dich_colt", kSlotDichColt},    {"lavorazioni", kSlotLavorazioni},
    {"tolmpiante", kSlotTolmpiante}, {"tv2_scatti", kSlotScatti},
    {"tolmunar", kSlotTolmunar},     {"condiz", kSlotCondiz},
    {"gps_punti", kSlotGpsPunti},    {"gps_poligoni", kSlotGpsPoligoni},
};

constexpr std::string_view kSoilWord = "tolmsuolo";

// Named beside the soil file when the municipality has none.
constexpr slot_word kDerivedSlots[] = {
    {"condiz", kSlotCondiz}, {"gps_punti", kSlotGpsPunti}, {"gps_poligoni", kSlotGpsPoligoni}};

void load(sheet_workspace& ws, std::string_view layer, sheet_slot slot) {
  ws.map->load_layer_file(layer, ws.layer_files[size_t(slot)], "");
}

void save(sheet_workspace& ws, std::string_view layer, sheet_slot slot) {
  const std::string& path = ws.layer_files[size_t(slot)];
  if (!path.empty()) ws.map->save_layer_file(layer, path, "");
}

bool is_empty(const map_control& map, std::string_view layer) {
  const map_layer* l = map.find_layer(layer);
  return !l || l->count() == 0;
}

}  // namespace

void find_sheet_files(sheet_workspace& ws, std::string_view code) {
  ws.listed_files.clear();
  for (std::string& s : ws.layer_files) s.clear();
  if (!ws.local_db_folder.empty())
    find_files(nullptr, ws.listed_files, add_trailing_backslash(ws.local_db_folder),
               "*" + std::string(code) + "*", false);
  for (const std::string& path : ws.listed_files) {
    const std::string name = file_name_of(path);
    if (to_upper(name).find(code) == std::string::npos) continue;
    int32_t slot = -1;
    for (const slot_word& w : kSlotWords)
      if (name.find(w.word) != std::string::npos) slot = w.slot;
    if (slot >= 0) ws.layer_files[size_t(slot)] = path;
  }
  const std::string& soil = ws.layer_files[kSlotTolmsuolo];
  if (soil.empty()) return;
  for (const slot_word& w : kDerivedSlots)
    if (ws.layer_files[size_t(w.slot)].empty())
      ws.layer_files[size_t(w.slot)] =
          folder_of(soil) + replace_all(file_name_of(soil), kSoilWord, w.word);
}

void load_work_list(sheet_workspace& ws) { load(ws, "lavorazioni", kSlotLavorazioni); }

void load_sheet_outlines(sheet_workspace& ws) { load(ws, "fogli", kSlotFogli); }

void load_sheet_layers(sheet_workspace& ws) {
  load(ws, "tuttosuolo", kSlotTolmsuolo);
  load(ws, "tuttopart", kSlotTolmpart);
  load(ws, "tuttopiante", kSlotTolmpiante);
  load(ws, "dich_part", kSlotDichPart);
  load(ws, "tv2_scatti", kSlotScatti);
  load(ws, "tuttounar", kSlotTolmunar);
  load(ws, "dich_colt", kSlotDichColt);
  const std::string& conditions = ws.layer_files[kSlotCondiz];
  if (!conditions.empty() && file_exists(conditions)) {
    load(ws, "condiz", kSlotCondiz);
  } else if (map_layer* condiz = ws.map->find_layer("condiz")) {
    condiz->recordset()->clear();
    condiz->recordset()->notify();
  }
  load(ws, "gps_refpoint", kSlotGpsPunti);
  load(ws, "gps_poly", kSlotGpsPoligoni);
}

void save_sheet_layers(sheet_workspace& ws) {
  if (!ws.map) return;
  if (is_empty(*ws.map, "tuttosuolo") && is_empty(*ws.map, "tuttopart")) return;
  merge_work_layer(ws, "tuttosuolo", "suolo_lav");
  merge_work_layer(ws, "tuttopiante", "piante_lav");
  save(ws, "tuttounar", kSlotTolmunar);
  save(ws, "tv2_scatti", kSlotScatti);
  save(ws, "tuttosuolo", kSlotTolmsuolo);
  save(ws, "tuttopiante", kSlotTolmpiante);
  save(ws, "lavorazioni", kSlotLavorazioni);
  save(ws, "condiz", kSlotCondiz);
  save(ws, "gps_refpoint", kSlotGpsPunti);
  save(ws, "gps_poly", kSlotGpsPoligoni);
}

void merge_work_layer(sheet_workspace& ws, std::string_view full, std::string_view work) {
  map_control& map = *ws.map;
  map_layer* f = map.find_layer(full);
  map_layer* w = map.find_layer(work);
  map_layer* f_picked = map.find_layer(std::string(full) + "_picked");
  map_layer* w_picked = map.find_layer(std::string(work) + "_picked");
  if (!f || !w || !f_picked || !w_picked) return;
  w_picked->clear();
  f_picked->clear();
  for (int32_t id : ws.work_parcels) {
    const std::string key = int_to_string(id);
    layer_index_find(key, *f, 1, false, f_picked->pick_set());
    layer_index_find(key, *w, 1, false, w_picked->pick_set());
  }
  f->recordset()->remove_picked(*f_picked->pick_set());
  layer_copy_records(*w_picked, *f);
  w_picked->clear();
  f_picked->clear();
}

}  // namespace velmo
