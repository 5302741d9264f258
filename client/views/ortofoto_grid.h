// The national grid of the orthophoto tiles and the names of their files:
// the resolution level of a view, the walk over the tiles a view meets, the
// cache and local store folders and the pyramid's tile cache.
//
// Image service tiles (ortofoto_image_service.h): origin (1,000,000,
// 3,500,000), cell side T = 512 x res map units; tile (column, row) covers x
// from 1,000,000 + column x T and y from 3,500,000 + row x T upwards. A tile
// image is 513 pixels over 513 x res map units from the cell's left and
// bottom edges: its first row and its last column lie outside the cell.
//
// Names (all texts, "/" as separator):
//   tile name        column and row, five digits each, zero-padded, ".jpg"
//   key              the coverage text, else the raster id in decimal
//   key folder       the key when it is made of letters, digits, "_", "-",
//                    "." and is neither "." nor "..", else the MD5 hex of it
//   cache folder     ECW: data folder + "ecw/" + slot + "/"; else
//                    cache root + key folder + "/"
//   local folder     local root + key folder + "/", or the cache root's when
//                    no local root is set
//   local tile       local folder + level + "/" + first four characters of
//                    the tile name + "/" + level + tile name
//   cache tile       cache folder + level + tile name
//   mosaic           cache folder + "mosaico.jpg"
// Pyramid (ortofoto_tiles.h): data folder + "wop/" + MD5 hex of the tile set
// path + "/", tiles "<level>_<column>_<row>.jpg" (decimal, minus signs
// kept), "mosaico.jpg" beside them.
//
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

struct OrtofotoContext;

inline constexpr double kOrtofotoOriginX = 1000000;
inline constexpr double kOrtofotoOriginY = 3500000;
inline constexpr int32_t kOrtofotoCellPixels = 512;
inline constexpr int32_t kOrtofotoTilePixels = 513;
inline constexpr int32_t kOrtofotoQuality = 80;
// The largest view side (map units) each road loads.
inline constexpr double kImageServiceMaxExtent = 10000;
inline constexpr double kPyramidMaxExtent = 64000;

struct ortofoto_level {
  double resolution = 0;  // map units per pixel
  std::string_view name;  // "05", "hi", "mi", "lo"
};

// r (map units per pixel) up to 0.7 gives 0.5 "05", up to 1.0 1.0 "hi", up
// to 4.0 4.0 "mi", above (or not a number) 16.0 "lo".
ortofoto_level OrtofotoLevelFor(double r);

std::string OrtofotoTileName(int32_t column, int32_t row);
std::string OrtofotoKey(const std::string& coverage, int32_t raster_id);
std::string OrtofotoKeyFolder(std::string_view key);

struct ortofoto_folders {
  std::string cache;
  std::string local;
};
ortofoto_folders OrtofotoFolders(const OrtofotoContext& context, const std::string& key, bool ecw,
                                 int32_t slot);
std::string OrtofotoLocalTilePath(const std::string& local_folder, std::string_view level,
                                  const std::string& tile_name);
std::string OrtofotoCacheTilePath(const std::string& cache_folder, std::string_view level,
                                  const std::string& tile_name);

// The tiles a view (top-left x1, y1, bottom-right x2, y2) meets with cells
// of side T: columns from the one holding x1 while their left edge is below
// x2; rows from the highest reaching below y1 down while their top edge is
// above y2. (x0, y0) is the top-left corner of the first tile.
struct ortofoto_walk {
  int32_t first_column = 0;
  int32_t columns = 0;
  int32_t first_row = 0;  // the top one; the others below it
  int32_t rows = 0;
  double x0 = 0, y0 = 0;
};
ortofoto_walk OrtofotoWalk(double x1, double y1, double x2, double y2, double tile_span);

std::string PyramidTileFolder(const std::string& data_folder, const std::string& tile_path);
std::string PyramidTileName(int32_t level, int32_t column, int32_t row);

}  // namespace velmo
