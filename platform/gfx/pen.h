// Pens: colour, width in world units, dash style, line caps and joins.
//
// Dash patterns are in multiples of the pen width (at least one pixel): dash
// 3-1, dot 1-1, dash-dot 3-1-1-1, dash-dot-dot 3-1-1-1-1-1, or a custom list
// of dash and gap lengths. A width of 0 draws one device pixel wide whatever
// the transform. Anchor caps (square, round, diamond, arrow) are filled shapes
// centred on (arrow: pointing at) the end point of an open figure, sized from
// the pen width. Plain value type, safe from any thread.
#pragma once

#include "platform/gfx/color.h"

#include <vector>

namespace platform::gfx {

enum class DashStyle { kSolid = 0, kDash = 1, kDot = 2, kDashDot = 3, kDashDotDot = 4, kCustom = 5 };

enum class LineCap {
  kFlat = 0,
  kSquare = 1,
  kRound = 2,
  kTriangle = 3,
  kNoAnchor = 0x10,
  kSquareAnchor = 0x11,
  kRoundAnchor = 0x12,
  kDiamondAnchor = 0x13,
  kArrowAnchor = 0x14,
};

enum class LineJoin { kMiter = 0, kBevel = 1, kRound = 2, kMiterClipped = 3 };

class Pen {
 public:
  explicit Pen(Color color = colors::kBlack, double width = 1.0) : color_(color), width_(width) {}

  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  double width() const { return width_; }
  void set_width(double w) { width_ = w; }

  DashStyle dash_style() const { return dash_style_; }
  void set_dash_style(DashStyle s) { dash_style_ = s; }
  // Sets the custom pattern (dash, gap, dash, ...) and the style to custom.
  void set_dash_pattern(std::vector<double> pattern) {
    dash_pattern_ = std::move(pattern);
    dash_style_ = DashStyle::kCustom;
  }
  // The pattern in force, in multiples of the width; empty for solid.
  std::vector<double> dash_pattern() const;
  double dash_offset() const { return dash_offset_; }
  void set_dash_offset(double o) { dash_offset_ = o; }

  LineCap start_cap() const { return start_cap_; }
  LineCap end_cap() const { return end_cap_; }
  void set_start_cap(LineCap c) { start_cap_ = c; }
  void set_end_cap(LineCap c) { end_cap_ = c; }
  void set_line_caps(LineCap start, LineCap end) { start_cap_ = start; end_cap_ = end; }

  LineJoin line_join() const { return line_join_; }
  void set_line_join(LineJoin j) { line_join_ = j; }
  double miter_limit() const { return miter_limit_; }
  void set_miter_limit(double m) { miter_limit_ = m; }

 private:
  Color color_;
  double width_;
  DashStyle dash_style_ = DashStyle::kSolid;
  std::vector<double> dash_pattern_;
  double dash_offset_ = 0;
  LineCap start_cap_ = LineCap::kFlat;
  LineCap end_cap_ = LineCap::kFlat;
  LineJoin line_join_ = LineJoin::kMiter;
  double miter_limit_ = 10.0;
};

inline std::vector<double> Pen::dash_pattern() const {
  switch (dash_style_) {
    case DashStyle::kSolid: return {};
    case DashStyle::kDash: return {3, 1};
    case DashStyle::kDot: return {1, 1};
    case DashStyle::kDashDot: return {3, 1, 1, 1};
    case DashStyle::kDashDotDot: return {3, 1, 1, 1, 1, 1};
    case DashStyle::kCustom: return dash_pattern_;
  }
  return {};
}

}  // namespace platform::gfx
