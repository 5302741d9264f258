// Internal to the clipping kit: turns the contours of one input polygon into
// the GEOS polygonal geometry of their even-odd region.
#pragma once

#include <vector>

#include "platform/geometry/geometry_types.h"
#include "platform/clip/geos_context.h"

namespace platform::clip_detail {

using ring = std::vector<geo_point>;

// The contours that can bound area, with every coordinate rounded to the
// nearest multiple of `grid` (so coordinates closer than the grid mostly
// become equal; a grid of 0 keeps them as they are); non-finite points,
// repeated consecutive points and the closing repeat removed; rings left
// with fewer than 3 points dropped. (A self-crossing ring can have zero signed area and still bound
// area, so area is not a test here.)
std::vector<ring> usable_rings(const polygon& p, double grid);

// True when a vertex of a ring of `a` lies within `reach` of an edge of a
// ring of `b`, or the other way round, without being an end of that edge:
// the two sides share a stretch of border that rounding may have pulled
// apart (a vertex of one on an edge of the other).
bool borders_touch(const std::vector<ring>& a, const std::vector<ring>& b, double reach);

// The even-odd region of the rings as a valid polygonal geometry. Properly
// nested rings are assembled directly; crossing or overlapping rings are
// noded, split into faces, and the faces covered an odd number of times are
// joined. Null when GEOS fails.
geom_ptr region_geometry(const std::vector<ring>& rings);

}  // namespace platform::clip_detail
