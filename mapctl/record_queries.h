// Record queries of a layer that are not plain id lists: the records a
// filter passes, the integer values a field takes, and the snap candidates
// (vertices and edge points) near a point. A data layer answers for every
// record of its recordset, a selection layer only for its picked records.
//
// The filter queries walk the layer's loop and put its current record back
// afterwards (the id at the cursor, or the end). Snap candidates come from
// the records whose boxes meet the search box (map_layer::ids_in_box); the
// search distance d is the larger side of the box, measured from its
// centre:
//   nearest mode   point record: its point (kind 1), any distance;
//                  polygon: the nearest vertex when within d (kind 1), else
//                  the nearest edge point when within d (kind 2), else
//                  nothing
//   all-vertices   polygon: every vertex nearer than d (single precision),
//                  in contour and vertex order; point records give none
// Multipoint and line records give no candidate in either mode.
//
// Borrow the layer and the filter; nothing is kept. Thread-safety: the
// map control's thread.
#pragma once

#include <cstdint>
#include <set>

#include "mapctl/map_layer.h"

namespace velmo {

class record_filter;

// One snap candidate.
struct snap_candidate {
  uint32_t id = 0;
  uint8_t kind = 0;      // 1 vertex or point, 2 point on an edge
  int32_t contour = 0;   // 0 for point records
  int32_t index = 0;     // vertex, or the edge's first vertex; 0 for points
  double x = 0.0, y = 0.0;
  double distance2 = 0.0;  // point records only; 0 for polygon candidates
};

// Inserts the id of every record the filter passes; the number that
// passed.
int32_t layer_select_matching(map_layer& layer, const record_filter& filter,
                              std::set<int32_t>& ids);

}  // namespace velmo
