// Small GeoTIFFs placed in the national grid, one metre a pixel, and the
// colour a map point has in them, for the mosaic tests:
//   A  3 bands, 20 x 10, from (2,480,000, 4,640,010): red 10 + column,
//      green 100 + row, blue 200
//   B  1 band, 20 x 10, east of A: grey 50 + column
//   C  4 bands, 20 x 10, south of A: 150 + column, 30 + row, 90, then 7
// Outside the three files a mosaic is white.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "client/raster/raster_mosaic.h"
#include "platform/base/temp_dir.h"
#include "platform/raster/raster.h"

namespace velmo::testing {

using rgb = std::array<uint8_t, 3>;
inline constexpr rgb kWhite = {255, 255, 255};

struct sample_file {
  const char* name;
  double west, north;
  int32_t bands;
};

inline constexpr sample_file kSampleFiles[] = {
    {"a.tif", 2480000, 4640010, 3},
    {"b.tif", 2480020, 4640010, 1},
    {"c.tif", 2480000, 4640000, 4},
};
inline constexpr int32_t kSampleColumns = 20, kSampleRows = 10;

inline std::vector<uint8_t> sample_bands(int32_t bands, int32_t column, int32_t row) {
  switch (bands) {
    case 1:
      return {uint8_t(50 + column)};
    case 3:
      return {uint8_t(10 + column), uint8_t(100 + row), 200};
    default:
      return {uint8_t(150 + column), uint8_t(30 + row), 90, 7};
  }
}

// What a map point shows: the pixel of the file under it, else white.
inline rgb sample_colour(double x, double y) {
  for (const sample_file& f : kSampleFiles) {
    const double c = std::floor(x - f.west), r = std::floor(f.north - y);
    if (c < 0 || r < 0 || c >= kSampleColumns || r >= kSampleRows) continue;
    const std::vector<uint8_t> v = sample_bands(f.bands, int32_t(c), int32_t(r));
    return f.bands == 1 ? rgb{v[0], v[0], v[0]} : rgb{v[0], v[1], v[2]};
  }
  return kWhite;
}

inline std::string write_sample_file(platform::temp_dir& dir, const sample_file& f) {
  const std::string path = dir.file(f.name);
  platform::geotiff_writer w;
  EXPECT_TRUE(w.create(path, kSampleColumns, kSampleRows, {f.west, 1, 0, f.north, 0, -1},
                       "EPSG:3004", f.bands));
  for (int32_t r = 0; r < kSampleRows; ++r) {
    std::vector<uint8_t> line;
    for (int32_t c = 0; c < kSampleColumns; ++c) {
      const std::vector<uint8_t> v = sample_bands(f.bands, c, r);
      line.insert(line.end(), v.begin(), v.end());
    }
    EXPECT_TRUE(w.write_line(r, line));
  }
  EXPECT_TRUE(w.finish());
  return path;
}

// A request over the three files.
inline void add_sample_files(platform::temp_dir& dir, CRasterMosaic& request) {
  for (const sample_file& f : kSampleFiles) AddRasterFile(request, write_sample_file(dir, f));
}

inline rgb plane_pixel(const CRasterMosaic& m, int32_t x, int32_t y) {
  const size_t i = size_t(y) * size_t(m.width) + size_t(x);
  return {m.planes[0][i], m.planes[1][i], m.planes[2][i]};
}

// The window (x1, y1 top-left, x2, y2 bottom-right) at an S x S output.
inline void set_window(CRasterMosaic& m, double x1, double y1, double x2, double y2, double s) {
  m.world_window.set(x1, y1, x2, y2);
  m.output_rect.set(0, 0, s, s);
}

}  // namespace velmo::testing
