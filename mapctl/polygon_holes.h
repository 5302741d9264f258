// The gaps inside and between the polygons of a layer: filling what a
// source layer covers and a target does not, cutting holes under polygons
// that lie within another's box, and filling the holes and small recesses
// of a layer's union. New records carry no values.
//
// The record loops are those of the layers (the picked records on a
// selection layer).
//
// Borrow the layers; nothing is kept. Thread-safety: the map control's
// thread.
#pragma once

#include <cstdint>

#include "mapctl/map_layer.h"

namespace velmo {

// Distance of the interior label point that tells a hole of the union from
// a recess of its outline.
inline constexpr double kHoleLabelStep = 0.0001;

// The union of the source's polygons minus every target polygon is added
// to the target: with split one record per part, else one record. The
// target fires. The number of parts when splitting, else 0.
int32_t layer_fill_holes(map_layer& source, map_layer& target, bool split);

// Every record R loses, one after another, the polygons of the records of
// the whole recordset whose boxes lie within R's current box (borders
// included); a cut that would leave R empty is skipped. The contained
// records keep their shape. The layer fires; the number of contained
// records found.
int32_t layer_create_holes(map_layer& layer);

// The gaps between the union U of the layer's polygons and U's convex hull,
// less what `other` (any of its records) and, on a selection layer, the
// unpicked records cover, become records: a gap inside U's outline (its
// longest contour) always, a recess outside it only when its area is at
// most max_area or, with max_ratio above 0, its area / perimeter at most
// max_ratio. The layer fires; the number of records added.
int32_t layer_clear_holes(map_layer& layer, map_layer* other, double max_area, double max_ratio);

}  // namespace velmo
