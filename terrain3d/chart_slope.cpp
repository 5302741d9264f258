#include "terrain3d/chart_slope.h"

#include <cmath>
#include <limits>

#include "platform/base/numtext.h"
#include "platform/gfx/graphics.h"

namespace terrain3d {
namespace {

using platform::gfx::Font;
using platform::gfx::Graphics;
using platform::gfx::Pen;
using platform::gfx::PointF;
using platform::gfx::RectF;
using platform::gfx::SolidBrush;

constexpr double kPi = 3.141592653589793;

// Toward zero, held within the 32-bit range (NaN gives 0).
int32_t truncate_int(double v) {
  if (!(v == v)) return 0;
  if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

double radians(double degrees) { return degrees * kPi / 180.0; }

}  // namespace

slope_panel slope_panel_values(const std::string& longitude, const std::string& latitude,
                               int32_t altitude, int32_t slope, int32_t direction) {
  slope_panel p;
  p.longitude = longitude;
  p.latitude = latitude;
  p.altitude = platform::format_int(altitude);
  p.degrees = platform::format_int(slope);
  const double s = radians(slope);
  p.percent = platform::format_int(truncate_int(100 * std::tan(s)));
  int64_t shown = int64_t(direction) - 2;
  if (shown < 0) shown += 360;
  p.direction = platform::format_int(shown);
  p.slope_needle_end = {truncate_int(20 + 50 * std::cos(s)), truncate_int(160 - 50 * std::sin(s))};
  const double q = radians(double(direction) - 2 + 90);
  p.direction_needle_end = {truncate_int(165 - 15 * std::cos(q)), truncate_int(135 - 15 * std::sin(q))};
  return p;
}

void draw_slope_panel(Graphics& g, int32_t w, int32_t h, const slope_panel& p) {
  g.fill_rectangle(SolidBrush(0xFFD2E6C8), RectF{0, -15, double(w), double(h)});

  const SolidBrush box_fill(0xC8D2D2D2), dial_back(0xC8A0AAB4), dial_face(0xC819193C);
  const SolidBrush ink(0xC8000000), letters(0xFFFFFFFF);
  const Pen box_pen(0xC8000000, 1), needle(0xFFFFFF00, 2);
  const Font title(u"Tahoma", 11, platform::gfx::kFontBold, platform::gfx::Unit::kPixel);
  const Font text(u"Tahoma", 11, platform::gfx::kFontRegular, platform::gfx::Unit::kPixel);
  const Font small(u"Tahoma", 9, platform::gfx::kFontRegular, platform::gfx::Unit::kPixel);

  auto label = [&](const Font& f, const char* s, double x, double y) {
    g.draw_string(std::string_view(s), f, ink, PointF{x, y});
  };
  auto box = [&](const std::string& value, RectF r, PointF at) {
    g.fill_rectangle(box_fill, r);
    g.draw_rectangle(box_pen, r);
    g.draw_string(std::string_view(value), text, ink, at);
  };

  label(title, "Coordinate punto", 15, 13);
  label(text, "Longitudine", 15, 28);
  box(p.longitude, {15, 41, 65, 18}, {15, 43});
  label(text, "Latitudine", 95, 28);
  box(p.latitude, {95, 41, 65, 18}, {95, 43});
  label(text, "Altitudine", 175, 28);
  box(p.altitude, {175, 41, 65, 18}, {175, 43});

  label(title, "Pendenza", 15, 75);
  g.fill_rectangle(dial_back, RectF{15, 105, 60, 60});
  g.fill_pie(dial_face, RectF{-30, 110, 100, 100}, 270, 90);
  g.draw_line(needle, PointF{20, 160}, PointF{double(p.slope_needle_end.x), double(p.slope_needle_end.y)});
  label(text, "Gradi", 85, 90);
  box(p.degrees, {85, 105, 30, 18}, {85, 108});
  label(text, "%", 85, 130);
  box(p.percent, {85, 145, 30, 18}, {85, 148});

  label(title, "Dir.Max.Pend.", 135, 75);
  g.fill_rectangle(dial_back, RectF{135, 105, 60, 60});
  g.fill_ellipse(dial_face, RectF{140, 110, 50, 50});
  g.draw_line(needle, PointF{165, 135},
              PointF{double(p.direction_needle_end.x), double(p.direction_needle_end.y)});
  g.draw_string(std::string_view("N"), small, letters, PointF{162, 112});
  g.draw_string(std::string_view("S"), small, letters, PointF{162, 148});
  g.draw_string(std::string_view("W"), small, letters, PointF{142, 130});
  g.draw_string(std::string_view("E"), small, letters, PointF{180, 130});
  label(text, "Deg.", 205, 90);
  box(p.direction, {205, 105, 30, 18}, {205, 108});
}

}  // namespace terrain3d
