// Internal to the clipping kit: turns the contours of one input polygon into
// the GEOS polygonal geometry of their even-odd region.
#pragma once

#include <vector>

#include "platform/clip/clip_polygon.h"
#include "platform/clip/geos_context.h"

namespace platform::clip_detail {

using ring = std::vector<geo_point>;

// The contours that can bound area, with every coordinate rounded to the
// nearest multiple of `grid` (so coordinates closer than the grid mostly
// become equal); non-finite points, repeated consecutive
// points and the closing repeat removed; rings left with fewer than 3 points
// dropped. (A self-crossing ring can have zero signed area and still bound
// area, so area is not a test here.)
std::vector<ring> usable_rings(const polygon& p, double grid);

// The even-odd region of the rings as a valid polygonal geometry. Properly
// nested rings are assembled directly; crossing or overlapping rings are
// noded, split into faces, and the faces covered an odd number of times are
// joined. Null when GEOS fails.
geom_ptr region_geometry(const std::vector<ring>& rings);

}  // namespace platform::clip_detail
