// FindOverlappingRecords: the records of a map layer whose polygons
// overlap a polygon, as the suspensions and the editing checks look for
// the parcels under an area. The layer's spatial index is searched with
// `box`; each candidate (on a selection layer only the selected ones) is
// intersected with the polygon by the clipping kit, and every non-empty
// intersection counts: {id, intersection area / polygon area (0.0001 for a
// polygon of area 0)} is appended to `out` when given, in search order.
// The number of such records.
//
// Borrows the layer; the recordset's search result list is overwritten.
// UI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/extent.h"
#include "core/geometry_overlaps.h"
#include "core/geometry_values.h"

namespace velmo {

class map_layer;

int32_t FindOverlappingRecords(map_layer& layer, const polygon& area,
                               std::vector<polygon_overlap>* out, const extent& box);

}  // namespace velmo
