// Point, multipoint, line and polygon records and their labels.

#include "mapctl/record_renderers.h"

#include <vector>

#include "core/record.h"
#include "mapctl/view_figures.h"
#include "platform/base/codepage.h"

namespace velmo {

namespace {

gfx::StringAlignment alignment(int32_t code) {
  switch (code) {
    case 1:
      return gfx::StringAlignment::kCenter;
    case 2:
      return gfx::StringAlignment::kFar;
    default:
      return gfx::StringAlignment::kNear;
  }
}

gfx::Brush fill_brush_of(const layer_style& s) {
  if (s.fill_style == 0) return gfx::SolidBrush(s.fill_color);
  return gfx::HatchBrush(int(s.fill_style), s.line_color, s.fill_color);
}

void point_circle(const record_context& c, gfx::PointF p) {
  const double w = c.style.style.line_width;
  const gfx::RectF r{p.x - w / 2, p.y - w / 2, w, w};
  if (c.style.fill) c.painter.fill_ellipse(c.style.fill_brush, r);
  c.painter.draw_arc(c.style.thin_pen, r, 0, 360);
}

}  // namespace

style_drawing::style_drawing(const layer_style& s)
    : style(s),
      wide_pen(s.line_color, s.line_width),
      thin_pen(s.line_color, 1),
      fill_brush(fill_brush_of(s)),
      fill(s.fill_color.a() != 0),
      labels(s.label_on_off != 0),
      text_brush(s.text_color),
      font(platform::cp1252_to_utf16(s.label_font), s.label_size, int32_t(s.label_flags),
           gfx::Unit::kPixel),
      format(alignment(s.label_halign), alignment(s.label_valign)) {
  if (s.label_outline > 0) {
    outline_pen.emplace(s.outline_color, s.label_outline);
    outline_pen->set_line_join(gfx::LineJoin::kRound);
  }
}

gfx::GraphicsPath polygon_path(const view_transform& t, const polygon& p) {
  gfx::GraphicsPath path(gfx::FillMode::kAlternate);
  std::vector<gfx::PointF> ring;
  for (const vertex_list& contour : p.contour) {
    ring.clear();
    for (const geo_point& v : contour.points) ring.push_back(t.map_to_window(v.x, v.y));
    if (ring.size() > 1 && contour.points.front() == contour.points.back()) ring.pop_back();
    if (!ring.empty()) path.add_polygon(ring);
  }
  return path;
}

void draw_point_record(const record_context& c, const record& r, const geometry_value& g,
                       bool label_pass) {
  const double w = c.style.style.line_width;
  if (label_pass) return draw_record_label(c, r, w + 2);
  const geo_point* pt = std::get_if<geo_point>(&g);
  if (!pt) return;
  const gfx::PointF p = c.transform.map_to_window(pt->x, pt->y);
  point_circle(c, p);
  if (c.style.style.point_symbol == 1) {
    const auto arrow = arrow_symbol_points(p, r.get_double("rotation"), w);
    c.painter.draw_line(c.style.thin_pen, arrow[1], arrow[0]);
    c.painter.draw_line(c.style.thin_pen, arrow[2], arrow[0]);
  }
}

void draw_multipoint_record(const record_context& c, const record& r, const geometry_value& g,
                            bool label_pass) {
  if (label_pass) return draw_record_label(c, r, 0);
  const vertex_list* v = std::get_if<vertex_list>(&g);
  if (!v) return;
  for (const geo_point& pt : v->points) point_circle(c, c.transform.map_to_window(pt.x, pt.y));
}

void draw_line_record(const record_context& c, const record& r, const geometry_value& g,
                      bool label_pass) {
  if (label_pass) return draw_record_label(c, r, 0);
  const vertex_list* v = std::get_if<vertex_list>(&g);
  if (!v || v->points.size() < 2) return;
  gfx::PointF prev = c.transform.map_to_window(v->points[0].x, v->points[0].y);
  for (size_t i = 1; i < v->points.size(); ++i) {
    const gfx::PointF next = c.transform.map_to_window(v->points[i].x, v->points[i].y);
    c.painter.draw_line(c.style.wide_pen, prev, next);
    prev = next;
  }
}

void draw_polygon_record(const record_context& c, const record& r, const geometry_value& g,
                         bool label_pass) {
  if (label_pass) return draw_record_label(c, r, 0);
  const polygon* p = std::get_if<polygon>(&g);
  if (!p || p->empty()) return;
  if (c.vertex_markers) {
    for (const vertex_list& contour : p->contour)
      for (const geo_point& v : contour.points) {
        const gfx::PointF px = c.transform.map_to_window(v.x, v.y);
        c.painter.draw_ellipse(c.style.thin_pen, {px.x - 3, px.y - 3, 6, 6});
      }
  }
  const bool filled = c.style.fill && c.fillings;
  if (p->contour.size() == 1) {
    // The common single ring: one polygon the painter keeps, no path.
    thread_local std::vector<gfx::PointF> ring;
    const vertex_list& contour = p->contour[0];
    ring.clear();
    for (const geo_point& v : contour.points) ring.push_back(c.transform.map_to_window(v.x, v.y));
    if (ring.size() > 1 && contour.points.front() == contour.points.back()) ring.pop_back();
    if (ring.size() < 2) return;
    c.painter.fill_and_draw_polygon(filled ? &c.style.fill_brush : nullptr, c.style.wide_pen, ring);
    return;
  }
  const gfx::GraphicsPath path = polygon_path(c.transform, *p);
  if (filled) c.painter.fill_path(c.style.fill_brush, path);
  c.painter.draw_path(c.style.wide_pen, path);
}

void draw_record_label(const record_context& c, const record& r, double lift) {
  const style_drawing& s = c.style;
  const double* label = r.label_point();
  if (!s.labels || !label) return;
  std::string text = r.eval_expression(s.style.label_field);
  if (text.empty()) return;
  text = s.style.label_prefix + text;
  gfx::PointF at = c.transform.map_to_window(label[0], label[1]);
  at.y -= lift;
  if (s.style.label_halign != 1 && s.style.label_valign != 1)
    c.painter.fill_rectangle(s.text_brush, {at.x - 1, at.y - 1, 2, 2});
  const std::u16string wide = platform::cp1252_to_utf16(text);
  if (s.outline_pen) {
    outlined_label_cache fresh;
    outlined_label_cache& outlines = c.outlines ? *c.outlines : fresh;
    c.painter.draw_outlined_label(
        outlines.get(wide, s.font, s.format, *s.outline_pen, s.text_brush.color()), at);
  } else {
    c.painter.draw_string(wide, s.font, s.text_brush, at, s.format);
  }
}

}  // namespace velmo
