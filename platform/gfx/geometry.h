// Points, sizes, rectangles and 2-D affine matrices of the drawing layer.
//
// Coordinates are doubles in the graphics' world space; with the identity
// transform one unit is one device pixel, and pixel (i, j) covers the square
// [i, i + 1) x [j, j + 1) with y growing downwards. A Matrix maps a point as
// x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy (row vector times matrix),
// so a.then(b) applies a first. Plain value types, safe from any thread.
#pragma once

#include <cmath>

namespace platform::gfx {

struct PointF {
  double x = 0;
  double y = 0;
  friend bool operator==(const PointF&, const PointF&) = default;
};

struct SizeF {
  double width = 0;
  double height = 0;
  friend bool operator==(const SizeF&, const SizeF&) = default;
};

struct RectF {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const RectF&, const RectF&) = default;
};

// Where a new transform goes relative to the current one: prepended (applied
// to points first, the default as in the toolkit the programs were written
// for) or appended (applied last).
enum class MatrixOrder { kPrepend = 0, kAppend = 1 };

struct Matrix {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

  static Matrix translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Clockwise on the screen (y down) for positive degrees.
  static Matrix rotation(double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return {c, s, -s, c, 0, 0};
  }

  PointF map(PointF p) const {
    return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy};
  }
  // This matrix followed by `next`.
  Matrix then(const Matrix& n) const {
    return {m11 * n.m11 + m12 * n.m21, m11 * n.m12 + m12 * n.m22,
            m21 * n.m11 + m22 * n.m21, m21 * n.m12 + m22 * n.m22,
            dx * n.m11 + dy * n.m21 + n.dx, dx * n.m12 + dy * n.m22 + n.dy};
  }
  double determinant() const { return m11 * m22 - m12 * m21; }
  bool invertible() const { return determinant() != 0; }
  // The inverse; the identity when the matrix is singular.
  Matrix inverted() const {
    const double d = determinant();
    if (d == 0) return {};
    return {m22 / d, -m12 / d, -m21 / d, m11 / d,
            (m21 * dy - m22 * dx) / d, (m12 * dx - m11 * dy) / d};
  }
  bool is_identity() const {
    return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0;
  }
  friend bool operator==(const Matrix&, const Matrix&) = default;
};

}  // namespace platform::gfx
