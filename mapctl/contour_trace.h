// Contour tracing of the working rasters: the outlines of the areas of one
// colour, along pixel edges, as rings of world points.
//
// The rows of the scan are visited in increasing order (south to north),
// each from its first to its last column; every pixel of the target colour
// met starts a contour at its lower-left corner. The tracer follows the
// boundary with the area on its left (outlines run counter-clockwise with
// x east and y north), looking at the two pixels ahead of each corner, and
// keeps a vertex only where the heading changes: a ring holds each corner
// once, without repeating its first. The traced area is then painted
// kRasterTraced with the 4-connected seed fill, so that the scan does not
// meet it again.
//
// Areas are 4-connected, as the seed fills make them: two areas touching at
// a pixel corner are two contours. Where a filled area (target
// kRasterFilled) touches itself only at a corner, its outline steps across
// the corner: the background enclosed there is a 4-connected area of its
// own and comes back as a hole, so it is cut out exactly once. Any other
// target (the white holes of a mask) keeps to its 4-connected area and
// turns away at such corners.
//
// Vertices are appended to the caller's buffer in world units through the
// mapping (pixel corner (px, py) to its map point); a contour record names
// the first and the last of its vertices. Borrows everything; one thread
// per grid.
#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry_values.h"
#include "mapctl/raster_pixels.h"
#include "mapctl/view_transform.h"

namespace velmo {

struct contour_record {
  int32_t first = 0, last = 0;  // vertex indices, inclusive
  uint8_t hole = 0;             // 0 outer boundary, 1 hole
};

// Traces every area of the target colour met in rows row_from..row_to and
// columns col_from..col_to (inclusive, clipped to the grid), appending its
// vertices to `vertices` and its record, flagged `hole`, to `contours`.
void trace_contours(const pixel_grid& grid, const view_transform& mapping, uint32_t target,
                    uint8_t hole, const pixel_box& scan, std::vector<geo_point>& vertices,
                    std::vector<contour_record>& contours);

// The ring of one contour record, copied out of the buffer.
vertex_list contour_ring(const std::vector<geo_point>& vertices, const contour_record& contour);

}  // namespace velmo
