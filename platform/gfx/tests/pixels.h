// Small helpers for reading test bitmaps.
#pragma once

#include "platform/gfx/bitmap.h"

#include <string>

namespace gfx_test {

// Rows of the bitmap as text: '#' where the pixel equals `ink`, '.' otherwise.
inline std::string ascii(const platform::gfx::Bitmap& b, platform::gfx::Color ink) {
  std::string s;
  for (int y = 0; y < b.height(); ++y) {
    for (int x = 0; x < b.width(); ++x) s += b.get_pixel(x, y) == ink ? '#' : '.';
    s += '\n';
  }
  return s;
}

// Number of pixels with alpha above 127 in the rectangle.
inline int inked(const platform::gfx::Bitmap& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += b.get_pixel(x, y).a() > 127;
  return n;
}

// Whether some pixel is neither transparent nor opaque (edge smoothing).
inline bool has_partial_alpha(const platform::gfx::Bitmap& b) {
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.get_pixel(x, y).a() != 0 && b.get_pixel(x, y).a() != 255) return true;
  return false;
}

// The bounding box of pixels with alpha above 127; width -1 when none.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  double cx() const { return (x0 + x1 + 1) / 2.0; }
  double cy() const { return (y0 + y1 + 1) / 2.0; }
  bool empty() const { return x1 < 0; }
};
inline Box ink_box(const platform::gfx::Bitmap& b) {
  Box box;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.get_pixel(x, y).a() > 127) {
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x);
        box.y1 = std::max(box.y1, y);
      }
  return box;
}

}  // namespace gfx_test
