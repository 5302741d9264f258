// The geometry of a GPS polygon as the main dialog stores it (its commands
// and the handling of each fix are CTvViewerDlg's, gps_capture.cpp). Pure
// functions.
#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry_values.h"

namespace velmo {

// The number of different points of the ring.
int32_t distinct_vertex_count(const std::vector<geo_point>& ring);
// The corrected copy: a ring of more than 3 vertices simplified
// (Douglas-Peucker, tolerance 1 map unit), then every vertex shifted by
// (dx, dy).
vertex_list corrected_gps_ring(const std::vector<geo_point>& ring, double dx, double dy);

}  // namespace velmo
