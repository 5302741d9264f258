#include "core/geometry_segments.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/geometry_proximity.h"

namespace velmo {
namespace {

bool in_range(double v, double a, double b) {
  return v >= std::min(a, b) - geo_box_slack && v <= std::max(a, b) + geo_box_slack;
}

double dist(const geo_point& a, const geo_point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

segment_intersection_result segment_intersection(const geo_point& a1, const geo_point& a2,
                                                 const geo_point& b1, const geo_point& b2) {
  const bool va = std::fabs(a2.x - a1.x) < geo_steep_threshold;
  const bool vb = std::fabs(b2.x - b1.x) < geo_steep_threshold;
  double ma = 0, ca = 0, mb = 0, cb = 0;
  if (!va) {
    ma = (a2.y - a1.y) / (a2.x - a1.x);
    ca = a1.y - ma * a1.x;
  }
  if (!vb) {
    mb = (b2.y - b1.y) / (b2.x - b1.x);
    cb = b1.y - mb * b1.x;
  }
  if ((va && vb) || (!va && !vb && std::fabs(ma - mb) < geo_steep_threshold))
    return {a2, false};
  geo_point p;
  if (va) {
    p.x = a1.x;
    p.y = mb * p.x + cb;
  } else if (vb) {
    p.x = b1.x;
    p.y = ma * p.x + ca;
  } else {
    p.x = (ca - cb) / (mb - ma);
    p.y = ma * p.x + ca;
  }
  const bool within = in_range(p.x, a1.x, a2.x) && in_range(p.y, a1.y, a2.y) &&
                      in_range(p.x, b1.x, b2.x) && in_range(p.y, b1.y, b2.y);
  return {p, within};
}

segment_gap_result segment_gap(geo_point& a1, geo_point& a2, geo_point& b1, geo_point& b2) {
  if (a2.x < a1.x) std::swap(a1, a2);
  if (b2.x < b1.x) std::swap(b1, b2);
  const double t = geo_comparison_tolerance;
  const segment_foot_result r1 = segment_foot_within(b1.x, b1.y, a1.x, a1.y, a2.x, a2.y, t);
  const segment_foot_result r2 = segment_foot_within(b2.x, b2.y, a1.x, a1.y, a2.x, a2.y, t);
  const segment_foot_result r3 = segment_foot_within(a1.x, a1.y, b1.x, b1.y, b2.x, b2.y, t);
  const segment_foot_result r4 = segment_foot_within(a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, t);
  const geo_point &f1 = r1.foot, &f2 = r2.foot;
  const bool ok1 = r1.on_segment, ok2 = r2.on_segment, ok3 = r3.on_segment,
             ok4 = r4.on_segment;
  segment_gap_result g;
  g.mean_distance = (dist(b1, f1) + dist(b2, f2) + dist(a1, r3.foot) + dist(a2, r4.foot)) * 0.25;
  if ((ok1 && ok2) || (ok3 && ok4)) {
    g.overlap_or_gap = std::min(dist(a1, a2), dist(b1, b2));
  } else if (ok1) {
    g.overlap_or_gap = ok4 ? dist(a2, f1) : dist(a1, f1);
  } else if (ok2 || ok3) {
    g.overlap_or_gap = ok4 ? dist(a2, f2) : dist(a1, f2);
  } else if (ok4) {
    g.overlap_or_gap = dist(a2, f2);
  } else {
    g.overlap_or_gap =
        -std::min({dist(a1, f1), dist(a1, f2), dist(a2, f1), dist(a2, f2)});
  }
  return g;
}

segment_gap_result vertex_list_segment_gap(const vertex_list& v, int32_t i, int32_t j) {
  const int32_t n = v.count();
  if (n == 0) return {};
  auto at = [&](int32_t k) { return v[static_cast<size_t>(((k % n) + n) % n)]; };
  geo_point a1 = at(i), a2 = at(i + 1), b1 = at(j), b2 = at(j + 1);
  return segment_gap(a1, a2, b1, b2);
}

}  // namespace velmo
