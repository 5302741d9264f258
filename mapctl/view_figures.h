// Pure computations behind the map's drawn figures: the scale bar's
// segments and label, the rotation arrow of point symbols, the colour
// matrix of raster adjustments and the tooltip balloon's place and outline.
// Each takes plain numbers and returns plain numbers, so the figures are
// pinned by tables without drawing.
//
// Plain functions; safe from any thread.
#pragma once

#include <array>
#include <string>

#include "platform/gfx/geometry.h"
#include "platform/gfx/image_attributes.h"

namespace velmo {

// The scale bar for a window of width w and height h pixels, bar text
// height f, whose span of available pixels (2w/3 - 10 from x = w/3) covers
// `span` map units. Segments are 1, or 0.5, times the power of ten below the
// span; the bar ends 10 pixels from the right and bottom edges.
struct scale_bar_layout {
  double available = 0;  // pixels
  int exponent = 0;      // floor(log10 span)
  double step = 1;       // 1 or 0.5
  double segment = 0;    // pixels of one segment
  int segments = 0;      // whole segments in the available pixels
  double x0 = 0, y0 = 0;
  std::string label;  // one segment's length: "50 mt", "1 km"
};
// False (layout untouched) for a span or window that gives no segment.
bool layout_scale_bar(double w, double h, double f, double span, scale_bar_layout& out);

// The rotation arrow at `centre`: tip, then the two back points, `size`
// pixels from the centre; the rotation turns the tip counter-clockwise on
// the screen from east (y grows downwards).
std::array<platform::gfx::PointF, 3> arrow_symbol_points(platform::gfx::PointF centre,
                                                         double rotation_degrees, double size);

// The 5 x 5 matrix of a raster's transparency a, contrast c, saturation s
// and brightness b (rows multiply R, G, B, A, 1 from the left); the
// defaults (1, 1, 1, 0) give the identity.
platform::gfx::ColorMatrix build_color_matrix(float a, float c, float s, float b);

// The tooltip balloon for the point (x, y) in a window of win_w x win_h
// pixels, for `lines` lines of at most `longest` characters at font size
// `size`: its rectangle, whether it hangs below the point and whether its
// tail moved to the right end, and the eight points of its outline.
struct tooltip_layout {
  double left = 0, top = 0, width = 0, height = 0;
  bool below = true;
  bool tail_right = false;
  std::array<platform::gfx::PointF, 8> outline{};
};
tooltip_layout layout_tooltip(double x, double y, size_t lines, size_t longest, double size,
                              double win_w, double win_h);

}  // namespace velmo
