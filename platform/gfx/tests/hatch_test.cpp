#include "platform/gfx/graphics.h"
#include "platform/gfx/hatch.h"

#include <gtest/gtest.h>

#include <bitset>
#include <string>

namespace gfx = platform::gfx;

namespace {

constexpr uint32_t kFore = 0xFF102030u;
constexpr uint32_t kBack = 0xFFE0D0C0u;

// Fills a 16x16 bitmap with the style and returns its top-left 8x8 tile as
// text ('#' foreground, '.' background, '?' anything else).
std::string filled_tile(int style, gfx::Bitmap* out = nullptr) {
  gfx::Bitmap bmp(16, 16);
  {
    gfx::Graphics g(bmp);
    g.fill_rectangle(gfx::HatchBrush(style, kFore, kBack), 0, 0, 16, 16);
  }
  std::string s;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const uint32_t c = bmp.get_pixel(x, y).argb();
      s += c == kFore ? '#' : c == kBack ? '.' : '?';
    }
    s += '\n';
  }
  if (out) *out = std::move(bmp);
  return s;
}

std::string tile_of(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) (s += r) += '\n';
  return s;
}

}  // namespace

TEST(Hatch, EveryStyleFillsItsPatternInItsTwoColoursAndTilesEvery8Pixels) {
  for (int style = 0; style < gfx::kHatchStyleCount; ++style) {
    SCOPED_TRACE(style);
    gfx::Bitmap bmp(1, 1);
    filled_tile(style, &bmp);
    int fore = 0, back = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const uint32_t want = gfx::hatch_bit(style, x, y) ? kFore : kBack;
        ASSERT_EQ(bmp.get_pixel(x, y).argb(), want) << x << "," << y;
        ASSERT_EQ(bmp.get_pixel(x, y), bmp.get_pixel(x % 8, y % 8));
        (want == kFore ? fore : back)++;
      }
    }
    EXPECT_GT(fore, 0);
    EXPECT_GT(back, 0);
  }
}

TEST(Hatch, NamedStylesHaveTheirShapes) {
  struct Case {
    int style;
    std::string tile;
  };
  const Case cases[] = {
      {0, tile_of({"########", "........", "........", "........", "........", "........", "........", "........"})},
      {1, tile_of({"#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."})},
      {2, tile_of({"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"})},
      {3, tile_of({".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......", "#......."})},
      {4, tile_of({"########", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."})},
      {5, tile_of({"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.", "#......#"})},
      {12, tile_of({"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"})},
      {24, tile_of({"#...#...", "#...#...", "#...#...", "#...#...", "#...#...", "#...#...", "#...#...", "#...#..."})},
      {25, tile_of({"########", "........", "........", "........", "########", "........", "........", "........"})},
      {48, tile_of({"########", "#...#...", "#...#...", "#...#...", "########", "#...#...", "#...#...", "#...#..."})},
  };
  for (const Case& c : cases) EXPECT_EQ(filled_tile(c.style), c.tile) << "style " << c.style;
}

TEST(Hatch, PercentStylesDarkenStepByStepNearTheirNames) {
  const int percents[] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
  int previous = 0;
  gfx::HatchPattern previous_pattern{};
  for (int i = 0; i < 12; ++i) {
    const gfx::HatchPattern& p = gfx::hatch_pattern(6 + i);
    int set = 0;
    for (uint8_t row : p) set += int(std::bitset<8>(row).count());
    EXPECT_NEAR(set * 100.0 / 64, percents[i], 2.5) << "style " << 6 + i;
    EXPECT_GT(set, previous);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(p[r] & previous_pattern[r], previous_pattern[r]);
    previous = set;
    previous_pattern = p;
  }
}

TEST(Hatch, PatternStaysOnTheDeviceGridUnderATransform) {
  gfx::Bitmap plain(1, 1);
  filled_tile(int(gfx::HatchStyle::kSmallConfetti), &plain);
  gfx::Bitmap moved(16, 16);
  {
    gfx::Graphics g(moved);
    g.translate_transform(3, 5);
    g.fill_rectangle(gfx::HatchBrush(gfx::HatchStyle::kSmallConfetti, kFore, kBack), -3, -5, 16, 16);
  }
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(moved.get_pixel(x, y), plain.get_pixel(x, y)) << x << "," << y;
}

TEST(Hatch, StyleOutsideTheTableDrawsNothingAndReportsIt) {
  gfx::Bitmap bmp(8, 8);
  gfx::Graphics g(bmp);
  g.fill_rectangle(gfx::HatchBrush(53, kFore, kBack), 0, 0, 8, 8);
  EXPECT_EQ(g.last_status(), gfx::Status::kInvalidParameter);
  EXPECT_EQ(bmp.get_pixel(3, 3).argb(), 0u);
  EXPECT_FALSE(gfx::HatchBrush(-1, kFore).valid());
}

TEST(Hatch, TransparentBackgroundLeavesTheTargetShowing) {
  gfx::Bitmap bmp(8, 8);
  gfx::Graphics g(bmp);
  g.clear(0xFF00FF00u);
  g.fill_rectangle(gfx::HatchBrush(gfx::HatchStyle::kHorizontal, kFore, 0x00000000u), 0, 0, 8, 8);
  EXPECT_EQ(bmp.get_pixel(4, 0).argb(), kFore);
  EXPECT_EQ(bmp.get_pixel(4, 1).argb(), 0xFF00FF00u);
}
