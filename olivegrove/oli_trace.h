// Inside the footprint library: tracing the regions of one colour of the
// raster into rings along the pixel edges. Works on the buffer it is given
// and nothing else; one pass per buffer at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ntt_geometry.h"
#include "olivegrove/oli_raster.h"

namespace velmo::olive {

enum : uint8_t { kOuterRing = 0, kHoleRing = 2 };

// A contour's node: raster corner while tracing, map units after simplifying.
using oli_point_node = ntt_point;

struct oli_contour {
  std::vector<oli_point_node> nodes;  // raster corners while tracing, map units after simplifying
  uint8_t kind = kOuterRing;
};
using oli_contour_list = std::vector<oli_contour>;

// One pass over rows 1 .. height - 1 and columns 0 .. width - 1: every
// region of the sought colour (pixels joined at edges or corners) becomes a
// ring of `kind` that runs round it clockwise on the raster, keeping it on
// its right, from the top-left corner of its first pixel back to that
// corner (stored first and last; the node order is the reverse of the
// walk). Outer rings go to the front of `list` (the last found first),
// holes to its end. The region is then painted the other colour; at the end
// the raster is cleared. Nothing outside the raster is read or written.
void oli_trace_regions(oli_buffer& b, oli_contour_list& list, int32_t width, int32_t height,
                       uint8_t kind, bool sought);

// Frees every contour and node of `list` and leaves it empty.
void oli_free_contours(oli_contour_list& list);

// A copy of every hole appended to the outer rings (when both are present).
void oli_merge_holes(oli_contour_list& outer, const oli_contour_list& holes);

}  // namespace velmo::olive
