#include "platform/gl/gl_wnd.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "platform/gl/gl.h"
#include "platform/ui/modal_hooks.h"

namespace platform::gl {
namespace {

class DrawnWnd : public GlWnd {
 public:
  std::function<void()> draw;

 protected:
  void OnPaintGL() override {
    if (draw) draw();
  }
};

class GlWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w_.Create(nullptr, 1, {0, 0, 80, 60}));
    w_.ShowWindow(true);
    ui::pump_until_idle();
  }
  void TearDown() override { w_.DestroyWindow(); }
  std::unique_ptr<gfx::Bitmap> shot() {
    const std::string png = dir_.file("shot.png");
    EXPECT_TRUE(ui::save_window_png(w_, png));
    return gfx::Bitmap::from_file(std::string_view(png));
  }
  DrawnWnd w_;
  temp_dir dir_;
};

// NDC shifted so that (0, 0) is the bottom-left corner of the viewport.
void ortho_pixels() {
  matrix_mode(kProjection);
  load_identity();
  translate(-1, -1, 0);
  matrix_mode(kModelview);
  load_identity();
}

TEST_F(GlWndTest, PaintsTessellatedPolygonsTextAndReadsBack) {
  w_.draw = [] {
    viewport(0, 0, 80, 60);
    clear_color(0, 0, 1, 1);
    clear(kColorBufferBit | kDepthBufferBit);
    ortho_pixels();
    color(1, 0, 0);
    // A concave L over the lower-left quarter, which a plain GL polygon
    // would fill across its notch.
    const std::array<double, 3> l[] = {{0, 0, 0},     {1, 0, 0},   {1, 0.4, 0},
                                       {0.4, 0.4, 0}, {0.4, 1, 0}, {0, 1, 0}};
    EXPECT_TRUE(fill_polygon(l));
    EXPECT_FALSE(fill_polygon({}));
    color(1, 1, 1);
    raster_pos(1.2f, 1.4f);
    draw_bitmap_text(kHelvetica18, "MW");
  };
  auto b = shot();
  ASSERT_TRUE(b);
  ASSERT_EQ(b->width(), 80);
  // Window rows run top down.
  auto at = [&](double nx, double ny) {
    return b->get_pixel(int((nx + 1) / 2 * 80), int((1 - ny) / 2 * 60));
  };
  EXPECT_EQ(at(-0.8, -0.8).argb(), 0xFFFF0000u);  // inside the L
  EXPECT_EQ(at(-0.1, -0.8).argb(), 0xFFFF0000u);  // its foot
  EXPECT_EQ(at(-0.2, -0.2).argb(), 0xFF0000FFu);  // the notch stays clear
  EXPECT_EQ(at(0.5, 0.5).argb(), 0xFF0000FFu);
  EXPECT_TRUE(text_available());
  int white = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 40; x < 80; ++x) white += b->get_pixel(x, y).argb() == 0xFFFFFFFFu;
  EXPECT_GT(white, 20);  // the glyphs' pixels
  EXPECT_GE(w_.frames(), 1);
}

TEST_F(GlWndTest, HandlersReadTheLastFrameAfterwards) {
  w_.draw = [] {
    viewport(10, 5, 60, 50);
    clear_color(0, 0, 0, 0);
    clear(kColorBufferBit | kDepthBufferBit);
    enable(kDepthTest);
    matrix_mode(kProjection);
    load_identity();
    perspective(45, 60.0 / 50.0, 1, 100);
    matrix_mode(kModelview);
    load_identity();
    color(0, 1, 0);
    begin(kQuads);
    for (auto [x, y] : {std::pair{-50, -50}, {50, -50}, {50, 50}, {-50, 50}})
      vertex(float(x), float(y), -10);
    end();
  };
  shot();
  ASSERT_TRUE(w_.MakeCurrent());
  EXPECT_EQ(get_viewport(), (std::array<int32_t, 4>{10, 5, 60, 50}));
  std::array<double, 3> p{};
  ASSERT_TRUE(unproject_pixel(40, 30, p));
  EXPECT_NEAR(p[0], 0, 0.2);
  EXPECT_NEAR(p[1], 0, 0.2);
  EXPECT_NEAR(p[2], -10, 0.01);
  const std::vector<uint8_t> rgb = read_pixels_rgb(0, 0, 20, 10);
  ASSERT_EQ(rgb.size(), 600u);
  EXPECT_EQ(rgb[0], 0);                          // outside the viewport: the clear colour
  EXPECT_EQ(rgb[3 * 15 + 3 * 20 * 8 + 1], 255);  // pixel (15, 8): green
  EXPECT_EQ(get_error(), kNoError);
  EXPECT_FALSE(error_text(0x0500).empty());  // GL_INVALID_ENUM
  w_.DoneCurrent();
}

}  // namespace
}  // namespace platform::gl
