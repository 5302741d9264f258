// The orthophoto behind the map from image tiles of the national grid
// (client/views/ortofoto_grid.h): each tile of the view is taken from the
// local store, else the cache, else rendered from the slot's raster files
// (ECW mark "Y": never the server), else asked of the server's image
// services, and the tiles are joined into one mosaic placed on the layer as
// its only raster record.
//
// The server's tile request (a parameter store with presence markers):
//   coverage text empty: f64 left, top, right, bottom of the tile image,
//   then s32 raster id when it is not 0; in every case the four f64 again,
//   then s32 513, 513 (width, height) and 80 (JPEG quality). Raster id > 0
//   asks "id_raster" (kind 5), 0 "ultimo_raster" (kind 5); a coverage text
//   names the service itself (kind 12). The image is written to the cache
//   tile and counts only when it is a 513 x 513 JPEG that is not all white
//   (the server's picture where it has no file); else the file goes, and a
//   white tile found in the cache goes too and is asked for again.
//   Server errors are shown by the map control, captioned by the context;
//   after a tile whose request had errors no further tile is asked for.
//
// Each 513-pixel tile is cropped to its 512 x 512 cell (its first row and
// last column lie outside) and pasted at 512-pixel steps, so the mosaic
// keeps res map units a pixel from the first tile's top-left corner. A walk
// stopped by server errors keeps the whole row range; missing tiles stay
// blank. A layer the control lacks (or a selection layer) loads nothing.
// Tiles of raster id 0 (the latest raster, which the server may change)
// are cached only until PurgeLatestRasterCache.
//
// UI thread only; every request blocks until its reply has been handled.
#pragma once

#include <cstdint>
#include <string>

#include "client/raster/raster_mosaic.h"
#include "client/views/ortofoto_loaders.h"

namespace velmo {

// A view over 10000 map units on a side shows the context's refusal in a
// box (no owner, exclamation, OK) and leaves the layer as it was.
void LoadOrtofotoImageService(OrtofotoContext& context, int32_t raster_id, const std::string& layer,
                              const std::string& coverage, const std::string& ecw_mark,
                              CRasterMosaic& mosaic, int32_t slot);

// Deletes the "*.jpg" files (not sub-folders) of the slot's ECW cache
// folder, making the folders when missing; a file that cannot go stays.
void PurgeEcwCache(const std::string& data_folder, int32_t slot);
// The same for the cache of raster id 0 under "local_orto/".
void PurgeLatestRasterCache(const std::string& data_folder);

}  // namespace velmo
