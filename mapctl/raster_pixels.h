// The pixels of a locked working raster as the fills, the contour tracer and
// the crown detector see them: 32-bit ARGB words, row y at scan0 + y *
// pitch words, row 0 at the south edge of the raster's extent. A pixel box
// is inclusive on all four sides.
//
// Rasters are at most kMaxRasterSide pixels in each direction: the seed
// fills keep coordinates in 16 bits.
//
// A grid borrows the pixel memory of its raster (valid while the raster is
// locked); plain values, no locking.
#pragma once

#include <cstdint>

namespace velmo {

inline constexpr uint32_t kRasterClear = 0x00000000u;   // a fresh bitmap
inline constexpr uint32_t kRasterFilled = 0xFF000000u;  // opaque black
inline constexpr uint32_t kRasterTraced = 0xFFFF0000u;  // opaque red
inline constexpr uint32_t kRasterWhite = 0xFFFFFFFFu;   // background of masks
inline constexpr uint32_t kRasterFrame = 0xFFFFFF00u;   // opaque yellow

inline constexpr int32_t kMaxRasterSide = 32767;
inline constexpr int64_t kMaxRasterPixels = int64_t(64) * 1024 * 1024;

struct pixel_box {
  int32_t min_x = 0, max_x = -1, min_y = 0, max_y = -1;

  bool contains(int32_t x, int32_t y) const {
    return x >= min_x && x <= max_x && y >= min_y && y <= max_y;
  }
  friend bool operator==(const pixel_box&, const pixel_box&) = default;
};

struct pixel_grid {
  uint32_t* scan0 = nullptr;
  int32_t width = 0, height = 0;
  int32_t pitch = 0;  // words from one row to the next

  bool empty() const { return !scan0 || width <= 0 || height <= 0; }
  bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t& at(int32_t x, int32_t y) const { return scan0[int64_t(y) * pitch + x]; }
  uint32_t* row(int32_t y) const { return scan0 + int64_t(y) * pitch; }
  pixel_box whole() const { return {0, width - 1, 0, height - 1}; }
};

}  // namespace velmo
