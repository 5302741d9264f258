#include "platform/clip/clip_ring.h"

#include <cmath>

namespace platform {

namespace {

// A running sum that carries its own rounding errors along (Neumaier).
struct compensated_sum {
  double sum = 0.0, carry = 0.0;
  void add(double v) {
    const double t = sum + v;
    carry += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
    sum = t;
  }
  double value() const { return sum + carry; }
};

}  // namespace

double ring_signed_area2(const geo_point* p, size_t n) {
  if (n < 3) return 0.0;
  // Relative to the first point: at national-grid magnitudes the products of
  // raw coordinates are around 1e13 and their rounding swamps a small ring's
  // area. The differences are exact wherever the ring's coordinates lie
  // within a factor two of the first point's; the edges from and to the
  // first point add nothing.
  const geo_point o = p[0];
  double sum = 0.0, magnitude = 0.0;
  for (size_t i = 1; i + 1 < n; ++i) {
    const double l = (p[i].x - o.x) * (p[i + 1].y - o.y);
    const double r = (p[i + 1].x - o.x) * (p[i].y - o.y);
    sum += l - r;
    magnitude += std::fabs(l) + std::fabs(r);
  }
  // Past the rounding bound of the plain sum its sign is certain.
  const double bound = static_cast<double>(n + 2) * 0x1p-52 * magnitude;
  if (std::fabs(sum) > bound) return sum;
  // Close to zero (thin slivers, collinear runs): exact products, summed with
  // their rounding carried.
  compensated_sum exact;
  for (size_t i = 1; i + 1 < n; ++i) {
    const double ax = p[i].x - o.x, ay = p[i].y - o.y;
    const double bx = p[i + 1].x - o.x, by = p[i + 1].y - o.y;
    const double l = ax * by, r = bx * ay;
    exact.add(l);
    exact.add(std::fma(ax, by, -l));
    exact.add(-r);
    exact.add(-std::fma(bx, ay, -r));
  }
  return exact.value();
}

double ring_trapezoid_area(const geo_point* p, size_t n) {
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const geo_point& a = p[i];
    const geo_point& b = p[i + 1 == n ? 0 : i + 1];
    sum += (b.x - a.x) * (b.y + a.y);
  }
  return std::fabs(0.5 * sum);
}

bool ring_crossing_test(const geo_point* p, size_t n, double px, double py) {
  bool inside = false;
  if (n == 0) return false;
  // Edge i runs from point i-1 (the last point for i = 0) to point i; the
  // side of py of each point is computed once and carried to the next edge.
  const geo_point* prev = &p[n - 1];
  bool prev_below = py < prev->y;
  for (const geo_point* cur = p; cur != p + n; prev = cur++) {
    const bool below = py < cur->y;
    if (below != prev_below) {
      const double x = cur->x + (prev->x - cur->x) * (py - cur->y) / (prev->y - cur->y);
      if (px < x) inside = !inside;
      prev_below = below;
    }
  }
  return inside;
}

}  // namespace platform
