#include "core/geometry_predicates.h"

#include <cmath>

#include "core/geometry_clip.h"
#include "core/geometry_measures.h"
#include "core/geometry_proximity.h"
#include "core/text_utils.h"

namespace velmo {
namespace {

double dist(const geo_point& a, const geo_point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The foot of p on segment s1-s2 within t, kept only when it lies within t
// of p.
bool near_foot(const geo_point& p, const geo_point& s1, const geo_point& s2, double t,
               geo_point& foot) {
  const segment_foot_result r = segment_foot_within(p.x, p.y, s1.x, s1.y, s2.x, s2.y, t);
  const double dx = r.foot.x - p.x, dy = r.foot.y - p.y;
  if (!r.on_segment || dx * dx + dy * dy > t * t) return false;
  foot = r.foot;
  return true;
}

}  // namespace

int32_t spatial_predicate_code(std::string_view name) {
  static constexpr std::string_view words[] = {"contains",   "crosses", "disjoint", "equal",
                                               "intersects", "touches", "within"};
  for (int32_t i = 0; i < 7; ++i)
    if (compare_nocase(name, words[i]) == 0) return i + 1;
  return predicate_unknown;
}

bool spatial_predicate(int32_t code, const polygon& a, const polygon& b, double t) {
  switch (code) {
    case predicate_contains: {
      const polygon r = geometry_clip(clip_op::difference, b, a);
      return r.empty() || polygon_area(r) < t;
    }
    case predicate_within: {
      const polygon r = geometry_clip(clip_op::difference, a, b);
      return r.empty() || polygon_area(r) < t;
    }
    case predicate_crosses:
    case predicate_disjoint:
    case predicate_equal:
    case predicate_intersects: {
      const polygon r = geometry_clip(clip_op::intersection, a, b);
      if (code == predicate_intersects) return !r.empty() || 0 > t;
      const double ar = polygon_area(r);
      if (code == predicate_disjoint) return r.empty() || ar < t;
      const double da = std::fabs(ar - polygon_area(a)), db = std::fabs(ar - polygon_area(b));
      if (code == predicate_crosses) return !r.empty() && da > t && db > t;
      return !r.empty() && da < t && db < t;
    }
    case predicate_touches:
      return polygon_shared_boundary_ratio(a, b, t) > 0;
    default:
      return false;
  }
}

bool multipoint_equal(const vertex_list& a, const vertex_list& b, double t) {
  if (a.count() != b.count()) return false;
  for (const geo_point& p : a.points)
    for (const geo_point& q : b.points) {
      const double dx = p.x - q.x, dy = p.y - q.y;
      if (!(dx * dx + dy * dy <= t * t)) return false;
    }
  return true;
}

double segment_overlap_length(const geo_point& a1, const geo_point& a2, const geo_point& b1,
                              const geo_point& b2, double t) {
  geo_point f1, f2, f3, f4;
  const bool ok1 = near_foot(b1, a1, a2, t, f1);
  const bool ok2 = near_foot(b2, a1, a2, t, f2);
  if (ok1 && ok2) return dist(f1, f2);
  const bool ok3 = near_foot(a1, b1, b2, t, f3);
  const bool ok4 = near_foot(a2, b1, b2, t, f4);
  if (ok3 && ok4) return dist(f3, f4);
  if ((ok1 || ok2) && (ok3 || ok4)) return dist(ok1 ? f1 : f2, ok3 ? f3 : f4);
  return 0.0;
}

double contour_shared_length(const vertex_list& a, const vertex_list& b, double t) {
  const size_t na = a.points.size(), nb = b.points.size();
  double sum = 0;
  for (size_t i = 0; i < na; ++i)
    for (size_t j = 0; j < nb; ++j)
      sum += segment_overlap_length(a[i], a[i + 1 == na ? 0 : i + 1], b[j],
                                    b[j + 1 == nb ? 0 : j + 1], t);
  return sum;
}

double polygon_shared_boundary_ratio(const polygon& a, const polygon& b, double t) {
  if (a.empty()) return std::nan("");
  double shared = 0;
  for (const vertex_list& ca : a.contour)
    for (const vertex_list& cb : b.contour) shared += contour_shared_length(ca, cb, t);
  return shared / polygon_perimeter(a);
}

bool polygon_intersects_rect(const polygon& p, double x1, double y1, double x2, double y2) {
  polygon rect;
  rect.add_contour(vertex_list{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, 0);
  return !geometry_clip(clip_op::intersection, p, rect).empty();
}

}  // namespace velmo
