#include "client/controls/toolbar_glyphs.h"

#include <string>

#include "platform/gfx/brush.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pen.h"

namespace velmo {

namespace gfx = platform::gfx;

namespace {

const gfx::Color kInk(20, 20, 20);

void digit(gfx::Graphics& g, double x, int n, gfx::Color colour) {
  const gfx::Font font("Arial", 9, gfx::kFontBold, gfx::Unit::kPixel);
  g.draw_string(std::u16string(1, char16_t(u'0' + n)), font, gfx::SolidBrush(colour),
                gfx::PointF{x + 12, 10});
}

}  // namespace

void draw_measure_glyph(gfx::Graphics& g, double x) {
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(230, 200, 60)), x + 1, 7, 18, 7);
  g.draw_rectangle(gfx::Pen(kInk, 1), x + 1, 7, 17, 6);
  for (int t = 0; t < 5; ++t)
    g.draw_line(gfx::Pen(kInk, 1), x + 3 + 3.0 * t, 7, x + 3 + 3.0 * t, 10);
}

void draw_year_glyph(gfx::Graphics& g, double x, int year) {
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(255, 255, 255)), x + 1, 3, 16, 15);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(200, 0, 0)), x + 1, 3, 16, 4);
  g.draw_rectangle(gfx::Pen(kInk, 1), x + 1, 3, 15, 14);
  digit(g, x - 7, year, kInk);
}

void draw_ortho_glyph(gfx::Graphics& g, double x, int year) {
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(110, 170, 230)), x + 1, 2, 17, 16);
  const gfx::PointF hill[] = {{x + 1, 18}, {x + 7, 9}, {x + 11, 13}, {x + 14, 10}, {x + 18, 18}};
  g.fill_polygon(gfx::SolidBrush(gfx::Color(40, 140, 40)), hill);
  g.draw_rectangle(gfx::Pen(kInk, 1), x + 1, 2, 16, 15);
  digit(g, x, year, gfx::Color(255, 255, 255));
}

}  // namespace velmo
