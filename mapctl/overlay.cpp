// The overlay: prompts, wait texts, messages, rubber bands and markers,
// the snap marker, the figure being drawn with its measures, preview points,
// the centre message and the one-shot drawings with the tooltip balloon;
// the tool panels are drawn first.

#include "mapctl/overlay.h"

#include <algorithm>
#include <cmath>

#include "core/geometry_measures.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/map_painter.h"
#include "mapctl/view_figures.h"
#include "platform/base/codepage.h"
#include "platform/base/numtext.h"

namespace velmo {

namespace {

constexpr size_t kTextBuffer = 1024;

struct prompt_entry {
  int32_t mode;
  std::string_view section, key;
};
constexpr prompt_entry kPrompts[] = {
    {2, "pick", "zoom_wnd_1"},   {3, "pick", "zoom_wnd_2"},
    {4, "pick", "ntt"},          {5, "pick", "vtx_source"},
    {6, "pick", "vtx_dest"},     {7, "draw", "polygon"},
    {8, "cut", "polygon"},       {9, "pick", "user_wnd_1"},
    {10, "pick", "user_wnd_2"},  {11, "draw", "line"},
    {12, "draw", "poly_buff"},   {13, "pick", "ntt"},
    {14, "pick", "drag_source"}, {15, "pick", "drag_dest"},
    {16, "pick", "vtx_snap"},    {19, "tarno.tool.ppicker", "move_dest"},
};

// An overlay text style: font, text brush and (styles 1 and 3) the box.
struct text_style {
  gfx::Font font;
  gfx::Color text;
  bool boxed;
};

text_style overlay_text_style(const map_control& ctl, int style) {
  switch (style) {
    case 2:
      return {gfx::Font("Arial", 32, gfx::kFontBold, gfx::Unit::kPoint), ctl.centre_text_color,
              false};
    case 3:
      return {gfx::Font("Arial", 18, gfx::kFontBold, gfx::Unit::kPoint), gfx::colors::kBlack, true};
    default:
      return {gfx::Font("Arial", ctl.message_bar_height, gfx::kFontRegular, gfx::Unit::kPixel),
              gfx::colors::kBlack, true};
  }
}

void draw_text_box(map_painter& p, const text_style& s, std::u16string_view text, gfx::PointF at,
                   const gfx::StringFormat& format) {
  text = text.substr(0, kTextBuffer);
  if (s.boxed) {
    gfx::RectF r = p.measure_string(text, s.font, at, format);
    r = {r.x - 1, r.y - 1, r.width + 2, r.height + 2};
    p.fill_rectangle(gfx::SolidBrush(0xB4FFFFB4u), r);
    p.draw_rectangle(gfx::Pen(0xB4C89696u, 1), r);
  }
  p.draw_string(text, s.font, gfx::SolidBrush(s.text), at, format);
}

std::u16string message(const map_control& ctl, std::string_view section, std::string_view key) {
  return platform::cp1252_to_utf16(ctl.message_table.get(key, section, ""));
}

gfx::RectF circle(gfx::PointF c, double diameter) {
  return {c.x - diameter / 2, c.y - diameter / 2, diameter, diameter};
}

}  // namespace

std::u16string overlay_prompt(const map_control& ctl) {
  std::u16string prompt;
  const int32_t mode = ctl.mode.mode;
  if (mode != 13 || ctl.pick_context) {
    for (const prompt_entry& e : kPrompts)
      if (e.mode == mode) prompt = message(ctl, e.section, e.key);
    if ((mode == 4 || mode == 13) && ctl.pick_context && !ctl.pick_context->description.empty())
      prompt += u" [" + ctl.pick_context->description + u"]";
  }
  if (ctl.opening_depth > 0) prompt = message(ctl, "wait", "open_remote");
  if (ctl.pending_requests > 0) prompt = message(ctl, "wait", "remote");
  if (ctl.geometry_jobs > 0) prompt = message(ctl, "wait", "geom");
  if (ctl.download_jobs > 0) prompt = message(ctl, "wait", "down_http");
  if (ctl.raster_jobs > 0) prompt = message(ctl, "wait", "raster");
  return prompt;
}

bool map_control::draw_overlay(platform::gfx::Graphics& graphics) {
  graphics_painter p(graphics);
  return draw_overlay(p);
}

bool map_control::draw_overlay(map_painter& p) {
  bool drawn = false;
  const gfx::SolidBrush band_brush(0x320000FFu);
  gfx::Pen pen(gfx::colors::kBlack, 1);
  const gfx::PointF first = map_to_window(first_point.x, first_point.y);
  const gfx::PointF mouse = map_to_window(mouse_point.x, mouse_point.y);
  const extent& win = transform.window();
  const double win_w = win.x2 - win.x1, win_h = win.y2 - win.y1;

  // The tool panels, in window pixels (mapctl/tool_panel_container.h).
  if (tools_shown && tools.draw(p) != 0) drawn = true;

  // Rubber bands and markers of the two-point modes.
  switch (mode.mode) {
    case 3:
    case 10: {
      const double x = std::trunc(first.x), y = std::trunc(first.y);
      const gfx::RectF band{x, y, std::trunc(mouse.x) - x, std::trunc(mouse.y) - y};
      p.fill_rectangle(band_brush, band);
      p.draw_rectangle(pen, band);
      drawn = true;
      break;
    }
    case 6:
    case 19:
      p.fill_rectangle(gfx::SolidBrush(0x64FFFF00u), {first.x - 4, first.y - 4, 8, 8});
      p.draw_rectangle(pen, {first.x - 4, first.y - 4, 8, 8});
      p.draw_line(pen, first, mouse);
      drawn = true;
      break;
    case 15: {
      p.draw_line(gfx::Pen(gfx::colors::kWhite, 3), first, mouse);
      gfx::Pen arrow(gfx::colors::kBlack, 1);
      arrow.set_end_cap(gfx::LineCap::kArrowAnchor);
      p.draw_line(arrow, first, mouse);
      p.draw_ellipse(pen, circle(first, 6));
      drawn = true;
      break;
    }
    default:
      break;
  }

  const gfx::StringFormat top_left(gfx::StringAlignment::kNear, gfx::StringAlignment::kNear);
  const std::u16string prompt = overlay_prompt(*this);
  if (!prompt.empty()) {
    draw_text_box(p, overlay_text_style(*this, 1), prompt, {7, mode_message.empty() ? 4.0 : 24.0},
                  top_left);
    drawn = true;
  }
  if (!mode_message.empty()) {
    draw_text_box(p, overlay_text_style(*this, 1), mode_message, {7, 4}, top_left);
    drawn = true;
  }
  if (!bottom_message.empty()) {
    const double y = win.y2 - (message_bar_height + 10) + message_bar_height / 2;
    draw_text_box(p, overlay_text_style(*this, bottom_message_bold ? 3 : 1), bottom_message,
                  {10, y},
                  gfx::StringFormat(gfx::StringAlignment::kNear, gfx::StringAlignment::kCenter));
    drawn = true;
  }

  if (snap.found) draw_snap_marker(p);
  if (snap.found != snap.marker_shown) drawn = true;
  snap.marker_shown = snap.found;

  if (!drawn_points.empty()) {
    draw_drawn_figure(p);
    draw_measures(p);
    drawn = true;
  }

  if (preview_points && !preview_points->empty()) {
    for (const geo_point& pt : *preview_points) {
      const gfx::RectF r = circle(map_to_window(pt.x, pt.y), 8);
      p.fill_ellipse(gfx::SolidBrush(gfx::colors::kWhite), r);
      p.draw_ellipse(pen, r);
    }
    drawn = true;
  }

  if (!centre_message.empty()) {
    if (centre_veil_color.a() != 0) {
      const gfx::RectF all{win.x1, win.y1, win_w, win_h};
      p.fill_rectangle(gfx::SolidBrush(centre_veil_color), all);
      p.draw_rectangle(pen, all);
    }
    draw_text_box(p, overlay_text_style(*this, 2), centre_message,
                  {win.x1 + win_w / 2, win.y1 + win_h / 2},
                  gfx::StringFormat(gfx::StringAlignment::kCenter, gfx::StringAlignment::kCenter));
    drawn = true;
  }

  // One-shot drawings: the first bit set is drawn and every bit is cleared.
  const gfx::PointF middle{win.x1 + win_w / 2, win.y1 + win_h / 2};
  if (overlay_requests & 1) {
    gfx::Pen dotted(gfx::colors::kBlack, 2);
    dotted.set_dash_style(gfx::DashStyle::kDot);
    p.draw_ellipse(dotted, circle(middle, 40));
    overlay_requests = 0;
    drawn = true;
  } else if (overlay_requests & 2) {
    const double radius = current_layer ? current_layer->recordset()->line_buffer_size : 2.0;
    const double r = transform.window_length(radius);
    p.draw_ellipse(gfx::Pen(gfx::colors::kBlack, 2), circle(mouse, 2 * r));
    overlay_requests = 0;
    drawn = true;
  } else if (overlay_requests & 4) {
    // A percentage outside 1..100 gives no usable step: nothing is drawn.
    if (overlay_percentage >= 1 && overlay_percentage <= 100) {
      const double step = 100 / overlay_percentage;
      const extent v = view_extent.normalized();
      const double half = v.x1 + (v.x2 - v.x1) / 2;
      for (double y = v.y1; y < v.y2; y += step)
        for (double x = v.x1; x < half; x += step) {
          const gfx::PointF c = map_to_window(x, y);
          p.draw_ellipse(pen, {c.x, c.y, 6, 6});
        }
    }
    overlay_requests = 0;
    overlay_percentage = 0;
    drawn = true;
  } else if (overlay_requests & 8) {
    tooltip = {0xC8BDBD9Du, 0xC8FFFFCCu, 0xC8000000u, 12.0f};
    draw_tooltip(p, mouse.x, mouse.y);
    overlay_requests = 0;
    drawn = true;
  }
  return drawn;
}

void map_control::draw_tooltip(map_painter& p, double x, double y) {
  const std::vector<std::u16string> lines = split_w(tooltip_text, u"\n");
  size_t longest = 0;
  for (const std::u16string& l : lines) longest = std::max(longest, l.size());
  const extent& win = transform.window();
  const double s = tooltip.font_size;
  const tooltip_layout t = layout_tooltip(x, y, std::max<size_t>(lines.size(), 1), longest, s,
                                          win.x2 - win.x1, win.y2 - win.y1);
  gfx::GraphicsPath outline;
  outline.add_polygon(t.outline);
  p.fill_path(gfx::SolidBrush(tooltip.fill), outline);
  p.draw_path(gfx::Pen(tooltip.border, 2), outline);
  const gfx::SolidBrush text(tooltip.text);
  const gfx::StringFormat near;
  p.draw_string(tooltip_title, gfx::Font("Tahoma", s, gfx::kFontBold, gfx::Unit::kPixel), text,
                {t.left + 10, t.top + 10}, near);
  p.draw_string(tooltip_text, gfx::Font("Tahoma", s, gfx::kFontRegular, gfx::Unit::kPixel), text,
                {t.left + 10, t.top + 2.5 * s}, near);
}

void map_control::draw_snap_marker(map_painter& p) {
  const gfx::PointF c = map_to_window(snap.point.x, snap.point.y);
  const gfx::SolidBrush fill(0x64FFFF00u);
  const gfx::Pen outline(gfx::colors::kBlack, 1);
  if (snap.kind == 0) {
    const gfx::RectF r = circle(c, 10);
    p.fill_ellipse(fill, r);
    p.draw_arc(outline, r, 0, 360);
  } else {
    const gfx::RectF r{c.x - 4, c.y - 4, 8, 8};
    p.fill_rectangle(fill, r);
    p.draw_rectangle(outline, r);
  }
}

void map_control::draw_drawn_figure(map_painter& p) {
  std::vector<gfx::PointF> px;
  px.reserve(drawn_points.size());
  for (const geo_point& pt : drawn_points) px.push_back(map_to_window(pt.x, pt.y));
  const gfx::Pen black(gfx::colors::kBlack, 1);
  if (px.size() == 1 || mode.mode != 7) p.draw_ellipse(black, circle(px.front(), 6));
  gfx::GraphicsPath path;
  if (px.size() > 1) path.add_lines(px);
  gfx::Pen wide(gfx::colors::kWhite, 3);
  if (mode.mode == 12 && mode.layer) {
    wide.set_color(0x80C8FF00u);
    wide.set_width(transform.window_length(2 * mode.layer->recordset()->line_buffer_size));
  }
  p.set_smoothing(gfx::SmoothingMode::kAntiAlias);
  if (px.size() > 1) {
    p.draw_path(wide, path);
    p.draw_path(black, path);
  }
  if (mode.mode == 7 && px.size() > 2) {
    gfx::Pen closing(gfx::colors::kBlack, 1);
    closing.set_dash_style(gfx::DashStyle::kDash);
    closing.set_end_cap(gfx::LineCap::kArrowAnchor);
    p.draw_line(closing, px.back(), px.front());
  }
  p.set_smoothing(gfx::SmoothingMode::kNone);
}

std::vector<std::u16string> map_control::measure_lines() const {
  std::vector<std::u16string> lines;
  if (!mode.layer || drawn_points.empty()) return lines;
  polygon drawn, with_mouse;
  drawn.add_contour(vertex_list{drawn_points}, 0);
  with_mouse.add_contour(vertex_list{drawn_points}, 0);
  with_mouse.contour[0].points.push_back(mouse_point);
  const auto line = [&](std::string_view key, double alone, double mouse) {
    const std::string text = message_table.get(key, "measure", "") + platform::format_double(alone) + " (" +
                             message_table.get("mouse", "measure", "") + " " + platform::format_double(mouse) +
                             ")";
    lines.push_back(platform::cp1252_to_utf16(text));
  };
  if (mode.mode == 7 && drawn_points.size() > 2) {
    line("perimeter", polygon_perimeter(drawn), polygon_perimeter(with_mouse));
    line("area", polygon_area(drawn), polygon_area(with_mouse));
  }
  line("length", line_length(drawn), line_length(with_mouse));
  return lines;
}

void map_control::draw_measures(map_painter& p) {
  const text_style style = overlay_text_style(*this, 1);
  const extent& win = transform.window();
  const gfx::StringFormat format(gfx::StringAlignment::kFar, gfx::StringAlignment::kNear);
  double y = 4;
  for (const std::u16string& line : measure_lines()) {
    draw_text_box(p, style, line, {win.x2 - win.x1 - 10, y}, format);
    y += 16;
  }
}

}  // namespace velmo
