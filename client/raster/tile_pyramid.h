// CTilePyramid: the fixed grid of orthophoto tiles over the territory. Tiles
// are 500 pixels a side; the grid's square of 16,000 map units starts at
// (1,000,000, 3,500,000); each level doubles the resolution of the one
// below, from the base resolution up to the first level one tile covers.
// Tile (column c, row w) of level l covers x from 1,000,000 + c * ts to
// 1,000,000 + (c + 1) * ts and y likewise from 3,500,000 upwards, with
// ts = 500 * resolution(l). Indexes outside the square are computed as
// given (they are negative or beyond the tiles per side).
//
// A plain value; any thread.
#pragma once

#include <boost/filesystem/path.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

// Level and tile indexes for a map window (both ends inclusive).
struct tile_range {
  int32_t level = 0;
  int32_t column_min = 0;
  int32_t row_y1 = 0;  // the row at the window's y1
  int32_t column_max = 0;
  int32_t row_y2 = 0;  // the row at its y2
  int32_t count = 0;   // (row_y2 - row_y1) x (column_max - column_min)
};

class CTilePyramid {
 public:
  static constexpr int32_t kTileSize = 500;
  static constexpr int32_t kOriginX = 1000000;
  static constexpr int32_t kOriginY = 3500000;
  static constexpr int32_t kExtent = 16000;

  // The path is the tile set's (Windows-1252); a base resolution that is
  // not above 0 gives no levels.
  CTilePyramid(const std::string& path, bool exact, double base_resolution);

  // The level for a window drawn at a pixel size: the highest level from 1
  // whose resolution is strictly below the needed one (the smaller of the
  // two axes' map units per pixel, taken 1.2 times when not exact), 0 when
  // not even level 1 is; then the tiles under the window's corners. Without
  // levels everything is 0.
  tile_range TileRange(double x1, double y1, double x2, double y2, double width_px,
                       double height_px) const;
  // Map units a tile side covers at the level.
  double tile_span(int32_t level) const;

  int32_t level_count() const { return int32_t(resolutions.size()); }

  double base_resolution;
  bool exact;
  boost::filesystem::path store_path;
  std::vector<double> resolutions;
  std::vector<int32_t> tiles_per_side;
  std::vector<int32_t> first_tile_numbers;

 private:
  void BuildLevels();
};

}  // namespace velmo
