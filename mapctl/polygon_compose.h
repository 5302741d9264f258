// How the area of a polygon layer is divided into records: compose merges
// small or filtered polygons into the neighbour that shares most of their
// boundary, decompose makes one record per separate part, split cuts
// records along a cutting polygon. The covered area stays the same.
//
// Candidates come from the record loop (the picked records on a selection
// layer); neighbours of compose come from the whole recordset's R-tree.
// Records merged away or split are removed in one step after the pass, and
// records made during it (next ids, the values of the record they came
// from) are not visited. Decompose and split pick each new record in every
// pick set that held the record it came from (`views`: the pick sets of
// the selection layers over the recordset, map_control::pick_sets_over).
// Each fires the layer's change callback, also when it finds nothing.
//
// Borrow the layer, filter and views; nothing is kept. Thread-safety: the
// map control's thread.
#pragma once

#include <cstdint>
#include <span>

#include "core/geometry_values.h"
#include "mapctl/map_layer.h"

namespace velmo {

class record_filter;

// Share of a candidate's perimeter within which neighbours' boundaries
// count as shared, and the mode limit on the sum of the shares.
inline constexpr double kComposeTouchTolerance = 0.1;
inline constexpr double kComposeEnclosedShare = 0.95;

// A record is a candidate when max_area >= 0 and its area is below it, or
// when the filter is given and the record passes it. A candidate joins the
// neighbour with the largest boundary share (the first found on ties) when
// that share is above 0 and the mode allows: mode 1 only when the shares
// add up to at most 0.95, mode 9 only when to at least 0.95, other modes
// always. The neighbour keeps its id and values. 0.
int32_t layer_compose(map_layer& layer, double max_area, const record_filter* filter, int32_t mode);

// Every record of several contours: with min_area above 0.0001 its
// contours below min_area are dropped first (stored when it is not split);
// then a polygon of several parts becomes one record per part (holes with
// their outer ring). Progress through the layer: (total, 0), then after
// each record. The number of records split.
int32_t layer_decompose(map_layer& layer, double min_area, std::span<pick_set* const> views);

// Every record whose box meets the cutting polygon's (picked ones only on
// a selection layer) and which the cut divides into more parts than it had
// outer rings becomes one record per part; each piece of the cut's own
// strip joins the part it shares most boundary with, so no area is lost.
// The number of records split.
int32_t layer_split_by_polygon(map_layer& layer, const polygon& cut,
                               std::span<pick_set* const> views);

}  // namespace velmo
