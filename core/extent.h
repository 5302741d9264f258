// extent: an axis-aligned rectangle in map units (x1, y1, x2, y2), the box
// of a layer, a record, the view, a selection window or an editing limit;
// and angle: radians with their sine and cosine.
//
// Operations do not normalise unless they say so; growing and testing
// operations expect normalised extents (x1 <= x2, y1 <= y2). Plain values.
#pragma once

#include <cstdint>

#include "platform/geometry/geometry_types.h"

namespace velmo {

struct extent {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;

  double width() const { return x2 - x1; }
  double height() const { return y2 - y1; }
  double negative_width() const { return x1 - x2; }
  double negative_height() const { return y1 - y2; }
  double absolute_width() const;
  double absolute_height() const;
  // The absolute width or height rounded up to a whole number (saturating
  // at the 32-bit limits; not-a-number gives 0).
  int32_t whole_width() const;
  int32_t whole_height() const;
  double area() const { return absolute_width() * absolute_height(); }
  platform::geo_point centre() const { return {(x1 + x2) / 2, (y1 + y2) / 2}; }

  void set(double ax1, double ay1, double ax2, double ay2);
  void set_corners(const platform::geo_point& a, const platform::geo_point& b);
  void normalize();
  extent normalized() const;

  // Grows by a point: x below x1 moves x1, else x above x2 moves x2; the
  // same for y.
  void expand(double x, double y);
  // Grows to include the rectangle: each side moves outwards only.
  void expand(double ax1, double ay1, double ax2, double ay2);
  // Grows `other` to include this extent.
  void union_into(extent& other) const;
  // Keeps the centre, multiplies the absolute width and height by f and
  // normalises; f = 1.0 changes nothing.
  void scale(double f);

  // Borders included.
  bool contains(double x, double y) const;
  bool within(const extent& other) const;
  // Touching counts as intersecting.
  bool intersects(const extent& other) const;

  friend bool operator==(const extent&, const extent&) = default;
};

struct angle {
  double radians = 0.0, sine = 0.0, cosine = 1.0;
  static angle from_degrees(int32_t degrees);
};

}  // namespace velmo
