// The records of a layer whose polygons overlap a query polygon.
//
// The layer is given by its recordset and, for a selection layer, its pick
// set (only picked records count). Runs on the recordset's thread (the UI
// thread); the recordset's R-tree result list is overwritten.
#pragma once

#include <cstdint>
#include <vector>

#include "core/extent.h"
#include "core/geometry_values.h"

namespace velmo {

class pick_set;
class recordset;

struct polygon_overlap {
  int32_t id = 0;
  double share = 0.0;  // area of the intersection / area of the query polygon
};

// Counts the records whose boxes meet `search_box` in the R-tree (in the
// tree's order), other than `skipped_id` and, when `selection` is given,
// only those it holds, whose polygon intersects `query` in at least one
// contour. Appends (id, share) to `out` when given. A query polygon of area
// exactly 0 counts as 0.0001 for the shares.
int32_t polygon_overlaps(recordset& layer, const pick_set* selection, const polygon& query,
                         const extent& search_box, int32_t skipped_id,
                         std::vector<polygon_overlap>* out);

}  // namespace velmo
