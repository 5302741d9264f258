// Polygonising a working raster and counting its trees: the work behind
// map_control::polygonize_raster.
//
// Options: entries separated by ";", tab, carriage return or line feed,
// each split at "=" or ":" (mapctl/entry_text.h); keys and the type value
// compare ignoring case. "type" is "polygonize" (the default) or
// "olicount", any other value leaves the type as it was; "th_min",
// "th_max" (integers), "size_min", "size_max", "ratio_min", "ratio_max",
// "surf_ratio_min", "surf_ratio_max" (decimals) and "search" (4: 4-connected
// regions, any other value 8) set the crown detector (mapctl/crown_detect.h),
// whose defaults stand for what an option text leaves out. Unknown keys are
// ignored.
//
// "polygonize": every 4-connected patch of one exact colour whose pixels
// reach the columns 1 .. W - 3 and rows 1 .. H - 3 becomes a polygon, holes
// included, with vertices on pixel corners in map units; the outermost
// pixels of the raster become its yellow frame, and the patches turn black
// as they are polygonised, so a second run on the same pixels finds
// nothing. The fill of a patch stays inside the frame, so a patch of the
// frame's own colour is polygonised like any other.
//
// Borrow their arguments; one thread (the map control's).
#pragma once

#include <cstdint>
#include <string_view>

#include "mapctl/crown_detect.h"

namespace velmo {

class recordset;
class work_raster;

enum class polygonize_type : int32_t { polygonize = 0, olicount = 1 };

struct polygonize_options {
  polygonize_type type = polygonize_type::polygonize;
  crown_parameters crowns;
};
polygonize_options parse_polygonize_options(std::string_view text);

// Adds one polygon record per patch of the raster (initialised, unlocked)
// to the recordset, with ids from its last id + 1 (each addition fires its
// change callback). The number added.
int32_t polygonize_patches(work_raster& raster, recordset& rs);

}  // namespace velmo
