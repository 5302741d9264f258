#include "fieldviewer/sheet/sheet_files.h"

#include <string>

#include "core/files.h"
#include "core/hashes.h"
#include "core/lock_file.h"
#include "core/text_utils.h"
#include "core/work_folder_lock.h"
#include "mapctl/map_control.h"
#include "mapctl/table_ops.h"
#include "platform/base/fs.h"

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

// "" for a file that is not there.
std::string file_digest(const std::string& path) {
  std::string bytes;
  if (path.empty() || !platform::read_file(path, bytes)) return "";
  return md5_hex(bytes) + ":" + std::to_string(bytes.size());
}

void load(sheet_workspace& ws, std::string_view layer, sheet_slot slot) {
  const std::string& path = ws.layer_files[size_t(slot)];
  const bool loaded = ws.map->load_layer_file(layer, path, "");
  ws.file_digests[size_t(slot)] = file_digest(path);
  // A file there that did not load is damaged; one that is not there
  // simply has no records yet.
  if (!loaded && !path.empty() && file_exists(path)) ws.damaged_slots.insert(slot);
  else ws.damaged_slots.erase(slot);
}

struct saved_layer {
  std::string_view layer;
  sheet_slot slot;
};

// In the order they are written.
constexpr saved_layer kSavedLayers[] = {
    {"tuttounar", kSlotTolmunar},      {"tv2_scatti", kSlotScatti},
    {"tuttosuolo", kSlotTolmsuolo},    {"tuttopiante", kSlotTolmpiante},
    {"lavorazioni", kSlotLavorazioni}, {"condiz", kSlotCondiz},
    {"gps_refpoint", kSlotGpsPunti},   {"gps_poly", kSlotGpsPoligoni}};

// The sheet layers, emptied when a sheet is refused.
constexpr std::string_view kSheetLayers =
    "tuttosuolo;tuttopart;tuttopiante;dich_part;tv2_scatti;tuttounar;dich_colt;condiz;gps_"
    "refpoint;gps_poly";

bool is_empty(const map_control& map, std::string_view layer) {
  const map_layer* l = map.find_layer(layer);
  return !l || l->count() == 0;
}

}  // namespace

void find_sheet_files(sheet_workspace& ws, std::string_view code) {
  ws.listed_files.clear();
  for (std::string& s : ws.layer_files) s.clear();
  ws.damaged_slots.clear();
  for (std::string& d : ws.file_digests) d.clear();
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
  } else {
    ws.file_digests[kSlotCondiz].clear();
    ws.damaged_slots.erase(kSlotCondiz);
    if (map_layer* condiz = ws.map->find_layer("condiz")) {
      condiz->recordset()->clear();
      condiz->recordset()->notify();
    }
  }
  load(ws, "gps_refpoint", kSlotGpsPunti);
  load(ws, "gps_poly", kSlotGpsPoligoni);
}

sheet_save_result save_sheet_layers(sheet_workspace& ws) {
  sheet_save_result r;
  if (!ws.map) return r;
  if (is_empty(*ws.map, "tuttosuolo") && is_empty(*ws.map, "tuttopart")) return r;
  if (!hold_work_folder(ws)) {
    r.written = false;
    r.folder_busy = true;
    return r;
  }
  // Files another program rewrote since they were read (the upload marks
  // parcels "L" and empties the GPS files): writing the old state back would
  // send the same work again. All or nothing, so the files stay consistent.
  for (const saved_layer& s : kSavedLayers) {
    const std::string& path = ws.layer_files[size_t(s.slot)];
    if (path.empty() || ws.damaged_slots.count(s.slot)) continue;
    if (file_digest(path) != ws.file_digests[size_t(s.slot)])
      r.changed.push_back(file_name_of(path));
  }
  if (!r.changed.empty()) {
    r.written = false;
    return r;
  }
  merge_work_layer(ws, "tuttosuolo", "suolo_lav");
  merge_work_layer(ws, "tuttopiante", "piante_lav");
  for (const saved_layer& s : kSavedLayers) {
    const std::string& path = ws.layer_files[size_t(s.slot)];
    if (path.empty()) continue;
    if (ws.damaged_slots.count(s.slot)) {
      r.damaged.push_back(file_name_of(path));
      continue;
    }
    if (!ws.map->save_layer_file(s.layer, path, "")) r.written = false;
    ws.file_digests[size_t(s.slot)] = file_digest(path);
  }
  return r;
}

std::string save_refusal_text(const sheet_save_result& r) {
  if (r.folder_busy) return std::string(kFolderBusyText);
  std::string text;
  for (const std::string& name : r.changed)
    text += "file modificato da un altro programma: " + name + "\n";
  if (!r.changed.empty()) text += "Nessun file salvato: riaprire il foglio";
  for (const std::string& name : r.damaged) text += "file danneggiato, non salvato: " + name + "\n";
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool hold_work_folder(sheet_workspace& ws) {
  if (ws.local_db_folder.empty()) return true;
  const std::string path = work_folder_lock_path(ws.local_db_folder);
  if (ws.folder_lock && ws.folder_lock->locked() && ws.folder_lock->path() == path) return true;
  ws.folder_lock.reset();
  auto lock = std::make_shared<lock_file>(path);
  if (!lock->locked()) return false;
  ws.folder_lock = std::move(lock);
  return true;
}

std::vector<std::string> damaged_file_names(const sheet_workspace& ws) {
  std::vector<std::string> names;
  for (int32_t slot : ws.damaged_slots) names.push_back(file_name_of(ws.layer_files[size_t(slot)]));
  return names;
}

std::string damaged_files_text(const sheet_workspace& ws) {
  std::string text;
  for (const std::string& name : damaged_file_names(ws))
    text += (text.empty() ? "" : "\n") + std::string("file danneggiato: ") + name;
  return text;
}

void clear_sheet_layers(sheet_workspace& ws) {
  if (ws.map) ws.map->clear_layers(kSheetLayers);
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
