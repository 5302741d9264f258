#include "platform/gfx/graphics.h"

#include <gtest/gtest.h>

namespace gfx = platform::gfx;

TEST(Smoke, FillRect) {
  gfx::Bitmap bmp(10, 10);
  gfx::Graphics g(bmp);
  g.fill_rectangle(gfx::SolidBrush(0xFFFF0000), 2, 2, 3, 3);
  EXPECT_EQ(bmp.get_pixel(2, 2).argb(), 0xFFFF0000u);
  EXPECT_EQ(bmp.get_pixel(5, 5).argb(), 0u);
}
