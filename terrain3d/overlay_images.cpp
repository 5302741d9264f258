#include "terrain3d/overlay_images.h"

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pen.h"
#include "platform/ui/resources.h"

namespace terrain3d {
namespace {

using platform::gfx::Bitmap;
using platform::gfx::Color;
using platform::gfx::Graphics;
using platform::gfx::Pen;
using platform::gfx::PointF;
using platform::gfx::RectF;
using platform::gfx::SolidBrush;

const Color kButtonFace(200, 200, 200);
const Color kInk(30, 30, 30);

void add(int32_t id, const Bitmap& b) {
  std::vector<uint8_t> png;
  if (platform::gfx::encode_image(b, "image/png", &png) == platform::gfx::Status::kOk)
    platform::ui::resources::add_bitmap(id, std::move(png));
}

void button_frame(Graphics& g, double x) {
  g.fill_rectangle(SolidBrush(kButtonFace), x, 0, 32, 32);
  g.draw_rectangle(Pen(Color(120, 120, 120)), x + 0.5, 0.5, 31, 31);
}

void picture_icon(Graphics& g, double x) {
  g.fill_rectangle(SolidBrush(Color(90, 150, 220)), x + 5, 7, 22, 18);
  const PointF hill[] = {{x + 5, 25}, {x + 13, 14}, {x + 19, 20}, {x + 23, 16}, {x + 27, 25}};
  g.fill_polygon(SolidBrush(Color(40, 140, 40)), hill);
  g.draw_rectangle(Pen(kInk), x + 5, 7, 22, 18);
}

Bitmap toolbar() {
  Bitmap b(192, 32, platform::gfx::PixelFormat::kRgb32);
  Graphics g(b);
  g.set_smoothing_mode(platform::gfx::SmoothingMode::kHighQuality);
  for (int k = 0; k < 6; ++k) button_frame(g, 32.0 * k);
  // 0 reset: a circular arrow.
  g.draw_arc(Pen(kInk, 3), RectF{7, 7, 18, 18}, 30, 300);
  const PointF head[] = {{24, 4}, {27, 13}, {18, 12}};
  g.fill_polygon(SolidBrush(kInk), head);
  // 1 parcel flag.
  g.draw_line(Pen(kInk, 2), 41, 5, 41, 28);
  const PointF flag[] = {{42, 5}, {58, 10}, {42, 16}};
  g.fill_polygon(SolidBrush(Color(200, 0, 0)), flag);
  // 2 picture.
  picture_icon(g, 64);
  // 3 diskette.
  g.fill_rectangle(SolidBrush(Color(40, 60, 140)), 101, 5, 22, 22);
  g.fill_rectangle(SolidBrush(Color(230, 230, 230)), 105, 5, 14, 8);
  g.fill_rectangle(SolidBrush(Color(250, 250, 250)), 104, 17, 16, 10);
  // 4 drawing tools: a ruler and a pencil.
  g.fill_rectangle(SolidBrush(Color(230, 200, 60)), 132, 20, 24, 6);
  for (int t = 0; t < 6; ++t) g.draw_line(Pen(kInk), 134 + 4 * t, 20, 134 + 4 * t, 23);
  g.draw_line(Pen(Color(200, 60, 40), 4), 136, 16, 152, 4);
  // 5 information.
  g.fill_ellipse(SolidBrush(Color(40, 90, 200)), RectF{166, 4, 24, 24});
  g.fill_rectangle(SolidBrush(Color(255, 255, 255)), 176, 14, 4, 10);
  g.fill_ellipse(SolidBrush(Color(255, 255, 255)), RectF{175.5, 8, 5, 5});
  return b;
}

Bitmap texture_buttons() {
  Bitmap b(96, 32, platform::gfx::PixelFormat::kRgb32);
  Graphics g(b);
  g.set_smoothing_mode(platform::gfx::SmoothingMode::kHighQuality);
  g.set_text_rendering_hint(platform::gfx::TextRenderingHint::kAntiAlias);
  const platform::gfx::Font font("Arial", 9, platform::gfx::kFontBold);
  for (int k = 0; k < 3; ++k) {
    button_frame(g, 32.0 * k);
    picture_icon(g, 32.0 * k);
    g.fill_rectangle(SolidBrush(Color(255, 255, 255)), 32.0 * k + 19, 17, 11, 13);
    g.draw_string(std::to_string(k + 1), font, SolidBrush(kInk), PointF{32.0f * k + 20, 16});
  }
  return b;
}

Bitmap compass() {
  Bitmap b(100, 100, platform::gfx::PixelFormat::kRgb32);
  Graphics g(b);
  g.set_smoothing_mode(platform::gfx::SmoothingMode::kHighQuality);
  g.set_text_rendering_hint(platform::gfx::TextRenderingHint::kAntiAlias);
  g.clear(Color(0, 0, 0));
  g.fill_ellipse(SolidBrush(Color(235, 235, 220)), RectF{6, 6, 88, 88});
  g.draw_ellipse(Pen(kInk, 2), RectF{6, 6, 88, 88});
  const PointF north[] = {{50, 14}, {57, 50}, {43, 50}};
  const PointF south[] = {{50, 86}, {57, 50}, {43, 50}};
  g.fill_polygon(SolidBrush(Color(200, 0, 0)), north);
  g.fill_polygon(SolidBrush(Color(60, 60, 60)), south);
  const platform::gfx::Font font("Arial", 9, platform::gfx::kFontBold);
  const SolidBrush ink(kInk);
  g.draw_string(std::string_view("N"), font, ink, PointF{45, 0});
  g.draw_string(std::string_view("S"), font, ink, PointF{45, 86});
  g.draw_string(std::string_view("W"), font, ink, PointF{0, 43});
  g.draw_string(std::string_view("E"), font, ink, PointF{88, 43});
  return b;
}

Bitmap inclinometer() {
  Bitmap b(50, 50, platform::gfx::PixelFormat::kRgb32);
  Graphics g(b);
  g.set_smoothing_mode(platform::gfx::SmoothingMode::kHighQuality);
  g.clear(Color(0, 0, 0));
  g.draw_ellipse(Pen(Color(0, 160, 0), 2), RectF{3, 3, 44, 44});
  g.draw_line(Pen(Color(0, 220, 0), 4), 6, 25, 44, 25);
  g.fill_ellipse(SolidBrush(Color(0, 220, 0)), RectF{20, 20, 10, 10});
  return b;
}

}  // namespace

void register_overlay_images() {
  static std::once_flag once;
  std::call_once(once, [] {
    add(kToolbarBitmap, toolbar());
    add(kTextureButtonBitmap, texture_buttons());
    add(kCompassBitmap, compass());
    add(kInclinometerBitmap, inclinometer());
  });
}

}  // namespace terrain3d
