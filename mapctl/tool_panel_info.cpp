// The zoom, progress and terrain information panels.

#include "mapctl/tool_panel_info.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/codepage.h"

namespace velmo::tarno_ui {

namespace {

constexpr std::string_view kZoomSection = "tarno.tool.zoom";

std::u16string decimal(int32_t v) { return platform::cp1252_to_utf16(std::to_string(v)); }

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

// ---- zoom ----

tool_zoom::tool_zoom(const settings_store* store)
    : icon_strip_tool(kToolZoom, store, kZoomSection, u"Zoom") {
  add_button("zoom.in", kZoomSection, u"Zoom In", 100000);
  add_button("zoom.out", kZoomSection, u"Zoom Out", 100001);
  add_button("zoom.wnd", kZoomSection, u"Zoom Window", 100002);
  add_button("zoom.prev", kZoomSection, u"Zoom Previous", 100003);
  add_button("zoom.ext", "tarno.tool.ext", u"Zoom Layer Extension", 100004);
}

// ---- progress ----

int32_t progress_percent(double value, double min_value, double max_value) {
  return int32_t(std::ceil((value - min_value) * 100 / (max_value - min_value)));
}

gfx::Color progress_color(int32_t percent) {
  return gfx::Color(uint8_t(255 - percent * 255 / 100), uint8_t(255 - percent * 65 / 100),
                    uint8_t(255 - percent * 35 / 100));
}

tool_progress::tool_progress(const settings_store* store)
    : basic_tool(kToolProgress, store, "tarno.tool.progress", u"Progress") {}

void tool_progress::step_it() {
  value = std::min(value + step, max_value);
  notify_change();
}

void tool_progress::draw(map_painter& p) {
  percent = progress_percent(value, min_value, max_value);
  const gfx::SmoothingMode saved = p.smoothing();
  p.set_smoothing(gfx::SmoothingMode::kAntiAlias);
  const double X = std::trunc(left) + 2, Y = std::trunc(top) + 2;
  const gfx::RectF disc{X, Y, 120, 120};
  p.fill_ellipse(gfx::SolidBrush(gfx::colors::kWhite), disc);
  gfx::GraphicsPath pie;
  pie.add_pie(disc, 0, percent * 360.0 / 100);
  p.fill_path(gfx::SolidBrush(progress_color(percent)), pie);
  p.draw_ellipse(gfx::Pen(gfx::colors::kBlack, 1), disc);
  const gfx::PointF centre{(left + right) / 2, (top + bottom) / 2};
  const gfx::Font font = caption_font();
  const gfx::SolidBrush black(gfx::colors::kBlack);
  p.draw_string(decimal(percent) + u"%", font, black, centre,
                gfx::StringFormat(gfx::StringAlignment::kCenter, gfx::StringAlignment::kNear));
  if (!label.empty())
    p.draw_string(label, font, black, centre,
                  gfx::StringFormat(gfx::StringAlignment::kCenter, gfx::StringAlignment::kFar));
  p.set_smoothing(saved);
}

// ---- terrain information ----

int32_t shown_aspect(int32_t aspect) {
  const int32_t d = aspect - 2;
  return d < 0 ? d + 360 : d;
}

int32_t slope_percent(int32_t slope_degrees) {
  return int32_t(std::trunc(std::tan(radians(slope_degrees)) * 100));
}

tool_3d_info::tool_3d_info(const settings_store* store)
    : basic_tool(kTool3dInfo, store, "tarno.tool.3d_info", u"Inclinazione terreno") {}

void tool_3d_info::draw(map_painter& p) {
  draw_caption(p, false);
  if (collapsed) return;
  const gfx::SmoothingMode saved = p.smoothing();
  p.set_smoothing(gfx::SmoothingMode::kAntiAlias);
  if (mode == 0) {
    const double x = std::trunc(left), y = std::trunc(top);
    const gfx::Font title("Tahoma", 11, gfx::kFontBold, gfx::Unit::kPixel);
    const gfx::Font label("Tahoma", 11, gfx::kFontRegular, gfx::Unit::kPixel);
    const gfx::Font letter("Tahoma", 9, gfx::kFontRegular, gfx::Unit::kPixel);
    const gfx::SolidBrush ink(gfx::Color(200, 0, 0, 0));
    const gfx::SolidBrush box_fill(gfx::Color(200, 210, 210, 210));
    const gfx::Pen box_pen(gfx::Color(200, 0, 0, 0), 1);
    const gfx::SolidBrush diagram(gfx::Color(200, 160, 170, 180));
    const gfx::SolidBrush disc(gfx::Color(200, 25, 25, 60));
    const gfx::Pen needle(gfx::Color(255, 255, 0), 2);
    const gfx::StringFormat near;
    const auto text = [&](std::u16string_view s, const gfx::Font& f, double dx, double dy,
                          const gfx::Brush& b) { p.draw_string(s, f, b, {x + dx, y + dy}, near); };
    const auto box = [&](double dx, double dy, double w, double h) {
      p.fill_rectangle(box_fill, {x + dx, y + dy, w, h});
      p.draw_rectangle(box_pen, {x + dx, y + dy, w, h});
    };

    text(u"Coordinate punto", title, 15, 28, ink);
    const std::u16string values[] = {platform::cp1252_to_utf16(longitude),
                                     platform::cp1252_to_utf16(latitude), decimal(altitude)};
    const std::u16string_view names[] = {u"Longitudine", u"Latitudine", u"Altitudine"};
    for (int i = 0; i < 3; ++i) {
      const double dx = 15 + 80 * i;
      text(names[i], label, dx, 43, ink);
      box(dx, 56, 65, 18);
      text(values[i], label, dx, 58, ink);
    }

    text(u"Pendenza", title, 15, 90, ink);
    p.fill_rectangle(diagram, {x + 15, y + 120, 60, 60});
    gfx::GraphicsPath quarter;
    quarter.add_pie({x - 30, y + 125, 100, 100}, 270, 90);
    p.fill_path(disc, quarter);
    const double s = radians(slope);
    p.draw_line(needle, {x + 20, y + 175}, {x + 20 + 50 * std::cos(s), y + 175 - 50 * std::sin(s)});
    text(u"Gradi", label, 85, 105, ink);
    box(85, 120, 30, 18);
    text(decimal(slope), label, 85, 123, ink);
    text(u"%", label, 85, 145, ink);
    box(85, 160, 30, 18);
    text(decimal(slope_percent(slope)), label, 85, 163, ink);

    const int32_t d = shown_aspect(aspect);
    text(u"Dir.Max.Pend.", title, 135, 90, ink);
    p.fill_rectangle(diagram, {x + 135, y + 120, 60, 60});
    p.fill_ellipse(disc, {x + 140, y + 125, 50, 50});
    const double a = radians(d + 90);
    p.draw_line(needle, {x + 165, y + 150}, {x + 165 - 15 * std::cos(a), y + 150 - 15 * std::sin(a)});
    const gfx::SolidBrush white(gfx::colors::kWhite);
    text(u"N", letter, 162, 127, white);
    text(u"S", letter, 162, 163, white);
    text(u"W", letter, 142, 145, white);
    text(u"E", letter, 180, 145, white);
    text(u"Deg.", label, 205, 105, ink);
    box(205, 120, 30, 18);
    text(decimal(d), label, 205, 123, ink);
  }
  p.set_smoothing(saved);
}

}  // namespace velmo::tarno_ui
