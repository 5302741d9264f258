#include <gtest/gtest.h>

#include <string>

#include "fieldviewer/led_bitmap.h"
#include "fieldviewer/led_indicator.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/modal_hooks.h"

namespace velmo {
namespace {

namespace gfx = platform::gfx;

constexpr gfx::Color kBack(10, 20, 30);

class TestLed : public CLed {
 public:
  using CLed::OnTimer;
};

class LedTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { register_led_bitmap(); }

  // The LED drawn over a plain background in a client of `w` x `h`.
  static std::unique_ptr<gfx::Bitmap> Drawn(int w, int h, int32_t state, int32_t row,
                                            int32_t offset = 0) {
    TestLed led;
    EXPECT_TRUE(led.Create(nullptr, 1043, {0, 0, w, h}));
    auto out = std::make_unique<gfx::Bitmap>(w, h, gfx::PixelFormat::kRgb32);
    gfx::Graphics g(*out);
    g.clear(kBack);
    led.Draw(state, g, row, offset);
    return out;
  }
};

// The bounding box of the pixels that are not the background.
struct box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
box ink(const gfx::Bitmap& b) {
  box r;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.get_pixel(x, y).argb() != kBack.argb()) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x);
        r.bottom = std::max(r.bottom, y);
      }
  return r;
}

TEST_F(LedTest, TheLedIsCentredWhenItFitsAndAtTheCornerWhenItDoesNot) {
  struct Case {
    int w, h;
    int left, top;  // where the 16 x 16 square goes
  };
  const Case cases[] = {
      {30, 20, 7, 2}, {16, 16, 0, 0}, {40, 41, 12, 12}, {15, 30, 0, 0}, {30, 12, 0, 0}};
  // The strip's LEDs fill 2..14 of their tile (with the rim).
  for (const Case& c : cases) {
    auto b = Drawn(c.w, c.h, kLedOn, kLedSquareGreen);
    box r = ink(*b);
    EXPECT_EQ(r.left, c.left + 2) << c.w << "x" << c.h;
    EXPECT_EQ(r.top, c.top + 2) << c.w << "x" << c.h;
    EXPECT_EQ(r.right, std::min(c.left + 14, c.w - 1)) << c.w << "x" << c.h;
    EXPECT_EQ(r.bottom, std::min(c.top + 14, c.h - 1)) << c.w << "x" << c.h;
  }
}

TEST_F(LedTest, RowAndStatePickTheTileAndMagentaIsTransparent) {
  struct Case {
    const char* name;
    int32_t state, row, offset;
    bool round;
    int red, green, blue;  // which channels are strong at the centre
  };
  const Case cases[] = {
      {"round green on", kLedOn, kLedRoundGreen, 0, true, 0, 2, 0},
      {"round green off", kLedOff, kLedRoundGreen, 0, true, 0, 1, 0},
      {"round green disabled", kLedDisabled, kLedRoundGreen, 0, true, 1, 1, 1},
      {"square red on", kLedOn, kLedSquareRed, 0, false, 2, 0, 0},
      {"round red plus an offset of 48: round blue", kLedOn, kLedRoundRed, 48, true, 0, 0, 2},
  };
  // 0: below 30, 1: 60..200, 2: above 200.
  auto level = [](int v) { return v < 30 ? 0 : v > 200 ? 2 : v >= 60 ? 1 : -1; };
  for (const Case& c : cases) {
    auto b = Drawn(30, 20, c.state, c.row, c.offset);
    gfx::Color centre = b->get_pixel(7 + 8, 2 + 8);
    EXPECT_EQ(level(centre.r()), c.red) << c.name;
    EXPECT_EQ(level(centre.g()), c.green) << c.name;
    EXPECT_EQ(level(centre.b()), c.blue) << c.name;
    // The tile's corners are magenta in the strip and keep the background.
    EXPECT_EQ(b->get_pixel(7, 2).argb(), kBack.argb()) << c.name;
    EXPECT_EQ(b->get_pixel(7 + 15, 2 + 15).argb(), kBack.argb()) << c.name;
    // A round LED leaves the corner of its body open; a square one fills it.
    EXPECT_EQ(b->get_pixel(7 + 3, 2 + 3).argb() == kBack.argb(), c.round) << c.name;
  }
}

TEST_F(LedTest, TheStripHasThePartsSizeAndMagentaOutsideTheLeds) {
  auto strip = gfx::Bitmap::from_memory(make_led_bitmap_png());
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->width(), 48);
  EXPECT_EQ(strip->height(), 128);
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 3; ++col) {
      EXPECT_EQ(strip->get_pixel(col * 16, row * 16).argb(), gfx::Color(255, 0, 255).argb());
      EXPECT_EQ(strip->get_pixel(col * 16 + 15, row * 16 + 15).argb(),
                gfx::Color(255, 0, 255).argb());
      EXPECT_NE(strip->get_pixel(col * 16 + 8, row * 16 + 8).argb(),
                gfx::Color(255, 0, 255).argb());
    }
}

TEST_F(LedTest, PaintingDrawsTheFieldsAndTimerOneTurnsTheLedOff) {
  TestLed led;
  ASSERT_TRUE(led.Create(nullptr, 1043, {0, 0, 30, 20}));
  led.row = kLedRoundGreen;
  led.state = kLedOn;
  led.blink_timer = true;
  auto on = platform::ui::grab_window(led);
  ASSERT_NE(on, nullptr);
  EXPECT_GT(on->get_pixel(15, 10).g(), 200);
  led.OnTimer(2);
  EXPECT_EQ(led.state, kLedOn) << "only timer 1 turns it off";
  led.OnTimer(1);
  EXPECT_EQ(led.state, kLedOff);
  EXPECT_FALSE(led.blink_timer);
  auto off = platform::ui::grab_window(led);
  EXPECT_LT(off->get_pixel(15, 10).g(), 130);
  EXPECT_GT(off->get_pixel(15, 10).g(), 60);
}

}  // namespace
}  // namespace velmo
