// Scale bar, arrow, colour matrix and tooltip figures.

#include "mapctl/view_figures.h"

#include <cmath>

#include "platform/base/numtext.h"

namespace velmo {

namespace {
// The constant the arrow was always drawn with, not pi to full precision.
constexpr double kArrowPi = 3.141592;
}  // namespace

bool layout_scale_bar(double w, double h, double f, double span, scale_bar_layout& out) {
  const double available = 2 * w / 3 - 10;
  if (!(span > 0) || !std::isfinite(span) || !(available > 0)) return false;
  scale_bar_layout l;
  l.available = available;
  l.exponent = int(std::floor(std::log10(span)));
  const double unit = std::pow(10.0, l.exponent);
  l.step = span / unit > 3 ? 1.0 : 0.5;
  l.segment = available / (span / unit) * l.step;
  l.segments = int(std::floor(available / l.segment));
  l.x0 = w - l.segments * l.segment - 10;
  l.y0 = h - f - 10;
  const int n = l.exponent;
  // A segment of 1000 map units reads "1 km".
  if (n >= 3) l.label = platform::format_double(std::pow(10.0, n - 3) * l.step) + " km";
  else if (n > 0) l.label = platform::format_double(l.step * unit) + " mt";
  else if (n > -3) l.label = platform::format_double(std::pow(10.0, n + 2) * l.step) + " cm";
  else l.label = platform::format_double(std::pow(10.0, n + 3) * l.step) + " mm";
  out = l;
  return true;
}

std::array<platform::gfx::PointF, 3> arrow_symbol_points(platform::gfx::PointF c, double rotation,
                                                         double size) {
  const double a = -rotation * kArrowPi / 180;
  const double h = kArrowPi / 6;
  const auto at = [&](double angle) {
    return platform::gfx::PointF{c.x + size * std::cos(angle), c.y + size * std::sin(angle)};
  };
  return {at(a), at(a + kArrowPi - h), at(a + kArrowPi + h)};
}

platform::gfx::ColorMatrix build_color_matrix(float a, float c, float s, float b) {
  const float rw = (1 - s) * 0.3086f * c, gw = (1 - s) * 0.6094f * c, bw = (1 - s) * 0.0820f * c;
  const float cs = c * s, t = (1 - c) / 2 + b;
  platform::gfx::ColorMatrix m;
  m.m = {{{cs + rw, rw, rw, 0, 0},
          {gw, cs + gw, gw, 0, 0},
          {bw, bw, cs + bw, 0, 0},
          {0, 0, 0, a, 0},
          {t, t, t, 0, 1}}};
  return m;
}

tooltip_layout layout_tooltip(double x, double y, size_t lines, size_t longest, double s,
                              double win_w, double win_h) {
  tooltip_layout t;
  t.width = std::trunc(double(longest) * s * 0.7);
  t.height = std::trunc(s * 1.3 * double(lines + 2) * 1.2);
  const double W = t.width, H = t.height;
  if (x + W / 2 <= win_w) {
    t.left = std::max(x - 20, 0.0);
    if (t.left + W > win_w) t.left = win_w - W;
  } else {
    t.left = x - 20 - (W - 40);
    t.tail_right = true;
  }
  t.below = y + 2 * H <= win_h;
  t.top = t.below ? y + 40 : y + 40 - (H + 60);
  const double L = t.left, T = t.top;
  // The tail's base and tip along the edge it leaves from.
  const double b1 = t.tail_right ? L + W - 40 : L + 10;
  const double tip = t.tail_right ? L + W - 25 : L + 25;
  const double b2 = t.tail_right ? L + W - 10 : L + 40;
  if (t.below) {
    t.outline = {
        {{L, T}, {b1, T}, {tip, T - 15}, {b2, T}, {L + W, T}, {L + W, T + H}, {L, T + H}, {L, T}}};
  } else {
    t.outline = {{{L, T},
                  {L + W, T},
                  {L + W, T + H},
                  {b2, T + H},
                  {tip, T + H + 15},
                  {b1, T + H},
                  {L, T + H},
                  {L, T}}};
  }
  return t;
}

}  // namespace velmo
