#include "platform/gfx/graphics.h"
#include "pixels.h"

#include <gtest/gtest.h>

namespace gfx = platform::gfx;
using gfx_test::ink_box;

namespace {

constexpr uint32_t kInk = 0xFF000000u;

std::string row_text(const gfx::Bitmap& b, int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x < x1; ++x) s += b.get_pixel(x, y).argb() == kInk ? '#' : '.';
  return s;
}

}  // namespace

TEST(Pen, DashStylesRepeatTheirPatternInPenWidths) {
  struct Case {
    gfx::DashStyle style;
    const char* row;  // pixels 0-15 of a one-pixel line from x 0
  };
  const Case cases[] = {
      {gfx::DashStyle::kSolid, "################"},
      {gfx::DashStyle::kDot, "#.#.#.#.#.#.#.#."},
      {gfx::DashStyle::kDash, "###.###.###.###."},
      {gfx::DashStyle::kDashDot, "###.#.###.#.###."},
      {gfx::DashStyle::kDashDotDot, "###.#.#.###.#.#."},
  };
  for (const Case& c : cases) {
    gfx::Bitmap bmp(20, 5);
    gfx::Graphics g(bmp);
    gfx::Pen pen(kInk, 1);
    pen.set_dash_style(c.style);
    g.draw_line(pen, 0, 2, 19, 2);
    EXPECT_EQ(row_text(bmp, 2, 0, 16), c.row) << int(c.style);
    EXPECT_EQ(gfx_test::inked(bmp, 0, 0, 20, 2) + gfx_test::inked(bmp, 0, 3, 20, 5), 0);
  }
}

TEST(Pen, WideDottedPenScalesItsDotsWithTheWidth) {
  gfx::Bitmap bmp(24, 8);
  gfx::Graphics g(bmp);
  gfx::Pen pen(kInk, 3);
  pen.set_dash_style(gfx::DashStyle::kDot);
  g.draw_line(pen, 0, 4, 24, 4);
  EXPECT_EQ(row_text(bmp, 4, 0, 24), "###...###...###...###...");
}

TEST(Pen, WidthAndCapsWithinOnePixel) {
  struct Case {
    gfx::LineCap cap;
    double width;
    double reach;  // how far past each end point the ink goes
  };
  const Case cases[] = {
      {gfx::LineCap::kFlat, 6, 0},
      {gfx::LineCap::kSquare, 6, 3},
      {gfx::LineCap::kRound, 6, 3},
      {gfx::LineCap::kFlat, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.cap));
    gfx::Bitmap bmp(60, 30);
    gfx::Graphics g(bmp);
    gfx::Pen pen(kInk, c.width);
    pen.set_line_caps(c.cap, c.cap);
    g.draw_line(pen, 20, 15, 40, 15);
    const gfx_test::Box box = ink_box(bmp);
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.x0, 20 - c.reach, 1);
    EXPECT_NEAR(box.x1 + 1, 40 + c.reach, 1);
    EXPECT_NEAR(box.y1 - box.y0 + 1, c.width, 1);
    EXPECT_NEAR(box.cy(), 15, 1);
  }
}

TEST(Pen, MixedCapsAreDrawnAtTheirOwnEnd) {
  gfx::Bitmap bmp(60, 30);
  gfx::Graphics g(bmp);
  gfx::Pen pen(kInk, 6);
  pen.set_line_caps(gfx::LineCap::kFlat, gfx::LineCap::kRound);
  g.draw_line(pen, 20, 15, 40, 15);
  const gfx_test::Box box = ink_box(bmp);
  EXPECT_NEAR(box.x0, 20, 1);
  EXPECT_NEAR(box.x1 + 1, 43, 1);
}

TEST(Pen, ArrowAnchorPointsAtTheEndAndIsWiderThanTheLine) {
  gfx::Bitmap bmp(40, 20);
  gfx::Graphics g(bmp);
  gfx::Pen pen(kInk, 1);
  pen.set_end_cap(gfx::LineCap::kArrowAnchor);
  g.draw_line(pen, 30, 10, 5, 10);  // drawn right to left: the arrow is at x 5
  const gfx_test::Box box = ink_box(bmp);
  EXPECT_NEAR(box.x0, 5, 1);
  EXPECT_NEAR(box.x1 + 1, 30, 1);
  // Thick just behind the tip, one pixel at the tail.
  EXPECT_GE(gfx_test::inked(bmp, 8, 0, 9, 20), 3);
  EXPECT_EQ(gfx_test::inked(bmp, 25, 0, 26, 20), 1);
}

TEST(Pen, ZeroWidthIsOneDevicePixelWhateverTheScale) {
  gfx::Bitmap bmp(40, 40);
  gfx::Graphics g(bmp);
  g.scale_transform(4, 4);
  g.draw_line(gfx::Pen(kInk, 0), 1, 5, 9, 5);
  EXPECT_EQ(gfx_test::inked(bmp, 10, 0, 11, 40), 1);
  g.draw_line(gfx::Pen(kInk, 1), 1, 2, 9, 2);  // one world unit: four pixels
  EXPECT_NEAR(gfx_test::inked(bmp, 20, 0, 21, 15), 4, 1);
}
