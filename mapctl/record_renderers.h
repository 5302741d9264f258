// The record renderers: how one record of a layer is drawn with a style,
// first its shape and then, in a second pass, its label.
//
// style_drawing holds the pens, brushes, font and string format built once
// from a layer_style for a layer or a theme rule; the renderers only read
// it. Shapes:
//   point       circle of line_width pixels, filled (fill alpha above 0)
//               and outlined with the thin pen; with the arrow symbol, the
//               rotation arrow of the record's field "rotation"
//   multipoint  the point's circle at every point, no arrow
//   line        segments with the wide pen from point to point
//   polygon     rings into one even-odd path (a closing point equal to the
//               first is left out), vertex markers first when asked, filled
//               when fill alpha is above 0 and fillings are on, then
//               outlined with the wide pen
// Labels (labels on and a label point): the label field's value, with the
// prefix in front, at the label point (points: moved up line_width + 2);
// an anchor square when neither alignment is centred; an outlined path
// when label_outline is above 0 (stroked with a round join, so sharp glyph
// corners show no spikes, then filled), else plain text.
//
// Borrow everything they are given; the painting thread only.
#pragma once

#include <optional>
#include <string>

#include "core/geometry_values.h"
#include "mapctl/layer_style.h"
#include "mapctl/map_painter.h"
#include "mapctl/outlined_labels.h"
#include "mapctl/view_transform.h"

namespace velmo {

class record;
class recordset;

struct style_drawing {
  explicit style_drawing(const layer_style& s);

  const layer_style& style;
  gfx::Pen wide_pen;
  gfx::Pen thin_pen;
  gfx::Brush fill_brush;
  bool fill = false;  // fill alpha above 0
  bool labels = false;
  gfx::SolidBrush text_brush;
  gfx::Font font;
  gfx::StringFormat format;
  std::optional<gfx::Pen> outline_pen;
};

struct record_context {
  map_painter& painter;
  const view_transform& transform;
  const style_drawing& style;
  bool fillings = true;
  bool vertex_markers = false;  // the layer is the vertex mode's layer
  // Outlined labels kept between paints; null: each made afresh.
  outlined_label_cache* outlines = nullptr;
};

void draw_point_record(const record_context& c, const record& r, const geometry_value& g,
                       bool label_pass);
void draw_multipoint_record(const record_context& c, const record& r, const geometry_value& g,
                            bool label_pass);
void draw_line_record(const record_context& c, const record& r, const geometry_value& g,
                      bool label_pass);
void draw_polygon_record(const record_context& c, const record& r, const geometry_value& g,
                         bool label_pass);
// The label pass shared by the four renderers; `lift` moves the anchor up.
void draw_record_label(const record_context& c, const record& r, double lift);

// The polygon's rings in window pixels as one even-odd path.
gfx::GraphicsPath polygon_path(const view_transform& t, const polygon& p);

}  // namespace velmo
