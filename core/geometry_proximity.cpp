#include "core/geometry_proximity.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace velmo {
namespace {

double dist2(const geo_point& a, double x, double y) {
  const double dx = a.x - x, dy = a.y - y;
  return dx * dx + dy * dy;
}

bool between(double v, double a, double b, double slack) {
  const double lo = a < b ? a : b, hi = a < b ? b : a;
  return v >= lo - slack && v <= hi + slack;
}

}  // namespace

nearest_point vertex_list_nearest_vertex(const vertex_list& v, double x, double y) {
  nearest_point best{{x, y}, -1, -1};
  double d = 0;
  for (int32_t i = 0; i < v.count(); ++i) {
    const double di = dist2(v[i], x, y);
    if (i == 0 || di < d) {
      best = {v[i], 0, i};
      d = di;
    }
  }
  return best;
}

nearest_point polygon_nearest_vertex(const polygon& p, double x, double y) {
  nearest_point best{{x, y}, -1, -1};
  double d = 0;
  bool started = false;
  for (int32_t c = 0; c < p.count(); ++c)
    for (int32_t i = 0; i < p.contour[c].count(); ++i) {
      const double di = dist2(p.contour[c][i], x, y);
      if (!started || di < d) {
        best = {p.contour[c][i], c, i};
        d = di;
        started = true;
      }
    }
  return best;
}

segment_foot_result segment_foot(double px, double py, double x1, double y1, double x2,
                                 double y2) {
  segment_foot_result r;
  if (x1 == x2) {
    r.foot = {x1, py};
  } else if (y1 == y2) {
    r.foot = {px, y1};
  } else {
    const double m = (y2 - y1) / (x2 - x1);
    const double c = y1 - m * x1;
    const double mp = -1.0 / m;
    const double fx = (py - px * mp - c) / (m - mp);
    r.foot = {fx, m * fx + c};
  }
  r.on_segment = between(r.foot.x, x1, x2, geo_tiny_length) &&
                 between(r.foot.y, y1, y2, geo_tiny_length);
  return r;
}

segment_foot_result segment_foot_within(double px, double py, double x1, double y1,
                                        double x2, double y2, double t) {
  segment_foot_result r = segment_foot(px, py, x1, y1, x2, y2);
  if (r.on_segment) return r;
  if (between(r.foot.x, x1, x2, t) && between(r.foot.y, y1, y2, t)) {
    r.on_segment = true;
  } else if (dist2({x1, y1}, px, py) < t * t) {
    r = {{x1, y1}, true};
  } else if (dist2({x2, y2}, px, py) < t * t) {
    r = {{x2, y2}, true};
  }
  return r;
}

nearest_point polygon_nearest_edge_point(const polygon& p, double x, double y) {
  nearest_point best{{x, y}, -1, -1};
  double d = std::numeric_limits<double>::infinity();
  if (!p.empty() && !p.contour[0].empty()) {
    best = {p.contour[0][0], 0, 0};
    d = dist2(best.point, x, y);
  }
  for (int32_t c = 0; c < p.count(); ++c) {
    const vertex_list& v = p.contour[c];
    const int32_t n = v.count();
    for (int32_t i = 0; i < n; ++i) {  // i = n - 1 is the closing edge
      const geo_point& a = v[i];
      const geo_point& b = v[i + 1 < n ? i + 1 : 0];
      segment_foot_result f = segment_foot(x, y, a.x, a.y, b.x, b.y);
      const double df = dist2(f.foot, x, y);
      if (f.on_segment && df < d) {
        best = {f.foot, c, i};
        d = df;
      }
    }
  }
  return best;
}

int32_t index_wrap(int32_t i, int32_t n) {
  if (i >= n) return i - n;
  if (i < 0) return i + n;
  return i;
}

double vertex_list_distance(const vertex_list& v, int32_t i, int32_t j) {
  const int32_t n = v.count();
  i = index_wrap(i, n);
  j = index_wrap(j, n);
  if (i < 0 || i >= n || j < 0 || j >= n) return 0.0;
  return std::sqrt(dist2(v[i], v[j].x, v[j].y));
}

double vector_angle(const geo_point& to, const geo_point& from) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (!(len >= geo_tiny_length)) return -1.0;
  double c = dx / len;
  c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
  const double a = std::acos(c);
  return dy >= 0 ? a : 2 * std::numbers::pi - a;
}

double vector_angle(const geo_point* pts, int32_t i, int32_t j) {
  return vector_angle(pts[i], pts[j]);
}

double vector_angle(const vertex_list& v, int32_t i, int32_t j) {
  if (i < 0 || j < 0 || i >= v.count() || j >= v.count()) return -1.0;
  return vector_angle(v[i], v[j]);
}

double vertex_angle(const geo_point& a, const geo_point& at, const geo_point& b) {
  const double u = vector_angle(a, at), w = vector_angle(b, at);
  if (u < 0 || w < 0) return -1.0;
  const double d = std::fabs(u - w);
  return d >= std::numbers::pi ? 2 * std::numbers::pi - d : d;
}

double vertex_angle(const geo_point* pts, int32_t i, int32_t j, int32_t k) {
  return vertex_angle(pts[i], pts[j], pts[k]);
}

double direction_angle(const geo_point& a, const geo_point& b) {
  return std::atan2(a.y - b.y, a.x - b.x);
}

double turn_test(const geo_point& p0, const geo_point& p1, const geo_point& p2) {
  return (p2.y - p0.y) * (p1.x - p0.x) - (p1.y - p0.y) * (p2.x - p0.x);
}

}  // namespace velmo
