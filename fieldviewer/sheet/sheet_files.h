// The sheet work files: a municipality's ".slt" files in the local
// database folder, one a kind of data, each a binary layer file
// (core/layer_file.h). find_sheet_files lists them into the workspace's
// slots; the loads fill the sheet layers of the local catalogue from the
// slots; the save merges the work layers back into the full layers and
// writes the editable ones.
//
// Slot by word of the file name, tested in this order with the last word
// found winning: "tolmsuolo" 1, "tolmpart" 0, "fogli" 3, "dich_part" 4,
// "dich_colt" 11, "lavorazioni" 2, "tolmpiante" 5, "tv2_scatti" 6,
// "tolmunar" 7, "condiz" 8, "gps_punti" 9, "gps_poligoni" 10. Only the file
// name is looked at (a folder named like a word misfiles nothing); the code
// is found in the upper-cased name, the words only as written. Slots 8 to
// 10 left empty take the soil file's name with "tolmsuolo" replaced by
// their word, so the first save creates them.
//
// A missing file leaves its layer empty and an empty slot is neither read
// nor written; a file that is there but does not load whole is damaged: its
// slot is noted and no save writes over it, and open_sheet refuses the
// sheet. Each load and write notes the file's digest; a save that finds a
// file changed since (another program wrote the folder) writes nothing.
// A save needs the folder's lock (core/work_folder_lock.h), taken by
// hold_work_folder; the program takes it before it loads. UI thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fieldviewer/sheet/sheet_workspace.h"

namespace velmo {

// Lists the files of the local database folder whose names hold the code
// (any case) and fills the twelve slots from them.
void find_sheet_files(sheet_workspace& ws, std::string_view code);
// "lavorazioni" from slot 2.
void load_work_list(sheet_workspace& ws);
// "fogli" from slot 3.
void load_sheet_outlines(sheet_workspace& ws);
// The sheet layers: "tuttosuolo", "tuttopart", "tuttopiante", "dich_part",
// "tv2_scatti", "tuttounar", "dich_colt", "condiz" (emptied when its file
// is missing), "gps_refpoint", "gps_poly".
void load_sheet_layers(sheet_workspace& ws);
// Nothing when "tuttosuolo" and "tuttopart" are both empty (no sheet
// open). Otherwise merges "suolo_lav" into "tuttosuolo" and "piante_lav"
// into "tuttopiante", then writes "tuttounar", "tv2_scatti", "tuttosuolo",
// "tuttopiante", "lavorazioni", "condiz", "gps_refpoint" and "gps_poly" to
// their slots. Parcels, sheets and declarations are never written.
struct sheet_save_result {
  bool written = true;               // every file written
  bool folder_busy = false;          // another program holds the folder
  std::vector<std::string> changed;  // names changed since loaded
  std::vector<std::string> damaged;  // names that did not load, kept
};
sheet_save_result save_sheet_layers(sheet_workspace& ws);
// The message for a save that wrote nothing or kept damaged files; "" when
// all was written.
std::string save_refusal_text(const sheet_save_result& r);
// Takes (or keeps) the lock of the workspace's local database folder;
// false when another program holds it. A lock of an earlier folder goes.
bool hold_work_folder(sheet_workspace& ws);
// Empties the sheet layers: no sheet is open and a save writes nothing.
void clear_sheet_layers(sheet_workspace& ws);
// The file names of the damaged slots, in slot order.
std::vector<std::string> damaged_file_names(const sheet_workspace& ws);
// "file danneggiato: NAME", one line a damaged file; "" when none.
std::string damaged_files_text(const sheet_workspace& ws);
// The message when another program holds the folder.
inline constexpr std::string_view kFolderBusyText =
    "Cartella locale in uso da un altro programma (caricamento dati in corso): riprovare al "
    "termine";
// Replaces in the full layer the records of the worked parcels by the
// records of the work layer that belong to worked parcels (new ids).
void merge_work_layer(sheet_workspace& ws, std::string_view full, std::string_view work);

}  // namespace velmo
