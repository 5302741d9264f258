#include "platform/gfx/mono_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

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

TEST(MonoBitmap, WideLinesCoverExactlyThePixelsWithinHalfTheWidth) {
  // The rows are filled from their worked-out stretch; every pixel must
  // still be the one the distance to the segment gives, erased or drawn,
  // in every direction, off the edges too, over a raster that is not clear.
  struct Case {
    double x0, y0, x1, y1, width;
  };
  const Case cases[] = {
      {20, 30, 40, 30, 10},         {30, 10, 30, 50, 7},  {5.5, 7.25, 57.75, 41.5, 16},
      {57.75, 41.5, 5.5, 7.25, 16}, {10, 60, 60, 10, 40}, {-20, -15, 30, 25, 24},
      {33, 33, 33, 33, 21},         {2, 50, 61, 49, 3},   {12.3, 3.1, 13.9, 62.2, 80},
      {70, 5, 90, 40, 30},          {31, 2, 32, 63, 1.5},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Random ones too, half of them with whole end points and widths, where
  // pixels lie exactly at the band's edge.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> at(-10, 74), wide(1.01, 50);
  for (int i = 0; i < 400; ++i) {
    Case c{at(rng), at(rng), at(rng), at(rng), wide(rng)};
    if (i % 2 == 0)
      c = {std::trunc(c.x0), std::trunc(c.y0), std::trunc(c.x1), std::trunc(c.y1),
           2 * std::ceil(c.width / 2)};
    all.push_back(c);
  }
  for (const Case& c : all) {
    for (bool value : {true, false}) {
      gfx::MonoBitmap b(64, 64);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) b.set_pixel(x, y, (x * 7 + y * 3) % 5 == 0);
      const gfx::MonoBitmap before = b;
      b.draw_line(c.x0, c.y0, c.x1, c.y1, c.width, value);
      const double vx = c.x1 - c.x0, vy = c.y1 - c.y0, len2 = vx * vx + vy * vy;
      const double r = c.width / 2;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          double t = len2 > 0 ? ((x - c.x0) * vx + (y - c.y0) * vy) / len2 : 0.0;
          t = std::clamp(t, 0.0, 1.0);
          const double ex = c.x0 + t * vx - x, ey = c.y0 + t * vy - y;
          const bool want = ex * ex + ey * ey <= r * r ? value : before.get_pixel(x, y);
          ASSERT_EQ(b.get_pixel(x, y), want)
              << "(" << c.x0 << "," << c.y0 << ")-(" << c.x1 << "," << c.y1 << ") width " << c.width
              << " value " << value << " at " << x << "," << y;
        }
    }
  }
}

TEST(MonoBitmap, FloodFillsMatchAPixelByPixelFill) {
  // Random drawings on bitmaps of awkward widths, filled from every kind of
  // start, against a plain fill that visits one pixel at a time.
  std::mt19937 rng(11);
  for (int round = 0; round < 60; ++round) {
    const int w = 1 + int(rng() % 77), h = 1 + int(rng() % 41);
    gfx::MonoBitmap b(w, h);
    const int density = int(rng() % 4);  // none, sparse, some, half
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.set_pixel(x, y, int(rng() % 8) < density * 2 - 1);
    for (int k = 0; k < 3; ++k)
      b.draw_line(rng() % 80, rng() % 44, rng() % 80, rng() % 44, 1 + rng() % 9, rng() % 2);
    const int sx = int(rng() % unsigned(w)), sy = int(rng() % unsigned(h));
    const bool value = rng() % 2, eight = rng() % 2;
    gfx::MonoBitmap want = b;
    const bool target = want.get_pixel(sx, sy);
    int64_t want_changed = 0;
    if (target != value) {
      std::vector<std::pair<int, int>> todo{{sx, sy}};
      want.set_pixel(sx, sy, value);
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        ++want_changed;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0) == (dy == 0) && !(eight && dx != 0)) continue;
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || want.get_pixel(nx, ny) != target)
              continue;
            want.set_pixel(nx, ny, value);
            todo.push_back({nx, ny});
          }
      }
    }
    SCOPED_TRACE(testing::Message() << "round " << round << ", " << w << " x " << h);
    EXPECT_EQ(b.flood_fill(sx, sy, value, eight), want_changed);
    ASSERT_EQ(std::vector<uint8_t>(b.data(), b.data() + b.size_bytes()),
              std::vector<uint8_t>(want.data(), want.data() + want.size_bytes()));
  }
}
