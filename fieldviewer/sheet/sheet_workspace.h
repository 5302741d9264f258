// sheet_workspace: the field viewer's one object for the open sheet. It
// holds the map control every local layer lives in (local_layers.h), the
// work-file slots of the municipality last chosen and the listing they came
// from (sheet_files.h), the parcels being worked, the technician's code,
// the orthophoto year settings and the busy kind of the main dialog's
// map interactions.
//
// The program keeps one for its whole run; the map control is borrowed
// (the main dialog's) and must outlive it. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmo {

class map_control;
class lock_file;

// The layer-file slots, one per kind of work file (sheet_files.h).
enum sheet_slot : int32_t {
  kSlotTolmpart = 0,
  kSlotTolmsuolo = 1,
  kSlotLavorazioni = 2,
  kSlotFogli = 3,
  kSlotDichPart = 4,
  kSlotTolmpiante = 5,
  kSlotScatti = 6,
  kSlotTolmunar = 7,
  kSlotCondiz = 8,
  kSlotGpsPunti = 9,
  kSlotGpsPoligoni = 10,
  kSlotDichColt = 11,
  kSlotCount = 12,
};

struct sheet_workspace {
  // The local database folder: the sheets' work files, the decode tables
  // and the photo folder ("" when unset).
  std::string local_db_folder;
  // Full paths of the work files found by the last listing.
  std::vector<std::string> listed_files;
  // One path a slot; "" when the municipality has no such file.
  std::array<std::string, kSlotCount> layer_files;
  // The four orthophoto years (settings BACKGROUND orto_cov_N, orto_ecw_N,
  // orto_des_N): folder, "set" flag and description.
  std::array<std::string, 4> orto_cov, orto_ecw, orto_des;
  // The map interaction in progress, 0 when idle (the main dialog's).
  int32_t busy_kind = 0;
  map_control* map = nullptr;
  // id_particella of the parcels worked in the open sheet.
  std::set<int32_t> work_parcels;
  // The technician who opened the sheet, upper case.
  std::string cod_tecnico;
  // Slots whose file is there but did not load whole: never written over.
  std::set<int32_t> damaged_slots;
  // Per slot, the digest of the file as last loaded or written ("" when
  // there was none): a save that finds another one writes nothing.
  std::array<std::string, kSlotCount> file_digests;
  // The local database folder's lock while the viewer works there
  // (core/work_folder_lock.h); null when not held.
  std::shared_ptr<lock_file> folder_lock;
};

}  // namespace velmo
