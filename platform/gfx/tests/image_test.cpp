#include "platform/gfx/graphics.h"
#include "platform/gfx/image_attributes.h"

#include <gtest/gtest.h>

#include <climits>

#include <vector>

namespace gfx = platform::gfx;

namespace {

// A 4x4 image of four 2x2 quadrants: red, green / blue, white.
gfx::Bitmap quadrants() {
  gfx::Bitmap b(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      b.set_pixel(x, y, y < 2 ? (x < 2 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 2 ? 0xFF0000FFu : 0xFFFFFFFFu));
  return b;
}

gfx::Bitmap drawn_with(const gfx::Bitmap& src, const gfx::ImageAttributes& attributes, uint32_t background) {
  gfx::Bitmap out(src.width(), src.height());
  gfx::Graphics g(out);
  g.clear(background);
  g.set_interpolation_mode(gfx::InterpolationMode::kNearestNeighbor);
  g.draw_image(src, gfx::RectF{0, 0, double(src.width()), double(src.height())},
               gfx::RectF{0, 0, double(src.width()), double(src.height())}, &attributes);
  return out;
}

}  // namespace

TEST(ImageAttributes, MatrixThatHalvesAlpha) {
  gfx::ColorMatrix m = gfx::ColorMatrix::identity();
  m.m[3][3] = 0.5f;
  gfx::ImageAttributes attributes;
  attributes.set_color_matrix(m);
  EXPECT_EQ(attributes.apply(0xFF336699u), 0x80336699u);
  EXPECT_EQ(attributes.apply(0x40336699u), 0x20336699u);

  const gfx::Bitmap out = drawn_with(quadrants(), attributes, 0x00000000u);
  EXPECT_EQ(out.get_pixel(0, 0).argb(), 0x80FF0000u);  // copied onto transparent: alpha halved
  EXPECT_EQ(out.get_pixel(3, 3).argb(), 0x80FFFFFFu);
}

TEST(ImageAttributes, MatrixRowsMixChannelsAndTheLastRowAdds) {
  gfx::ColorMatrix m{};  // red takes green, green takes blue, blue takes red; +0.2 on blue
  m.m[1][0] = 1;
  m.m[2][1] = 1;
  m.m[0][2] = 1;
  m.m[3][3] = 1;
  m.m[4][2] = 0.2f;
  gfx::ImageAttributes attributes;
  attributes.set_color_matrix(m);
  EXPECT_EQ(attributes.apply(0xFF102030u), gfx::Color(0xFF, 0x20, 0x30, 0x10 + 51).argb());
  EXPECT_EQ(attributes.apply(0xFFFF0000u), 0xFF0000FFu);  // clamped at 1
}

TEST(ImageAttributes, RemapBlackToRedAndWhiteToTransparent) {
  gfx::Bitmap src(3, 1);
  src.set_pixel(0, 0, 0xFF000000u);
  src.set_pixel(1, 0, 0xFFFFFFFFu);
  src.set_pixel(2, 0, 0xFF808080u);
  gfx::ImageAttributes attributes;
  attributes.set_remap_table({{0xFF000000u, 0xFFFF0000u}, {0xFFFFFFFFu, 0x00000000u}});
  const gfx::Bitmap out = drawn_with(src, attributes, 0xFF00FF00u);
  EXPECT_EQ(out.get_pixel(0, 0).argb(), 0xFFFF0000u);
  EXPECT_EQ(out.get_pixel(1, 0).argb(), 0xFF00FF00u);  // the background shows through
  EXPECT_EQ(out.get_pixel(2, 0).argb(), 0xFF808080u);
}

TEST(ImageAttributes, ColorKeyAndGamma) {
  gfx::ImageAttributes key;
  key.set_color_key(0xFF101010u, 0xFF202020u);
  EXPECT_EQ(key.apply(0xFF151515u), 0u);
  EXPECT_EQ(key.apply(0xFF152515u), 0xFF152515u);

  gfx::ImageAttributes gamma;
  gamma.set_gamma(2.0f);
  EXPECT_EQ(gamma.apply(0xFF80FF00u), gfx::Color(0xFF, 64, 255, 0).argb());
  EXPECT_TRUE(gfx::ImageAttributes().is_identity());
}

TEST(DrawImage, ParallelogramPutsTheCornersWhereTheyBelong) {
  const gfx::Bitmap src = quadrants();
  gfx::Bitmap out(40, 40);
  gfx::Graphics g(out);
  g.set_interpolation_mode(gfx::InterpolationMode::kNearestNeighbor);
  // Rotated a quarter turn clockwise: upper left at (30, 5), upper right at
  // (30, 25), lower left at (10, 5).
  g.draw_image(src, {gfx::PointF{30, 5}, gfx::PointF{30, 25}, gfx::PointF{10, 5}}, gfx::RectF{0, 0, 4, 4});
  EXPECT_EQ(out.get_pixel(28, 7).argb(), 0xFFFF0000u);   // near upper left: red
  EXPECT_EQ(out.get_pixel(28, 23).argb(), 0xFF00FF00u);  // near upper right: green
  EXPECT_EQ(out.get_pixel(12, 7).argb(), 0xFF0000FFu);   // near lower left: blue
  EXPECT_EQ(out.get_pixel(12, 23).argb(), 0xFFFFFFFFu);  // the fourth corner: white
  EXPECT_EQ(out.get_pixel(5, 5).a(), 0);                 // outside
  EXPECT_EQ(out.get_pixel(32, 15).a(), 0);

  // The same through image attributes (the recoloured copy takes the same map).
  gfx::ImageAttributes attributes;
  attributes.set_remap_table({{0xFFFFFFFFu, 0xFF000000u}});
  g.draw_image(src, {gfx::PointF{30, 5}, gfx::PointF{30, 25}, gfx::PointF{10, 5}}, gfx::RectF{0, 0, 4, 4},
               &attributes);
  EXPECT_EQ(out.get_pixel(28, 23).argb(), 0xFF00FF00u);
  EXPECT_EQ(out.get_pixel(12, 23).argb(), 0xFF000000u);
}

TEST(DrawImage, SourceRectangleStretchedIntoDestination) {
  const gfx::Bitmap src = quadrants();
  gfx::Bitmap out(10, 10);
  gfx::Graphics g(out);
  g.set_interpolation_mode(gfx::InterpolationMode::kNearestNeighbor);
  g.draw_image(src, gfx::RectF{0, 0, 10, 10}, gfx::RectF{2, 2, 2, 2});  // the white quadrant only
  EXPECT_EQ(out.get_pixel(0, 0).argb(), 0xFFFFFFFFu);
  EXPECT_EQ(out.get_pixel(9, 9).argb(), 0xFFFFFFFFu);
  g.draw_image(src, 0, 0);  // natural size at the origin
  EXPECT_EQ(out.get_pixel(0, 0).argb(), 0xFFFF0000u);
  EXPECT_EQ(out.get_pixel(3, 3).argb(), 0xFFFFFFFFu);
  EXPECT_EQ(out.get_pixel(5, 5).argb(), 0xFFFFFFFFu);
}

TEST(Bitmap, OverCallerMemorySeesTheCallersWritesAndTheCallerSeesDrawing) {
  const int w = 6, h = 4, stride = 32;  // rows padded beyond w * 4
  std::vector<uint8_t> memory(size_t(stride) * h, 0);
  gfx::Bitmap over(w, h, stride, gfx::PixelFormat::kArgb32, memory.data());
  EXPECT_TRUE(over.over_caller_memory());
  EXPECT_EQ(over.stride(), stride);
  EXPECT_EQ(over.scan0(), memory.data());

  reinterpret_cast<uint32_t*>(memory.data() + 2 * stride)[3] = 0xFF123456u;
  EXPECT_EQ(over.get_pixel(3, 2).argb(), 0xFF123456u);

  gfx::Bitmap copy(w, h);
  {
    gfx::Graphics g(copy);
    g.draw_image(over, 0, 0);
  }
  EXPECT_EQ(copy.get_pixel(3, 2).argb(), 0xFF123456u);

  {
    gfx::Graphics g(over);
    g.fill_rectangle(gfx::SolidBrush(0xFFABCDEFu), 0, 0, 1, 1);
  }
  EXPECT_EQ(reinterpret_cast<uint32_t*>(memory.data())[0], 0xFFABCDEFu);
  EXPECT_EQ(memory[0], 0xEF);  // blue first in memory
}

TEST(Bitmap, RowsTopDownAndLockBits) {
  gfx::Bitmap b(3, 2);
  b.set_pixel(0, 0, 0xFF010203u);
  b.set_pixel(2, 1, 0xFF0A0B0Cu);
  EXPECT_EQ(b.row(1)[2], 0xFF0A0B0Cu);
  EXPECT_EQ(b.stride(), 12);

  gfx::BitmapData data;
  ASSERT_EQ(b.lock_bits(0, 0, 3, 2, gfx::LockMode::kReadWrite, gfx::PixelFormat::kRgb24, &data),
            gfx::Status::kOk);
  EXPECT_EQ(data.stride, 12);  // 9 bytes padded to 4
  EXPECT_EQ(data.scan0[0], 0x03);  // blue, green, red
  EXPECT_EQ(data.scan0[2], 0x01);
  EXPECT_EQ(data.scan0[12 + 6], 0x0C);
  data.scan0[3] = 0x99;  // blue of pixel (1, 0)
  ASSERT_EQ(b.unlock_bits(&data), gfx::Status::kOk);
  EXPECT_EQ(b.get_pixel(1, 0).argb(), 0xFF000099u);

  ASSERT_EQ(b.lock_bits(1, 1, 2, 1, gfx::LockMode::kRead, gfx::PixelFormat::kArgb32, &data), gfx::Status::kOk);
  EXPECT_EQ(reinterpret_cast<uint32_t*>(data.scan0)[1], 0xFF0A0B0Cu);
  b.unlock_bits(&data);
  EXPECT_EQ(b.lock_bits(2, 0, 2, 1, gfx::LockMode::kRead, gfx::PixelFormat::kArgb32, &data),
            gfx::Status::kInvalidParameter);
  // Sizes that would wrap around past the edge are refused too.
  EXPECT_EQ(b.lock_bits(1, 0, INT_MAX, 1, gfx::LockMode::kRead, gfx::PixelFormat::kArgb32, &data),
            gfx::Status::kInvalidParameter);
  EXPECT_EQ(b.lock_bits(0, 1, 1, INT_MAX, gfx::LockMode::kRead, gfx::PixelFormat::kRgb24, &data),
            gfx::Status::kInvalidParameter);
}

TEST(DrawImage, ShrunkenRecolouredImageKeepsExactRemappedColours) {
  // 200x200 of 2x2 black and white checks drawn at 20x20 with the remap:
  // every drawn pixel is red or shows the background, nothing in between.
  gfx::Bitmap src(200, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) src.set_pixel(x, y, ((x / 2 + y / 2) % 2) ? 0xFF000000u : 0xFFFFFFFFu);
  gfx::ImageAttributes attributes;
  attributes.set_remap_table({{0xFF000000u, 0xFFFF0000u}, {0xFFFFFFFFu, 0x00000000u}});
  gfx::Bitmap out(30, 30);
  gfx::Graphics g(out);
  g.clear(0xFF00FF00u);
  g.set_interpolation_mode(gfx::InterpolationMode::kLowQuality);
  g.draw_image(src, gfx::RectF{5, 5, 20, 20}, gfx::RectF{0, 0, 200, 200}, &attributes);
  int red = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const uint32_t c = out.get_pixel(x, y).argb();
      ASSERT_TRUE(c == 0xFFFF0000u || c == 0xFF00FF00u) << x << "," << y << " " << std::hex << c;
      red += c == 0xFFFF0000u;
    }
  EXPECT_GT(red, 0);
  EXPECT_EQ(out.get_pixel(2, 2).argb(), 0xFF00FF00u);
}
