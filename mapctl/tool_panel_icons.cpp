// The tool panels' icon strips, drawn shape by shape.

#include "mapctl/tool_panel_icons.h"

#include <utility>

#include "platform/gfx/graphics.h"

namespace velmo::tarno_ui {

namespace gfx = platform::gfx;

namespace {

constexpr gfx::Color kInk{20, 40, 110};
constexpr gfx::Color kRed{200, 20, 20};
constexpr gfx::Color kGreen{0, 150, 40};

gfx::Pen pen(gfx::Color c, double width, bool arrow_end = false) {
  gfx::Pen p(c, width);
  p.set_line_caps(gfx::LineCap::kRound, arrow_end ? gfx::LineCap::kArrowAnchor : gfx::LineCap::kRound);
  return p;
}

// A lens of 10 pixels with its handle, at the icon's left edge ox.
void magnifier(gfx::Graphics& g, double ox, double oy, double size, gfx::Color c) {
  const double k = size / 20;
  g.fill_ellipse(gfx::SolidBrush(gfx::Color(255, 230, 240, 255)), {ox + 2 * k, oy + 2 * k, 11 * k, 11 * k});
  g.draw_ellipse(pen(c, 2 * k), {ox + 2 * k, oy + 2 * k, 11 * k, 11 * k});
  g.draw_line(pen(c, 3 * k), ox + 12 * k, oy + 12 * k, ox + 17 * k, oy + 17 * k);
}

void cross(gfx::Graphics& g, double x1, double y1, double x2, double y2) {
  const gfx::Pen red = pen(kRed, 2.5);
  g.draw_line(red, x1, y1, x2, y2);
  g.draw_line(red, x1, y2, x2, y1);
}

void zoom_strip(gfx::Graphics& g) {
  const gfx::Pen mark = pen(kInk, 2);
  for (int i = 0; i < 4; ++i) magnifier(g, 20.0 * i, 0, 20, kInk);
  g.draw_line(mark, 5, 7.5, 10, 7.5);  // plus
  g.draw_line(mark, 7.5, 5, 7.5, 10);
  g.draw_line(mark, 25, 7.5, 30, 7.5);  // minus
  g.draw_line(pen(kInk, 1.5, true), 71, 7.5, 64, 7.5);  // back arrow
  for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
    g.draw_line(pen(kInk, 1.5, true), 90 + 2 * dx, 10 + 2 * dy, 90 + 7 * dx, 10 + 7 * dy);
}

void picker_strip(gfx::Graphics& g) {
  // Pencil.
  g.draw_line(pen(gfx::Color(230, 160, 0), 4), 7, 13, 15, 5);
  const gfx::PointF tip[] = {{3, 17}, {5, 11}, {9, 15}};
  g.fill_polygon(gfx::SolidBrush(kInk), tip);
  // Hand: palm and four fingers.
  const gfx::Color skin{240, 200, 160}, edge{130, 80, 40};
  for (double x : {26.0, 28.5, 31.0, 33.5}) {
    g.draw_line(pen(edge, 3), x, 4, x, 11);
    g.draw_line(pen(skin, 1.5), x, 4, x, 11);
  }
  g.fill_ellipse(gfx::SolidBrush(skin), {24, 8, 12, 10});
  g.draw_ellipse(pen(edge, 1), {24, 8, 12, 10});
  // A cross over one line, then over three.
  const gfx::Pen line = pen(gfx::Color(90, 90, 90), 1.5);
  g.draw_line(line, 42, 14, 58, 14);
  cross(g, 46, 4, 54, 12);
  for (double y : {8.0, 12.0, 16.0}) g.draw_line(line, 62, y, 78, y);
  cross(g, 64, 3, 76, 17);
  // Two circling arrows.
  gfx::Pen arc = pen(kGreen, 2, true);
  g.draw_arc(arc, {84, 3, 14, 14}, 190, 150);
  g.draw_arc(arc, {84, 3, 14, 14}, 10, 150);
}

void layer_strip(gfx::Graphics& g) {
  g.draw_rectangle(pen(kRed, 1.5), {3, 3, 10, 10});  // hidden
  cross(g, 5, 5, 11, 11);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(0, 255, 33)), {19, 3, 10, 10});  // shown
  g.draw_rectangle(pen(kGreen, 1), {19, 3, 10, 10});
  magnifier(g, 32, 0, 16, gfx::Color(230, 230, 230));
  // Configure: a wheel with spokes.
  const gfx::Pen light = pen(gfx::Color(220, 220, 220), 2);
  g.draw_ellipse(light, {52, 4, 8, 8});
  g.draw_line(light, 56, 1, 56, 15);
  g.draw_line(light, 49, 8, 63, 8);
}

}  // namespace

std::unique_ptr<gfx::Bitmap> tool_strip_bitmap(int32_t resource_id) {
  int width = 0, height = 0;
  gfx::Color background = gfx::colors::kWhite;
  void (*paint)(gfx::Graphics&) = nullptr;
  switch (resource_id) {
    case kZoomStripResource:
      width = 132, height = 20, paint = zoom_strip;
      break;
    case kPickerStripResource:
      width = 132, height = 20, paint = picker_strip;
      break;
    case kLayerStripResource:
      width = 64, height = 16, paint = layer_strip, background = gfx::colors::kBlack;
      break;
    default:
      return nullptr;
  }
  auto strip = std::make_unique<gfx::Bitmap>(width, height);
  gfx::Graphics g(*strip);
  g.clear(background);
  g.set_smoothing_mode(gfx::SmoothingMode::kAntiAlias);
  paint(g);
  return strip;
}

}  // namespace velmo::tarno_ui
