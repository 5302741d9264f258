// Graphics paths: figures of lines, arcs, curves, shapes and text outlines,
// filled with the alternate (even-odd) or winding rule.
//
// Lines, arcs and curves added one after another join into one open figure
// until close_figure() or start_figure(); rectangles, ellipses, polygons,
// closed curves, pies and strings are closed figures of their own. Angles are
// degrees clockwise on the screen from the positive x axis, measured on the
// ellipse itself. A curve with tension t passes through its points with
// tangents t * (next - previous); tension 0 gives straight segments. Value
// type (copies are deep); one thread at a time per path.
#pragma once

#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/string_format.h"

#include <memory>
#include <span>
#include <string>

namespace platform::gfx {

enum class FillMode { kAlternate = 0, kWinding = 1 };

class GraphicsPath {
 public:
  explicit GraphicsPath(FillMode mode = FillMode::kAlternate);
  ~GraphicsPath();
  GraphicsPath(const GraphicsPath&);
  GraphicsPath& operator=(const GraphicsPath&);
  GraphicsPath(GraphicsPath&&) noexcept;
  GraphicsPath& operator=(GraphicsPath&&) noexcept;

  FillMode fill_mode() const;
  void set_fill_mode(FillMode mode);
  void reset();
  bool empty() const;

  void start_figure();
  void close_figure();

  void add_line(PointF a, PointF b);
  void add_line(double x1, double y1, double x2, double y2) { add_line({x1, y1}, {x2, y2}); }
  void add_lines(std::span<const PointF> points);
  void add_bezier(PointF p1, PointF c1, PointF c2, PointF p2);
  void add_arc(const RectF& ellipse, double start_degrees, double sweep_degrees);
  void add_curve(std::span<const PointF> points, double tension = 0.5);

  void add_rectangle(const RectF& r);
  void add_ellipse(const RectF& r);
  void add_pie(const RectF& ellipse, double start_degrees, double sweep_degrees);
  void add_polygon(std::span<const PointF> points);
  void add_closed_curve(std::span<const PointF> points, double tension = 0.5);
  void add_path(const GraphicsPath& other);

  // Glyph outlines of the text, em size in world units, laid out as
  // Graphics::draw_string lays it out.
  void add_string(std::u16string_view text, std::u16string_view family, int32_t style,
                  double em_size, PointF origin, const StringFormat& format = {});
  void add_string(std::u16string_view text, std::u16string_view family, int32_t style,
                  double em_size, const RectF& layout, const StringFormat& format = {});

  void transform(const Matrix& m);
  RectF bounds() const;
  // Whether the point lies inside the filled path.
  bool is_visible(PointF p) const;

  struct Impl;
  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gfx
