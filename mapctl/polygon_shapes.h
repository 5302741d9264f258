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

// What layer_transform needs of a control-point transform: its direction
// of mapping, the box of its control points' first points, and whether it
// holds only within that area (mesh mode). A point outside the transform's
// validity comes back unchanged.
class point_mapping {
 public:
  virtual ~point_mapping() = default;
  virtual geo_point transform_inverse(const geo_point& p) const = 0;
  virtual extent point_bounds() const = 0;
  virtual bool limited_to_points() const = 0;
};

// Polygon layers: every record's polygon becomes the rectangle of its box
// (x1 y1, x2 y1, x2 y2, x1 y2), scaled about its centre by the factor
// unless it is exactly 1 (0 gives a rectangle of no area at the centre).
// Records without a box are left alone. No layer notification. 1.
int32_t layer_make_rectangles(map_layer& layer, double factor);

// Maps every vertex of the chosen records through the transform (points,
// vertex lists and polygons alike): with a mesh-limited transform the
// records whose boxes overlap its control-point box, else every record.
// The recordset notifies once, at the end.
void layer_transform(map_layer& layer, const point_mapping& transform);

}  // namespace velmo
