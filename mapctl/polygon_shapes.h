// Geometry replaced record by record: bounding rectangles, control-point
// transforms and polygon offsets (map_layer::offset_polygons, in
// polygon_shapes.cpp). None creates or removes records; each stored
// geometry goes through the replacement of mapctl/layer_walk.h (R-tree,
// box, modified marks, the recordset's notification).
//
// On a selection layer only the picked records are touched.
//
// Borrow the layer and the transform; nothing is kept. Thread-safety: the
// map control's thread.
#pragma once

#include <cstdint>

#include "core/extent.h"
#include "core/geometry_values.h"
#include "mapctl/map_layer.h"

namespace velmo {

class georef_transform;

// Polygon layers: every record's polygon becomes the rectangle of its box
// (x1 y1, x2 y1, x2 y2, x1 y2), scaled about its centre by the factor
// unless it is exactly 1 (0 gives a rectangle of no area at the centre).
// Records without a box are left alone. No layer notification. 1.
int32_t layer_make_rectangles(map_layer& layer, double factor);

// Maps every vertex of the chosen records through the transform's inverse
// (points, vertex lists and polygons alike; a vertex outside the transform's
// validity stays): with a transform restricted to its control points' area
// (mesh mode, georef_transform::restricted) the records whose boxes overlap
// the box of its source points, else every record. The recordset notifies
// once, at the end.
void layer_transform(map_layer& layer, const georef_transform& transform);

}  // namespace velmo
