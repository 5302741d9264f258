#include "core/geometry_simplify.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmo {
namespace {

double cross(const geo_point& o, const geo_point& a, const geo_point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

int32_t douglas_peucker_marks(int32_t n, const geo_point* pts, uint8_t* keep, double tolerance) {
  if (n <= 0) return 0;
  int32_t kept = 0;
  auto mark = [&](int32_t i) {
    if (!keep[i]) {
      keep[i] = 1;
      ++kept;
    }
  };
  std::vector<std::pair<int32_t, int32_t>> stack{{0, n - 1}};
  while (!stack.empty()) {
    const auto [a, b] = stack.back();
    stack.pop_back();
    const geo_point& pa = pts[a];
    const geo_point& pb = pts[b];
    const double len = std::hypot(pb.x - pa.x, pb.y - pa.y);
    // Coincident ends have no direction: points are measured from the end.
    const double ux = len > 0 ? (pb.x - pa.x) / len : 0.0;
    const double uy = len > 0 ? (pb.y - pa.y) / len : 0.0;
    double far = 0;
    int32_t k = -1;
    for (int32_t i = a + 1; i < b; ++i) {
      const geo_point& p = pts[i];
      double d;
      if (len == 0 || (p.x - pa.x) * ux + (p.y - pa.y) * uy < 0) {
        d = std::hypot(p.x - pa.x, p.y - pa.y);
      } else {
        const double along = (p.x - pb.x) * ux + (p.y - pb.y) * uy;
        const double d2 = (p.x - pb.x) * (p.x - pb.x) + (p.y - pb.y) * (p.y - pb.y);
        d = along > 0 ? std::sqrt(d2) : std::sqrt(std::fabs(d2 - along * along));
      }
      if (d > far) {
        far = d;
        k = i;
      }
    }
    if (k >= 0 && far > tolerance) {
      stack.push_back({a, k});
      stack.push_back({k, b});
    } else {
      mark(a);
      mark(b);
    }
  }
  return kept;
}

bool contour_simplify(vertex_list& v, double tolerance) {
  const int32_t n = v.count();
  if (n <= 3) return false;
  int32_t range = n;
  while (range > 1 && v[range - 1] == v[0]) --range;
  std::vector<uint8_t> keep(range, 0);
  const int32_t kept = douglas_peucker_marks(range, v.points.data(), keep.data(), tolerance);
  if (kept == n) return false;
  std::vector<geo_point> out;
  out.reserve(kept);
  for (int32_t i = 0; i < range; ++i)
    if (keep[i]) out.push_back(v[i]);
  v.points = std::move(out);
  return true;
}

bool polygon_simplify(polygon& src, polygon& dst, double tolerance) {
  polygon_drop_closing_points(src);
  polygon out;
  bool changed = false;
  for (int32_t c = 0; c < src.count(); ++c) {
    const vertex_list& v = src.contour[c];
    const int32_t n = v.count();
    if (n < 4) {
      out.add_contour(v, src.hole[c]);
      continue;
    }
    std::vector<uint8_t> keep(n, 0);
    const int32_t kept = douglas_peucker_marks(n, v.points.data(), keep.data(), tolerance);
    if (kept == n) {
      out.add_contour(v, src.hole[c]);
      continue;
    }
    vertex_list s;
    s.points.reserve(kept);
    for (int32_t i = 0; i < n; ++i)
      if (keep[i]) s.points.push_back(v[i]);
    out.add_contour(std::move(s), src.hole[c]);
    changed = true;
  }
  dst = std::move(out);
  return changed;
}

std::vector<geo_point> convex_hull_chain(const geo_point* p, int32_t n) {
  std::vector<geo_point> h;
  if (n <= 0) return h;
  if (p[0].x == p[n - 1].x) {
    // All on one vertical: lowest, highest when it differs, lowest again.
    h.push_back(p[0]);
    if (p[n - 1].y != p[0].y) h.push_back(p[n - 1]);
    h.push_back(p[0]);
    return h;
  }
  h.resize(2 * static_cast<size_t>(n));
  size_t k = 0;
  for (int32_t i = 0; i < n; ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (int32_t i = n - 2, t = static_cast<int32_t>(k) + 1; i >= 0; --i) {
    while (static_cast<int32_t>(k) >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  h.resize(k);
  return h;
}

void polygon_convex_hull(const polygon& src, polygon& dst) {
  std::vector<geo_point> pts;
  for (const vertex_list& c : src.contour) pts.insert(pts.end(), c.points.begin(), c.points.end());
  std::sort(pts.begin(), pts.end(), [](const geo_point& a, const geo_point& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  vertex_list hull{convex_hull_chain(pts.data(), static_cast<int32_t>(pts.size()))};
  dst.clear();
  dst.add_contour(std::move(hull), 0);
}

}  // namespace velmo
