// The clipping kit as the geometry code calls it: always with the geometry
// code's own tolerance argument (geo_clip_tolerance, which the kit raises to
// its floor). See platform/clip/clip.h for the kit's contract: even-odd
// inputs, outer contours and holes flagged in the result, contours of 2
// vertices or fewer or of area below 1e-6 dropped, so an empty result means
// no overlap. Thread-safe.
#pragma once

#include "core/geometry_values.h"
#include "platform/clip/clip.h"

namespace velmo {

using platform::clip_op;

// The result polygon; empty also when the kit could not compute it.
polygon geometry_clip(clip_op op, const polygon& subject, const polygon& clip);

}  // namespace velmo
