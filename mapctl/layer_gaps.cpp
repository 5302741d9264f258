#include "mapctl/layer_gaps.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/geometry_build.h"
#include "core/geometry_parts.h"
#include "core/geometry_segments.h"
#include "mapctl/layer_walk.h"

namespace velmo {

namespace {

// The angle constants are the command's own rounded values, so that a
// horizontal segment keys at 3.141592 * n.
constexpr double kFullTurn = 6.283184;
constexpr double kHalfTurn = 3.141592;

struct segment_ref {
  geo_point a1, a2;  // in contour order
  double length;
};

double distance(const geo_point& p, const geo_point& q) { return std::hypot(q.x - p.x, q.y - p.y); }

void classify(const polygon& p, int32_t n, double min_length,
              std::multimap<int32_t, segment_ref>& segments, std::set<int32_t>& keys) {
  for (const vertex_list& v : p.contour) {
    const int32_t count = v.count();
    for (int32_t i = 0; i < count; ++i) {
      const geo_point& p1 = v[size_t(i)];
      const geo_point& p2 = v[size_t((i + 1) % count)];
      const geo_point& left = p2.x < p1.x ? p2 : p1;
      const geo_point& right = p2.x < p1.x ? p1 : p2;
      const double l = distance(left, right);
      if (!(l > min_length)) continue;
      double angle = std::asin(std::clamp((right.y - left.y) / l, -1.0, 1.0));
      if (angle <= 0) {
        angle += kHalfTurn;
        while (angle < 0) angle += kHalfTurn;
      }
      while (angle > kHalfTurn) angle -= kHalfTurn;
      const int32_t key = int32_t(std::ceil(angle * n));
      segments.emplace(key, segment_ref{p1, p2, l});
      keys.insert(key);
    }
  }
}

void add_gaps_of_pair(const polygon& a, const polygon& b, int32_t n, double min_length,
                      double max_width, recordset& target) {
  std::multimap<int32_t, segment_ref> segments;
  std::set<int32_t> keys;
  classify(a, n, min_length, segments, keys);
  classify(b, n, min_length, segments, keys);
  std::vector<const segment_ref*> group;
  for (int32_t k : keys) {
    group.clear();
    for (int32_t key : {k, k + 1, k - 1}) {
      auto [lo, hi] = segments.equal_range(key);
      for (auto it = lo; it != hi; ++it) group.push_back(&it->second);
    }
    for (size_t i = 0; i < group.size(); ++i) {
      for (size_t j = i + 1; j < group.size(); ++j) {
        const segment_ref& s = *group[i];
        const segment_ref& t = *group[j];
        geo_point a1 = s.a1, a2 = s.a2, b1 = t.a1, b2 = t.a2;
        const segment_gap_result g = segment_gap(a1, a2, b1, b2);
        const double m = g.mean_distance, f = g.overlap_or_gap;
        if (!(m < max_width && m > 1e-6 && f > 0 && f / std::min(s.length, t.length) > 0.1))
          continue;
        polygon quad;
        if (distance(s.a1, t.a2) >= distance(s.a1, t.a1)) {
          polygon_from_quad(quad, s.a1, s.a2, t.a2, t.a1);
        } else {
          polygon_from_quad(quad, s.a1, s.a2, t.a1, t.a2);
        }
        target.insert_geometry(0, std::move(quad));
      }
    }
  }
}

}  // namespace

int32_t layer_gaps(map_layer& source, recordset& target, double angle_step, double min_length,
                   double max_width) {
  if (!(angle_step > 0)) return 0;
  const double steps = std::floor(kFullTurn / angle_step);
  // Beyond the integer range no direction key is usable either.
  if (!(steps < 2147483647.0)) return 0;
  const int32_t n = int32_t(steps);
  if (min_length <= 0.01) min_length = 0.01;
  const recordset& rs = *source.recordset();
  for (int32_t a : walk_ids(source)) {
    const int32_t slot = rs.slot_of(a);
    const polygon* pa = polygon_of(rs, a);
    const double* box = slot >= 0 ? rs.record_at(slot)->bbox() : nullptr;
    if (!pa || !box) continue;
    const double cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
    const double hw = (box[2] - box[0]) / 2 * 1.2, hh = (box[3] - box[1]) / 2 * 1.2;
    std::vector<int32_t> candidates;
    source.ids_in_box({cx - hw, cy - hh, cx + hw, cy + hh}, candidates);
    for (int32_t b : candidates) {
      if (b <= a) continue;
      // Looked up again: a target sharing the recordset may have grown.
      const polygon* pb = polygon_of(rs, b);
      pa = polygon_of(rs, a);
      if (pa && pb) add_gaps_of_pair(*pa, *pb, n, min_length, max_width, target);
    }
  }
  source.notify();
  return 0;
}

int32_t layer_polygon_gaps(map_layer& source, recordset& target, double angle_threshold,
                           double neighbour_distance) {
  std::vector<sharp_corner> corners;
  for (int32_t id : walk_ids(source)) {
    if (!source.seek(id)) continue;
    if (const polygon* p = current_polygon(source))
      polygon_sharp_corners(*p, angle_threshold, neighbour_distance, &corners);
  }
  for (const sharp_corner& c : corners) {
    polygon triangle;
    polygon_from_triangle(triangle, c.preceding, c.corner, c.following);
    target.insert_geometry(0, std::move(triangle));
  }
  return int32_t(corners.size());
}

}  // namespace velmo
