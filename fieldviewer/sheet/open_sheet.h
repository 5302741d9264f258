// Opening a sheet of the municipality chosen in the open-sheet dialog: the
// sheet layers are loaded from the work-file slots (sheet_files.h), the
// parcels of the sheet split into the work set and the others, the parcel,
// soil and plant records copied into the work ("_lav") and other ("_ext")
// layers, and the islands of the worked parcels built: parcels of a farm
// (cuaa) that touch become one island, apart ones stay apart, parcels
// without cuaa make none. The map then shows every visible layer.
//
// The work layers and the workspace's work parcels are emptied together
// before anything is loaded, so a refused opening leaves no parcel set of
// the previous sheet for the next save to act on.
//
// UI thread only; the workspace's map control is used throughout.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string_view>

#include "fieldviewer/sheet/sheet_workspace.h"

namespace velmo {

class map_control;
class record_filter;

// Copies the records of full F whose id_particella is in the work set into
// W (in F's order, new ids), then, by ascending id of the other set, the
// records under the id in F's duplicate key index into X.
void copy_parcel_records(map_control& map, std::string_view full, std::string_view work,
                         std::string_view other, const std::set<int32_t>& work_set,
                         const std::set<int32_t>& other_set);

// The filter "COD_LAVORAZIONE = 'N'": work records not yet processed.
std::unique_ptr<record_filter> make_unprocessed_filter();

// Opens the sheet: with only_to_do the work set is the parcels of the
// sheet's unprocessed work records, else the parcels of the sheet that
// have a declaration. False, with the sheet layers loaded and the work and
// other layers empty, when the work set is empty; false with the sheet
// layers empty too when a work file of the municipality is damaged
// (damaged_slots, sheet_files.h).
bool open_sheet(sheet_workspace& ws, int32_t sheet, bool only_to_do);

}  // namespace velmo
