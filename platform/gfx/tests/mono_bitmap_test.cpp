#include "platform/gfx/mono_bitmap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gfx = platform::gfx;

TEST(MonoBitmap, RowsArePaddedTo32BitsMostSignificantBitFirst) {
  gfx::MonoBitmap b(40, 3);
  EXPECT_EQ(b.stride(), 8);
  EXPECT_EQ(b.size_bytes(), 24u);
  b.set_pixel(0, 1, true);
  b.set_pixel(9, 2, true);
  EXPECT_EQ(b.data()[8], 0x80);
  EXPECT_EQ(b.data()[16 + 1], 0x40);
  EXPECT_TRUE(b.get_pixel(9, 2));
  EXPECT_FALSE(b.get_pixel(-1, 0));
  EXPECT_FALSE(b.get_pixel(40, 0));
  b.clear(true);
  EXPECT_TRUE(b.get_pixel(39, 2));
}

TEST(MonoBitmap, WideLinesHaveRoundEnds) {
  gfx::MonoBitmap b(64, 64);
  b.draw_line(20, 30, 40, 30, 10);
  EXPECT_TRUE(b.get_pixel(30, 25));   // within the band
  EXPECT_FALSE(b.get_pixel(30, 24));
  EXPECT_TRUE(b.get_pixel(15, 30));   // the end's semicircle reaches r past the end
  EXPECT_FALSE(b.get_pixel(14, 30));
  EXPECT_FALSE(b.get_pixel(16, 26));  // but not its corners
  EXPECT_TRUE(b.get_pixel(44, 28));
  b.clear();
  b.draw_line(10, 10, 10, 10, 6);     // a dot
  EXPECT_TRUE(b.get_pixel(13, 10));
  EXPECT_FALSE(b.get_pixel(13, 13));
}

TEST(MonoBitmap, FloodFillIsBoundedByADrawnRing) {
  gfx::MonoBitmap b(80, 80);
  // A closed ring of wide segments around (40, 40).
  const int n = 12;
  for (int i = 0; i < n; ++i) {
    const double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
    b.draw_line(40 + 25 * std::cos(a0), 40 + 25 * std::sin(a0), 40 + 25 * std::cos(a1),
                40 + 25 * std::sin(a1), 4);
  }
  int64_t ring = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) ring += b.get_pixel(x, y);

  const int64_t inside = b.flood_fill(40, 40, true);
  EXPECT_GT(inside, int64_t(M_PI * 21 * 21 * 0.9));
  EXPECT_LT(inside, int64_t(M_PI * 25 * 25));
  EXPECT_TRUE(b.get_pixel(40, 40));
  EXPECT_TRUE(b.get_pixel(40, 20));
  EXPECT_FALSE(b.get_pixel(2, 2));    // outside stays background
  EXPECT_FALSE(b.get_pixel(40, 70));
  EXPECT_EQ(b.flood_fill(40, 40, true), 0);  // already that colour

  // Filling the outside background, then counting, accounts for every pixel.
  const int64_t outside = b.flood_fill(0, 0, true);
  EXPECT_EQ(ring + inside + outside, 80 * 80);
  EXPECT_EQ(b.flood_fill(-1, 5, false), 0);
}

TEST(MonoBitmap, DiagonalGapLeaksOnlyWithCornerNeighbours) {
  // Two background regions touching only at a corner.
  gfx::MonoBitmap b(4, 4);
  b.clear(true);
  b.set_pixel(0, 0, false);
  b.set_pixel(1, 1, false);
  gfx::MonoBitmap c = b;
  EXPECT_EQ(b.flood_fill(0, 0, true), 1);
  EXPECT_EQ(c.flood_fill(0, 0, true, true), 2);
}

TEST(MonoBitmap, FillRectIsHalfOpenAndClipped) {
  gfx::MonoBitmap b(40, 10);
  b.fill_rect(30, 2, 70, 4, true);  // runs off the right edge
  b.fill_rect(-5, -5, 2, 1, true);  // and off the top-left corner
  int64_t set = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) set += b.get_pixel(x, y);
  EXPECT_EQ(set, 10 * 2 + 2 * 1);
  EXPECT_TRUE(b.get_pixel(39, 3));
  EXPECT_FALSE(b.get_pixel(29, 3));
  EXPECT_FALSE(b.get_pixel(35, 4));
  EXPECT_EQ(b.data()[b.stride() * 2 + 4], 0xFF);
  EXPECT_EQ(b.data()[b.stride() * 2 + 5], 0x00);  // the row's padding stays clear
  b.fill_rect(5, 5, 5, 9, true);                  // empty
  EXPECT_FALSE(b.get_pixel(5, 5));
}
