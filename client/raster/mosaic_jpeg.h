// The mosaic dispatcher: a CRasterMosaic request (client/raster/
// raster_mosaic.h) checked, its planes sized, its files read and the result
// written as a JPEG file (libjpeg: RGB, three components, the standard
// tables scaled by the quality as the library does).
//
// The planes and the colour buffer stay in the request for the next build;
// they are reallocated only when the pixel count changes and cleared only
// when it changed or a file was attempted since the last clearing.
// UI thread only, as the request.
#pragma once

#include <cstdint>
#include <string>

#include "client/raster/raster_mosaic.h"

namespace velmo {

// False with the message in error_text (when given): "Raster error - zero
// files to load", "Raster error - invalid size (min)" (fewer than 10
// pixels), "Raster error - invalid size (max)" (more than 25,000,000),
// "Raster error - generic error" (the JPEG could not be written). An empty
// output path builds the image in memory only.
bool BuildRasterMosaic(CRasterMosaic& request, std::string* error_text,
                       const std::string& output_path, int32_t quality);

// 0 when written, 1 when the file cannot be created. The quality is
// clamped to 1..100; the colour buffer ends in red, green, blue order.
int32_t WriteMosaicJpeg(CRasterMosaic& request, const std::string& path, int32_t quality);

}  // namespace velmo
