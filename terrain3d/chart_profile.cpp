#include "terrain3d/chart_profile.h"

#include <algorithm>
#include <cmath>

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

constexpr int32_t kMaxLabels = 5;

std::string metres(double v) { return platform::format_fixed(v, 0); }

}  // namespace

profile_chart profile_chart_values(std::span<const terrain_point> points, int32_t w, int32_t h) {
  profile_chart c;
  const size_t n = points.size();
  if (n == 0) return c;

  size_t imin = 0, imax = 0;
  for (size_t i = 1; i < n; ++i) {
    if (points[i].z < points[imin].z) imin = i;
    if (points[i].z > points[imax].z) imax = i;
  }
  const double zmin = points[imin].z, zmax = points[imax].z, range = zmax - zmin;

  // Distance along the path, and the climbs and grades of its segments.
  std::vector<float> along(n, 0.0f);
  float length_3d = 0;
  for (size_t i = 1; i < n; ++i) {
    const double dx = double(points[i].x) - points[i - 1].x, dy = double(points[i].y) - points[i - 1].y;
    const double dz = double(points[i].z) - points[i - 1].z;
    const double flat = std::sqrt(dx * dx + dy * dy);
    along[i] = along[i - 1] + float(flat);
    length_3d += float(std::sqrt(dx * dx + dy * dy + dz * dz));
    const double grade = flat > 0 ? 100 * std::fabs(dz) / flat : 0;
    if (points[i].z > points[i - 1].z) {
      c.total_climb += dz;
      c.max_climb_grade = std::max(c.max_climb_grade, grade);
    } else {
      c.total_descent -= dz;
      c.max_descent_grade = std::max(c.max_descent_grade, grade);
    }
  }
  const double span = along[n - 1];
  c.length_2d = span;
  c.length_3d = length_3d;
  c.height_difference = (imin < imax ? range : -range) + 0.0;  // no "-0" for a level path

  const double plot_h = h - 120, plot_w = w - 60;
  for (size_t i = 0; i < n; ++i) {
    double x = 50 + plot_w / 2;
    if (span > 0) x = plot_w * along[i] / span + 50;
    else if (n > 1) x = plot_w * double(i) / double(n - 1) + 50;
    const double y = range > 0 ? plot_h * (zmax - points[i].z) / range + 40 : plot_h / 2 + 40;
    c.outline.push_back({x, y});
  }
  const double bottom = h - 60 - 10;
  c.outline.push_back({c.outline[n - 1].x, bottom});
  c.outline.push_back({c.outline[0].x, bottom});
  c.outline.push_back(c.outline[0]);

  if (range > 0) {
    const int32_t count = int32_t(std::min<size_t>(n, kMaxLabels));
    for (int32_t k = 0; k < count; ++k)
      c.labels.push_back({metres(zmin + (count - 1 - k) * range / (count - 1)),
                          k * (h - 120) / (count - 1)});
  } else {
    c.labels.push_back({metres(zmin), (h - 120) / 2});
  }

  c.summary_lengths = "Lunghezza 2D: " + metres(c.length_2d) + "m,  Lunghezza 3D: " + metres(c.length_3d) +
                      "m,  Dislivello: " + metres(c.height_difference) + "m;";
  c.summary_climbs = "Tot.Salita: " + metres(c.total_climb) + "m,  Tot.Discesa: " + metres(c.total_descent) +
                     "m;  Max.Pendenza: Salita: " + metres(c.max_climb_grade) +
                     "% Discesa: " + metres(c.max_descent_grade) + "%";
  return c;
}

void draw_profile(Graphics& g, int32_t w, int32_t h, const profile_chart& c, double tension,
                  bool mark_points) {
  if (c.outline.size() < 4) return;
  const size_t n = c.outline.size() - 3;
  const double b = h - 60;
  const RectF plot{50, 30, double(w - 60), b - 40};
  g.fill_rectangle(SolidBrush(0xFFD7D7D7), RectF{0, 0, double(w), b + 30});
  g.fill_rectangle(SolidBrush(0x96D2D2B4), plot);

  const uint32_t state = g.save();
  g.set_clip(plot);
  g.fill_closed_curve(SolidBrush(0x646464DC), c.outline, platform::gfx::FillMode::kAlternate, tension);
  g.restore(state);

  const Font text(u"Tahoma", 11, platform::gfx::kFontRegular, platform::gfx::Unit::kPixel);
  const SolidBrush label_ink(0xC8000000);
  const Pen grid(0x32000000, 1);
  for (const scale_label& l : c.labels) {
    g.draw_string(std::string_view(l.text), text, label_ink, PointF{10, double(l.y + 32)});
    g.draw_line(grid, PointF{50, double(l.y + 40)}, PointF{double(w - 10), double(l.y + 40)});
  }

  if (mark_points) {
    const Pen line(0x96000096, 1), mark(0x96000096, 3);
    g.draw_lines(line, std::span(c.outline).first(n));
    for (size_t i = 0; i < n; ++i)
      g.draw_rectangle(mark, RectF{std::trunc(c.outline[i].x - 1), std::trunc(c.outline[i].y - 1), 3, 3});
  }

  const SolidBrush summary_ink(0xFA000000);
  g.draw_string(std::string_view(c.summary_lengths), text, summary_ink, PointF{50, b - 5});
  g.draw_string(std::string_view(c.summary_climbs), text, summary_ink, PointF{50, b + 10});
}

}  // namespace terrain3d
