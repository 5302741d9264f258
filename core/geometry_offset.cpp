#include "core/geometry_offset.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/geometry_clip.h"
#include "core/geometry_contain.h"
#include "core/geometry_segments.h"
#include "core/geometry_simplify.h"

namespace velmo {
namespace {

constexpr double side_probe = 0.001;
constexpr double probe_step = 0.01;
constexpr double bevel_factor = 2.0;
constexpr double no_event = 1e15;
constexpr double simplification_share = 0.1;
constexpr int circle_sides = 16;
constexpr double circle_step = 0.39269908169872414;  // pi / 8

struct moved_edge {
  geo_point a, b;
};

double dist(const geo_point& a, const geo_point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Where an edge has shrunk to nothing between two edges that then run back
// along each other (a notch closed by growing, an arm thinned to a line by
// shrinking), the contour goes out to a tip and straight back. Moving such
// a spike further turns it into a loop across the shape, so the tip and its
// return point are removed. Degenerate rings of fewer than 3 points stay.
void drop_spikes(vertex_list& v) {
  auto& p = v.points;
  for (size_t i = 0; p.size() >= 3 && i < p.size();) {
    const size_t n = p.size();
    const geo_point& before = p[(i + n - 1) % n];
    const geo_point& after = p[(i + 1) % n];
    if (dist(before, after) > geo_tiny_length) {
      ++i;
      continue;
    }
    // Erase the tip and its return point, the later index first.
    const size_t back = (i + 1) % n;
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(std::max(i, back)));
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(std::min(i, back)));
    i = 0;  // the removal may open a new spike anywhere before i
  }
}

vertex_list offset_simplified(const vertex_list& c, double step, double total, double tol) {
  vertex_list out;
  contour_offset_step(c, out, nullptr, step, total);
  contour_simplify(out, tol);
  drop_spikes(out);
  return out;
}

// A shrinking step lands inside the contour it starts from. Once a contour
// has collapsed to a line or a point it has no inside, and moving its edges
// further would turn them outwards and grow a new shape: the collapsed
// contour is kept instead.
bool stays_inside(const vertex_list& from, const vertex_list& to) {
  return contour_contains_all(from, to);
}

}  // namespace

void contour_offset_step(const vertex_list& c, vertex_list& out, vertex_list* origin,
                         double step, double total) {
  const size_t n = c.points.size();
  out.points.clear();
  if (origin) origin->points.clear();
  if (n == 0) return;
  std::vector<moved_edge> edges(n);
  for (size_t i = 0; i < n; ++i) {
    const geo_point& p = c[i];
    const geo_point& q = c[i + 1 == n ? 0 : i + 1];
    const double len = dist(p, q);
    // A zero-length edge has no direction and does not move.
    const double ux = len > 0 ? (q.x - p.x) / len : 0.0;
    const double uy = len > 0 ? (q.y - p.y) / len : 0.0;
    const geo_point probe{(p.x + q.x) / 2 - side_probe * uy, (p.y + q.y) / 2 + side_probe * ux};
    double nx = -uy, ny = ux;  // left normal
    if (contour_contains_point(c, probe)) {
      nx = uy;
      ny = -ux;
    }
    edges[i] = {{p.x + step * nx, p.y + step * ny}, {q.x + step * nx, q.y + step * ny}};
  }
  out.points.reserve(2 * n);
  if (origin) origin->points.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    const moved_edge& prev = edges[i == 0 ? n - 1 : i - 1];
    const moved_edge& cur = edges[i];
    const segment_intersection_result r = segment_intersection(prev.a, prev.b, cur.a, cur.b);
    const geo_point mid{(prev.b.x + cur.a.x) / 2, (prev.b.y + cur.a.y) / 2};
    const double dx = r.point.x - mid.x, dy = r.point.y - mid.y;
    const double limit = bevel_factor * total;
    if (!r.within && dx * dx + dy * dy > limit * limit) {
      out.points.push_back(prev.b);
      out.points.push_back(cur.a);
      if (origin) origin->points.insert(origin->points.end(), 2, c[i]);
    } else {
      out.points.push_back(r.point);
      if (origin) origin->points.push_back(c[i]);
    }
  }
}

void contour_offset(const vertex_list& src, vertex_list& dst, double d) {
  const double tol = std::fabs(d * simplification_share);
  vertex_list cur = src;
  contour_simplify(cur, tol);
  vertex_list probe, from;
  // Every stage lets at least one edge collapse and the simplification
  // remove it; the cap only guards against event distances that round to
  // nothing.
  const size_t max_stages = 4 * src.points.size() + 16;
  for (size_t stage = 0; stage < max_stages; ++stage) {
    contour_offset_step(cur, probe, &from, probe_step, d);
    double outward = no_event, inward = -no_event;
    const size_t m = from.points.size();
    for (size_t k = 0; k < m; ++k) {
      const size_t k1 = k + 1 == m ? 0 : k + 1;
      const double la = dist(from[k], from[k1]);
      const double lo = dist(probe[k], probe[k1]);
      if (std::fabs(lo - la) > geo_tiny_length && la > geo_tiny_length) {
        const double t = -probe_step * la / (lo - la);
        if (t > 0 && t < outward) outward = t;
        if (t <= 0 && t > inward) inward = t;
      }
    }
    bool staged = false;
    if (d > 0 && d > outward) {
      cur = offset_simplified(cur, outward, d, tol);
      d -= outward;
      staged = true;
    }
    if (d < 0 && inward > d) {
      vertex_list next = offset_simplified(cur, inward, d, tol);
      if (!stays_inside(cur, next)) break;
      cur = std::move(next);
      d -= inward;
      continue;
    }
    if (!staged) break;
  }
  vertex_list last = offset_simplified(cur, d, d, tol);
  dst = d < 0 && !stays_inside(cur, last) ? std::move(cur) : std::move(last);
}

void polygon_offset(polygon& p, double d) {
  for (vertex_list& c : p.contour) {
    vertex_list moved;
    contour_offset(c, moved, d);
    c = std::move(moved);
  }
}

namespace {

// The polygon as the kit reads flags: outer contours united, holes united
// and taken away. False when the kit failed.
bool flagged_region(const polygon& p, polygon& region) {
  std::vector<polygon> outers, holes;
  for (int32_t i = 0; i < p.count(); ++i) {
    polygon one;
    one.add_contour(p.contour[size_t(i)], 0);
    (p.hole[size_t(i)] ? holes : outers).push_back(std::move(one));
  }
  if (!platform::clip_unite_all(outers, region, geo_clip_tolerance)) return false;
  if (holes.empty() || region.empty()) return true;
  polygon hole_union;
  if (!platform::clip_unite_all(holes, hole_union, geo_clip_tolerance)) return false;
  polygon rest;
  if (!platform::clip(clip_op::difference, region, hole_union, rest, geo_clip_tolerance))
    return false;
  region = std::move(rest);
  return true;
}

// The pieces that sweep the region's boundary by e > 0 towards its outside
// (outward) or its inside. The region comes from the kit, so every ring has
// the region's interior on its left (outer rings counter-clockwise, holes
// clockwise). Every edge sweeps a strip of width e on that side, and every
// corner that opens there a mitre or bevel piece; the strips of a run of
// edges whose corners all open (turning less than a right angle in all)
// form one band, the run on one side and its moved copy on the other, so a
// ring gives few pieces to unite.
std::vector<polygon> boundary_sweep(const polygon& region, double e, bool outward) {
  constexpr double kBandTurn = 1.5;  // radians a band may turn through
  std::vector<polygon> pieces;
  for (const vertex_list& ring : region.contour) {
    const std::vector<geo_point>& v = ring.points;
    const size_t n = v.size();
    if (n < 3) continue;
    // Unit directions of the edges and their normals on the swept side.
    std::vector<geo_point> dir(n), normal(n);
    bool degenerate = false;
    for (size_t i = 0; i < n; ++i) {
      const geo_point& a = v[i];
      const geo_point& b = v[(i + 1) % n];
      const double len = dist(a, b);
      degenerate = degenerate || !(len > 0);
      dir[i] = len > 0 ? geo_point{(b.x - a.x) / len, (b.y - a.y) / len} : geo_point{0, 0};
      normal[i] = outward ? geo_point{dir[i].y, -dir[i].x} : geo_point{-dir[i].y, dir[i].x};
    }
    if (degenerate) continue;  // the kit gives no zero-length edges
    auto moved = [&](const geo_point& p, size_t edge) {
      return geo_point{p.x + e * normal[edge].x, p.y + e * normal[edge].y};
    };
    // The corner at vertex i, between edge i - 1 and edge i: whether it
    // opens on the swept side, its turn, and the points of its piece on the
    // moved side from edge i - 1's end to edge i's start (the mitre point
    // between them, unless it lies farther than 2 e from their middle).
    struct corner {
      bool opens = false;
      double turn = 0;
      std::vector<geo_point> moved_side;
    };
    auto corner_at = [&](size_t i) {
      corner c;
      const size_t before = (i + n - 1) % n;
      const geo_point& u1 = dir[before];
      const geo_point& u2 = dir[i];
      const double cross = u1.x * u2.y - u1.y * u2.x;  // > 0: a left turn
      const double along = u1.x * u2.x + u1.y * u2.y;
      c.turn = std::atan2(outward ? cross : -cross, along);
      c.opens = c.turn >= 0 || (cross == 0 && along < 0);
      if (!c.opens) return c;
      const geo_point p1 = moved(v[i], before), p2 = moved(v[i], i);
      c.moved_side.push_back(p1);
      const double cos_sum = 1 + normal[before].x * normal[i].x + normal[before].y * normal[i].y;
      if (cos_sum > 1e-12 && c.turn > 0) {
        const double k = e / cos_sum;
        const geo_point mitre{v[i].x + k * (normal[before].x + normal[i].x),
                              v[i].y + k * (normal[before].y + normal[i].y)};
        const geo_point mid{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
        if (dist(mitre, mid) <= bevel_factor * e) c.moved_side.push_back(mitre);
      }
      c.moved_side.push_back(p2);
      return c;
    };
    std::vector<corner> corners(n);
    size_t start = 0;  // a band never runs through a corner that closes
    for (size_t i = 0; i < n; ++i) {
      corners[i] = corner_at(i);
      if (!corners[i].opens) start = i;
    }
    // Bands of edges from `start` on: each ends at a corner that closes or
    // when it has turned far enough; a corner inside a band is part of it,
    // a corner that opens between two bands is a piece of its own.
    size_t first = start;
    double turned = 0;
    std::vector<size_t> edges;
    auto close_band = [&](size_t end_vertex) {
      vertex_list band;
      for (size_t k : edges) band.points.push_back(v[k]);
      band.points.push_back(v[end_vertex]);
      band.points.push_back(moved(v[end_vertex], edges.back()));
      for (size_t k = edges.size(); k-- > 1;) {
        const std::vector<geo_point>& side = corners[edges[k]].moved_side;
        band.points.insert(band.points.end(), side.rbegin(), side.rend());
      }
      band.points.push_back(moved(v[edges.front()], edges.front()));
      polygon piece;
      piece.add_contour(std::move(band), 0);
      pieces.push_back(std::move(piece));
      edges.clear();
      turned = 0;
    };
    // The piece of a corner that opens between two bands.
    auto add_corner = [&](size_t vertex) {
      const corner& c = corners[vertex];
      if (!c.opens) return;
      vertex_list wedge;
      wedge.points.push_back(v[vertex]);
      wedge.points.insert(wedge.points.end(), c.moved_side.begin(), c.moved_side.end());
      polygon piece;
      piece.add_contour(std::move(wedge), 0);
      pieces.push_back(std::move(piece));
    };
    for (size_t step = 0; step < n; ++step) {
      const size_t i = (first + step) % n;  // edge i, from vertex i
      if (!edges.empty()) {
        const corner& c = corners[i];
        if (c.opens && turned + c.turn < kBandTurn) {
          turned += c.turn;
        } else {
          close_band(i);
          add_corner(i);
        }
      }
      edges.push_back(i);
    }
    close_band(first);
    add_corner(first);
  }
  return pieces;
}

}  // namespace

bool polygon_buffer(const polygon& p, double d, polygon& out) {
  out.clear();
  polygon region;
  if (!std::isfinite(d) || !flagged_region(p, region)) return false;
  if (d == 0 || region.empty()) {
    out = std::move(region);
    return true;
  }
  std::vector<polygon> pieces = boundary_sweep(region, std::fabs(d), d > 0);
  if (d > 0) {
    pieces.push_back(std::move(region));
    return platform::clip_unite_all(pieces, out, geo_clip_tolerance);
  }
  polygon swept;
  if (!platform::clip_unite_all(pieces, swept, geo_clip_tolerance)) return false;
  return platform::clip(clip_op::difference, region, swept, out, geo_clip_tolerance);
}

void line_buffer(const vertex_list& line, polygon& dst, double r) {
  dst.clear();
  const size_t n = line.points.size();
  if (n < 2) return;
  auto circle = [&](const geo_point& c) {
    polygon p;
    vertex_list v;
    for (int k = 0; k < circle_sides; ++k)
      v.points.push_back({c.x + r * std::cos(k * circle_step), c.y + r * std::sin(k * circle_step)});
    p.add_contour(std::move(v), 0);
    return p;
  };
  auto rectangle = [&](const geo_point& p1, const geo_point& p2) {
    double a, b;
    if (p1.x == p2.x) {
      a = r;
      b = 0;
    } else if (p1.y == p2.y) {
      a = 0;
      b = r;
    } else {
      const double dx = p2.x - p1.x, dy = p2.y - p1.y;
      const double alpha = std::atan(dx / dy);
      a = r * std::cos(alpha);
      b = r * std::sin(alpha);
      if (dy / dx > 0) {
        a = -a;
        b = -b;
      }
    }
    polygon p;
    p.add_contour(vertex_list{{{p1.x - a, p1.y + b},
                               {p1.x + a, p1.y - b},
                               {p2.x + a, p2.y - b},
                               {p2.x - a, p2.y + b}}},
                  0);
    return p;
  };
  polygon acc = circle(line[0]);
  for (size_t i = 0; i + 1 < n; ++i) {
    if (i > 0) acc = geometry_clip(clip_op::unite, acc, circle(line[i]));
    acc = geometry_clip(clip_op::unite, acc, rectangle(line[i], line[i + 1]));
  }
  acc = geometry_clip(clip_op::unite, acc, circle(line[n - 1]));
  if (!acc.empty()) dst = std::move(acc);
}

}  // namespace velmo
