// Records built from simple inputs (points, quads, rectangles, raster
// images, olive-grove footprint results) and polygon cuts against the
// records of a polygon recordset: the recordset members add_point ...
// subtract_records declared in core/recordset.h, plus the raster placement
// helpers. The footprint record is declared in core/ntt_geometry.h.
//
// Raster records are polygon records of four vertices, the image's corners
// in the order pixel (0, 0), (0, height), (width, 0), (width, height) (not a
// ring); the raster path column holds the image path. Placement comes from a
// world file (the image path with its last three characters replaced by
// "tfw": six numbers A D B E C F, x = A*col + B*row + C, y = D*col + E*row +
// F; unreadable: A = E = 1, the rest 0) or, in tile-name mode, from the
// image's file name (see read_world_file_corners).
//
// Thread-safety: as the recordset.
#pragma once

#include <cstdint>
#include <string>

#include "core/ntt_geometry.h"
#include "core/recordset.h"

namespace velmo {

// The four corners of the image (order above), from its world file or, when
// the recordset is in tile-name mode and the file name (after the last '/'
// or '\') is at least 12 characters long, from the name: pixel size 0.5 for
// a name beginning "05", 0.2 for other names beginning "0", 4 for "m", 16
// for "l", else 1; column = characters 2-6, row = characters 7-11 (decimal);
// A = s, E = -s, B = D = 0, C = column*512*s + raster x constant,
// F = (row + 1)*512*s + raster y constant. Shorter names use the world file.
raster_corners read_world_file_corners(const recordset& rs, const std::string& image_path,
                                       int32_t width, int32_t height);

}  // namespace velmo
