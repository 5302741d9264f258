// Brushes: solid colour, numbered hatch styles (see hatch.h) with a foreground
// and a background colour, and linear gradients between two colours.
//
// A gradient runs from its start point (first colour) to its end point
// (second colour) in world coordinates, with lines of equal colour
// perpendicular to that direction, and repeats outside according to its wrap
// mode (tile by default). A hatch brush with a number outside 0-52 is not
// valid: filling with it draws nothing and the graphics records
// kInvalidParameter. Plain value types, safe from any thread; the derived
// classes only construct, so they may be passed and stored as Brush.
#pragma once

#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/hatch.h"

namespace platform::gfx {

enum class WrapMode { kTile = 0, kTileFlipX = 1, kTileFlipY = 2, kTileFlipXY = 3, kClamp = 4 };
enum class LinearGradientMode { kHorizontal = 0, kVertical = 1, kForwardDiagonal = 2, kBackwardDiagonal = 3 };

class Brush {
 public:
  enum class Kind { kSolid, kHatch, kLinearGradient };

  Brush() = default;  // solid opaque black

  Kind kind() const { return kind_; }
  bool valid() const { return kind_ != Kind::kHatch || hatch_style_valid(hatch_style_); }

  // Solid: the colour. Hatch: the foreground. Gradient: the start colour.
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  // Hatch: the background. Gradient: the end colour.
  Color second_color() const { return second_; }
  void set_second_color(Color c) { second_ = c; }

  int hatch_style() const { return hatch_style_; }
  PointF gradient_start() const { return start_; }
  PointF gradient_end() const { return end_; }
  WrapMode wrap_mode() const { return wrap_; }
  void set_wrap_mode(WrapMode w) { wrap_ = w; }

 protected:
  Kind kind_ = Kind::kSolid;
  Color color_ = colors::kBlack;
  Color second_ = colors::kBlack;
  int hatch_style_ = 0;
  PointF start_, end_;
  WrapMode wrap_ = WrapMode::kTile;
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(Color c) { color_ = c; }
};

class HatchBrush : public Brush {
 public:
  HatchBrush(int style, Color fore, Color back = colors::kBlack) {
    kind_ = Kind::kHatch;
    hatch_style_ = style;
    color_ = fore;
    second_ = back;
  }
  HatchBrush(HatchStyle style, Color fore, Color back = colors::kBlack)
      : HatchBrush(int(style), fore, back) {}
};

class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush(PointF from, PointF to, Color c1, Color c2) {
    kind_ = Kind::kLinearGradient;
    start_ = from;
    end_ = to;
    color_ = c1;
    second_ = c2;
  }
  // From edge to edge (or corner to corner) of the rectangle.
  LinearGradientBrush(const RectF& r, Color c1, Color c2, LinearGradientMode mode);
};

inline LinearGradientBrush::LinearGradientBrush(const RectF& r, Color c1, Color c2,
                                                LinearGradientMode mode)
    : LinearGradientBrush(PointF{r.x, r.y}, PointF{r.right(), r.y}, c1, c2) {
  switch (mode) {
    case LinearGradientMode::kHorizontal: break;
    case LinearGradientMode::kVertical: end_ = {r.x, r.bottom()}; break;
    case LinearGradientMode::kForwardDiagonal: end_ = {r.right(), r.bottom()}; break;
    case LinearGradientMode::kBackwardDiagonal:
      start_ = {r.right(), r.y};
      end_ = {r.x, r.bottom()};
      break;
  }
}

}  // namespace platform::gfx
