// Pieces shared by the polygon editing operations (polygon_compose,
// polygon_repair, polygon_holes, polygon_shapes), beside those of
// mapctl/layer_walk.h: the box search over a whole recordset, new records
// that copy the values of the record they came from, and the carry-over of
// the selection from split records to the records made from them.
//
// Every boolean operation of these operations goes through core's
// geometry_clip (the clipping kit with the machine epsilon, which the kit
// raises to its floor).
//
// Borrow what they are given; nothing is kept. Thread-safety: the map
// control's thread.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "core/extent.h"
#include "core/geometry_clip.h"
#include "mapctl/map_layer.h"

namespace velmo {

// The ids of every record of the recordset whose box overlaps the box
// (R-tree search, in the search's order), picked or not.
std::vector<int32_t> recordset_ids_in_box(recordset& rs, const extent& box);
// The record's box as an extent; false when it has none.
bool record_box(const recordset& rs, int32_t id, extent& box);

// Adds the polygon as a new record (next id) carrying every value of the
// record `from` (same recordset); its id.
int32_t add_copy_of(recordset& rs, polygon part, int32_t from);

// Split record -> the ids made from it; each split record also maps to 0.
using origin_map = std::multimap<int32_t, int32_t>;

// New ids are picked wherever their split record is picked, in every pick
// set given; then each split record is unpicked (every set marked
// modified, a set holding it notified).
void carry_selection(std::span<pick_set* const> views, const origin_map& origins);

}  // namespace velmo
