// The scan-line seed fill of the working rasters (Heckbert, Graphics Gems,
// 1990): a stack of pending segments (row, left end, right end, direction);
// each row run is filled leftwards and rightwards from its seed and the rows
// above and below are examined for runs of the seed's colour. The stack is
// explicit and grows as needed, so a ragged area is always filled whole;
// coordinates are held in 16 bits, which the raster size cap
// (kMaxRasterSide) keeps in range.
//
// Borrows the grids; no state between calls; one thread per grid.
#pragma once

#include <cstdint>

#include "mapctl/raster_pixels.h"

namespace velmo {

// Paints the 4-connected area of the seed's colour, within the window
// (clipped to the grid), in `colour`, and the same pixels in the mask when
// one is given (a grid of the same size). Nothing happens when the seed lies
// outside the window or already has the colour. The box of the pixels
// painted; an empty box (max below min) when none was.
pixel_box seed_fill(const pixel_grid& grid, int32_t x, int32_t y, const pixel_box& window,
                    uint32_t colour, const pixel_grid* mask = nullptr);

}  // namespace velmo
