// The orthophoto behind the map from the raster server's tile pyramid
// (CTilePyramid, client/raster/tile_pyramid.h): the view's tiles at the
// pyramid's level for it, each taken from the tile cache of its tile set or
// fetched over the raster connection, joined into one mosaic placed on the
// layer as its only raster record. Names: client/views/ortofoto_grid.h.
//
// "get_foto_tile" (kind 17) request, a parameter store with presence
// markers: text tile set path (u16 length, Windows-1252), s32 column, row,
// level. Its reply is read into the caller's store (reply handling
// "to_bin_store"): u32 n and n bytes of JPEG, written as the tile file only
// when the store holds more than 10 bytes and they are a 500 x 500 JPEG.
// Server errors of this road are counted, never shown.
//
// The walk covers every column of the range from the first and, in each,
// the rows from the top one down; the raster record spans the whole range
// of columns and rows, found or not, so a missing border tile leaves its
// place blank instead of stretching the image.
//
// UI thread only; every request blocks until its reply has been handled.
#pragma once

#include <cstdint>
#include <string>

#include "client/raster/tile_pyramid.h"
#include "client/views/ortofoto_loaders.h"

namespace velmo {

class bin_store;

// False, with the context's refusal in `message` and nothing else done,
// for a view over 64000 map units on a side; true otherwise, also when no
// tile could be had or the layer is missing (nothing loaded then).
bool LoadOrtofotoTiles(server_connection* connection, CTilePyramid& pyramid,
                       OrtofotoContext& context, const std::string& tile_path,
                       const std::string& layer, std::string& message);

// One tile's request over the connection, its reply left in `reply`; the
// number of server errors (1 when nothing could be sent).
int32_t FetchFotoTile(server_connection& connection, OrtofotoContext& context, int32_t column,
                      int32_t row, int32_t level, const std::string& tile_path, bin_store& reply);

}  // namespace velmo
