// Pieces shared by the layer commands (spatial_ops, table_ops, layer_gaps):
// the records a walk covers, the candidates of a record on another layer,
// geometry replacement and the one-step removal at the end of a walk.
//
// A walk covers the records the layer held when it began (the picked ones
// on a selection layer), in ascending id order; records added during it
// have higher ids and are not met. The callers seek each id in turn, so
// records added to the recordset meanwhile do not disturb the walk.
//
// Borrow the layers; nothing is kept between calls. Thread-safety: the
// layers' thread (the user-interface thread).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "mapctl/map_layer.h"

namespace velmo {

// The ids a walk of the layer covers, in ascending order.
std::vector<int32_t> walk_ids(const map_layer& layer);

// The current record's polygon, or null (no record, or not a polygon).
const polygon* current_polygon(const map_layer& layer);
const polygon* polygon_of(const recordset& rs, int32_t id);

// The candidates of the source's record `id` with box `box` (x1, y1, x2,
// y2): the ids of `dest` whose boxes overlap it (only picked ones on a
// selection layer), in the search's order, without the record itself when
// both layers share a recordset. A record without a box has none.
std::vector<int32_t> record_candidates(const map_layer& dest, const recordset& source, int32_t id,
                                       const double* box);

// Replaces the record's geometry: box out of the R-tree, new geometry, box
// recomputed and entered again, modified marks and the recordset's
// notification.
void replace_geometry(recordset& rs, int32_t id, geometry_value geometry);

// Removes the marked records from the recordset in one step (nothing when
// none is marked). The number removed.
int32_t remove_marked(recordset& rs, const std::set<int32_t>& marked);

}  // namespace velmo
