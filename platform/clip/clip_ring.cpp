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
  // Edge i runs from point i-1 (the last point for i = 0) to point i. Most
  // edges of a large ring do not straddle py: blocks of edges are first
  // screened without branches, and only blocks with a straddling edge are
  // walked with the exact test.
  constexpr size_t block = 8;
  size_t i = 0;
  auto exact = [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      const geo_point& cur = p[k];
      const geo_point& prev = p[k == 0 ? n - 1 : k - 1];
      if ((py < cur.y) != (py < prev.y)) {
        double x = cur.x + (prev.x - cur.x) * (py - cur.y) / (prev.y - cur.y);
        if (px < x) inside = !inside;
      }
    }
  };
  if (n > block) {
    exact(0, 1);
    for (i = 1; i + block <= n; i += block) {
      int any = 0;
      for (size_t k = i; k < i + block; ++k) any |= (py < p[k].y) != (py < p[k - 1].y);
      if (any) exact(i, i + block);
    }
  }
  exact(i, n);
  return inside;
}

}  // namespace platform
