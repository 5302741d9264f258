// Clean-ups of a polygon layer: simplification that keeps neighbours from
// overlapping, the filter of too small or too thin contours, overlap
// removal, and the union of touching polygons with an equal key.
//
// The record loop (the picked records on a selection layer) is walked in
// ascending id order; records left without area are removed in one step
// after the pass.
//
// Borrow the layer; nothing is kept. Thread-safety: the map control's
// thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/geometry_values.h"
#include "mapctl/map_layer.h"

namespace velmo {

// Groups of more than this many records are united in batches of one more.
inline constexpr size_t kUnionBatchLimit = 20;

// The contours that pass both tests, in order with their flags: area at
// least min_area (when above 0) and area / perimeter at least min_ratio
// (when above 0). A hole passes only when an outer contour holding it
// passes too, so no hole is left to stand as an area of its own.
polygon polygon_keep_contours(const polygon& p, double min_area, double min_ratio);

// Douglas-Peucker with the tolerance on every polygon; a changed polygon
// (its region as the clipping kit reads it) loses what the records changed
// before it cover, so simplification creates no overlap. The fired layer;
// the number of records changed.
int32_t layer_rectify(map_layer& layer, double tolerance);

// polygon_keep_contours on every record: one without passing contours is
// removed. The layer fires; the number of records that lost contours.
int32_t layer_min_allowed(map_layer& layer, double min_area, double min_ratio);

// In ascending id order, each record not yet marked marks the others whose
// polygons overlap it (picked ones on a selection layer); then every
// marked record is cut out of the records around it (lower marked ids
// first). No area is shared afterwards; the recordset notifies once. 0.
int32_t layer_resolve_intersections(map_layer& layer);

// Records with the same key text (the expression's value) whose boxes
// touch, directly or through others, are united into one new record with
// the values of the last record of its batch, picked on a selection layer;
// the records it was made of are removed at the end. Groups of more than
// 20 go in batches of 21 whose results are united last. Two records that
// only touch at a corner stay apart. Progress through the layer per group.
void layer_union_same_value(map_layer& layer, std::string_view key_expression);

}  // namespace velmo
