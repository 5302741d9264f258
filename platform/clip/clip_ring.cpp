#include "platform/clip/clip_ring.h"

#include <cmath>

namespace platform {

double ring_signed_area2(const geo_point* p, size_t n) {
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const geo_point& a = p[i];
    const geo_point& b = p[i + 1 == n ? 0 : i + 1];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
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
