#include "fieldviewer/led_bitmap.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pen.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace gfx = platform::gfx;

namespace {

constexpr int kTile = 16;

struct led_colours {
  gfx::Color on;
  gfx::Color off;
};

// Red, green, yellow, blue.
constexpr led_colours kHues[] = {
    {gfx::Color(255, 20, 20), gfx::Color(110, 0, 0)},
    {gfx::Color(20, 255, 20), gfx::Color(0, 100, 0)},
    {gfx::Color(255, 240, 20), gfx::Color(120, 110, 0)},
    {gfx::Color(20, 20, 255), gfx::Color(0, 0, 110)},
};
constexpr gfx::Color kDisabled(160, 160, 160);
constexpr gfx::Color kRim(40, 40, 40);

}  // namespace

std::vector<uint8_t> make_led_bitmap_png() {
  gfx::Bitmap strip(3 * kTile, 8 * kTile, gfx::PixelFormat::kArgb32);
  gfx::Graphics g(strip);
  // No smoothing: edge pixels blended with magenta would not be keyed out.
  g.set_smoothing_mode(gfx::SmoothingMode::kNone);
  g.clear(gfx::Color(255, 0, 255));
  for (int row = 0; row < 8; ++row) {
    const bool round = row < 4;
    const led_colours& hue = kHues[row % 4];
    const gfx::Color fills[3] = {hue.on, hue.off, kDisabled};
    for (int col = 0; col < 3; ++col) {
      const gfx::RectF body{col * kTile + 2.0, row * kTile + 2.0, 12.0, 12.0};
      const gfx::SolidBrush fill(fills[col]);
      const gfx::Pen rim(kRim, 1);
      if (round) {
        g.fill_ellipse(fill, body);
        g.draw_ellipse(rim, body);
      } else {
        g.fill_rectangle(fill, body);
        g.draw_rectangle(rim, body);
      }
    }
  }
  std::vector<uint8_t> png;
  gfx::encode_image(strip, "image/png", &png);
  return png;
}

void register_led_bitmap() {
  platform::ui::resources::add_bitmap(kLedBitmapId, make_led_bitmap_png());
}

}  // namespace velmo
