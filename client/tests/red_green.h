// How two grabs of the same orthophoto view differ in red against green:
// an infrared flight shows the same ground with the two swapped.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "platform/gfx/bitmap.h"

namespace velmo::testing {

// Of the pixels of `a` clearly redder or clearly greener than they are the
// other (by over 30 levels), how many there are and the share of those
// whose order `b`, of the same size, turns round: red and green swapped
// give nearly 1, the same picture 0. Only the upper three quarters count,
// above the bottom line's caption and scale bar.
struct red_green_swap {
  double coloured = 0, turned = 0;  // shares of the pixels and of the coloured
};
inline red_green_swap compare_red_green(const platform::gfx::Bitmap& a,
                                        const platform::gfx::Bitmap& b) {
  const int h = a.height() * 3 / 4;
  int64_t coloured = 0, turned = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < a.width(); ++x) {
      const platform::gfx::Color p = a.get_pixel(x, y), q = b.get_pixel(x, y);
      const int ap = p.r() - p.g(), bq = q.r() - q.g();
      if (std::abs(ap) <= 30) continue;
      ++coloured;
      if ((ap > 0) != (bq > 0)) ++turned;
    }
  red_green_swap s;
  s.coloured = h > 0 ? double(coloured) / (double(a.width()) * h) : 0;
  s.turned = coloured ? double(turned) / double(coloured) : 0;
  return s;
}

}  // namespace velmo::testing
