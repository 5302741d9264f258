// Loading the image of a raster record for a working raster: GeoTIFF files
// (".tif", ".tiff", any case) through platform/raster, read at no more than
// the pixel size they will be drawn at; every other file through
// platform/gfx at its own size.
//
// Pure function of the file; any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gfx/bitmap.h"

namespace velmo {

// The image as an opaque or ARGB bitmap, or null when it cannot be read. A
// GeoTIFF larger than max_width x max_height (each at least 1) is read
// resampled down to fit them on each axis.
std::unique_ptr<platform::gfx::Bitmap> load_raster_image(std::string_view path_cp1252,
                                                         int32_t max_width, int32_t max_height);

}  // namespace velmo
