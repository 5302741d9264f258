// Gap and narrow-corner detection between the polygons of one layer; each
// finding becomes a new record (no values) of the target recordset under
// its next id, in the order found.
//
// layer_gaps (angle step s, minimum segment length L, maximum width W):
// each pair of polygons whose boxes (one enlarged 1.2 times about its
// centre) overlap is looked at once; their segments longer than L are
// grouped by direction key ceil(angle * floor(2*pi / s)), angle in
// (0, pi], and every pair within a key and its two neighbours whose mean
// distance is in (1e-6, W) and whose facing length is over a tenth of the
// shorter segment adds the quadrilateral between them (the same gap may
// come two or three times, once per key group holding both). The source
// layer fires. Refused (nothing added) when s <= 0.
//
// layer_polygon_gaps (angle threshold in radians, neighbour distance): a
// triangle (previous, corner, next) for every corner of every polygon that
// is sharper than the threshold, measured to the nearest vertices at least
// the distance away. No notification; the number of triangles.
//
// On a selection layer only the picked records take part. Borrow the layer
// and the target; thread-safety: the map control's thread.
#pragma once

#include <cstdint>

#include "mapctl/map_layer.h"

namespace velmo {

int32_t layer_gaps(map_layer& source, recordset& target, double angle_step, double min_length,
                   double max_width);
int32_t layer_polygon_gaps(map_layer& source, recordset& target, double angle_threshold,
                           double neighbour_distance);

}  // namespace velmo
