#include "platform/gfx/qt_internal.h"

#include <cmath>

namespace platform::gfx {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The ellipse's parametric angle of the point seen at `deg` from the centre,
// kept within a quarter turn of it so sweeps keep their number of turns.
double parametric(double deg, double rx, double ry) {
  if (rx <= 0 || ry <= 0 || rx == ry) return deg;
  const double a = deg * kPi / 180.0;
  double t = std::atan2(rx * std::sin(a), ry * std::cos(a)) * 180.0 / kPi;
  t += 360.0 * std::round((deg - t) / 360.0);
  return t;
}

}  // namespace

void add_arc(QPainterPath& path, const RectF& r, double start_deg, double sweep_deg, bool connect) {
  const QRectF q = qrect(r);
  double ts, sweep;
  if (std::fabs(sweep_deg) >= 360.0) {
    ts = parametric(start_deg, r.width / 2, r.height / 2);
    sweep = sweep_deg > 0 ? 360.0 : -360.0;
  } else {
    ts = parametric(start_deg, r.width / 2, r.height / 2);
    sweep = parametric(start_deg + sweep_deg, r.width / 2, r.height / 2) - ts;
  }
  // Qt counts angles counter-clockwise on the screen.
  if (!connect) path.arcMoveTo(q, -ts);
  path.arcTo(q, -ts, -sweep);
}

void add_cardinal(QPainterPath& path, std::span<const PointF> pts, double tension, bool closed,
                  bool connect) {
  const size_t n = pts.size();
  if (n == 0) return;
  const QPointF first = qpoint(pts[0]);
  if (connect) path.lineTo(first); else path.moveTo(first);
  if (n == 1) return;
  auto at = [&](ptrdiff_t i) -> QPointF {
    if (closed) return qpoint(pts[size_t((i % ptrdiff_t(n) + ptrdiff_t(n)) % ptrdiff_t(n))]);
    if (i < 0) i = 0;
    if (i >= ptrdiff_t(n)) i = ptrdiff_t(n) - 1;
    return qpoint(pts[size_t(i)]);
  };
  const double k = tension / 3.0;
  const ptrdiff_t segments = closed ? ptrdiff_t(n) : ptrdiff_t(n) - 1;
  for (ptrdiff_t i = 0; i < segments; ++i) {
    const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    path.cubicTo(p1 + k * (p2 - p0), p2 - k * (p3 - p1), p2);
  }
  if (closed) path.closeSubpath();
}

}  // namespace platform::gfx
