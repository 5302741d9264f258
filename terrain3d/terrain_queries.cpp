#include "terrain3d/terrain_queries.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "core/rtree.h"

namespace terrain3d {
namespace {

size_t triangle_count(std::span<const terrain_point> model) { return model.size() / 3; }

double area(const terrain_point& u, const terrain_point& v, const terrain_point& w) {
  double ax = double(u.x) - w.x, ay = double(u.y) - w.y;
  double bx = double(v.x) - w.x, by = double(v.y) - w.y;
  return std::fabs(ax * by - ay * bx) / 2;
}

constexpr double kDegrees = 180.0 / std::numbers::pi;

struct xy_box {
  float min_x, min_y, max_x, max_y;
};

// Of a list that is not empty.
xy_box box_of(std::span<const terrain_point> points) {
  xy_box b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const terrain_point& p : points) {
    b.min_x = std::min(b.min_x, p.x);
    b.max_x = std::max(b.max_x, p.x);
    b.min_y = std::min(b.min_y, p.y);
    b.max_y = std::max(b.max_y, p.y);
  }
  return b;
}

}  // namespace

triangle_index::triangle_index() : tree_(std::make_unique<velmo::RTree>()) {}

triangle_index::triangle_index(std::span<const terrain_point> model) : triangle_index() {
  for (size_t t = 0; t < triangle_count(model); ++t) {
    const xy_box b = box_of(model.subspan(3 * t, 3));
    float mn[2] = {b.min_x, b.min_y}, mx[2] = {b.max_x, b.max_y};
    tree_->Insert(mn, mx, static_cast<int32_t>(3 * t));
  }
}

triangle_index::~triangle_index() = default;
triangle_index::triangle_index(triangle_index&&) noexcept = default;
triangle_index& triangle_index::operator=(triangle_index&&) noexcept = default;

std::vector<int32_t> triangle_index::search(float min_x, float min_y, float max_x, float max_y) const {
  std::vector<int32_t> found;
  float mn[2] = {min_x, min_y}, mx[2] = {max_x, max_y};
  auto keep = [](int32_t id, void* out) {
    static_cast<std::vector<int32_t>*>(out)->push_back(id);
    return true;
  };
  tree_->Search(mn, mx, keep, &found);
  return found;
}

bool point_in_triangle(const terrain_point& p, const terrain_point& a, const terrain_point& b,
                       const terrain_point& c) {
  return std::fabs(area(p, b, c) + area(a, p, c) + area(a, b, p) - area(a, b, c)) <= DBL_EPSILON;
}

std::vector<terrain_point> triangles_at_point(std::span<const terrain_point> model,
                                              const triangle_index& index, const terrain_point& p) {
  std::vector<terrain_point> out;
  for (int32_t id : index.search(p.x - 1, p.y - 1, p.x + 1, p.y + 1)) {
    if (size_t(id) + 2 >= model.size()) continue;  // an index of another model
    const terrain_point* v = &model[size_t(id)];
    if (point_in_triangle(p, v[0], v[1], v[2])) out.insert(out.end(), v, v + 3);
  }
  return out;
}

std::vector<terrain_point> triangles_at_point(std::span<const terrain_point> model,
                                              const terrain_point& p) {
  return triangles_at_point(model, triangle_index(model), p);
}

namespace {

// The parcel ring's sides in an R-tree by their boxes, so a triangle looks
// only at the sides near it.
//
// Whether a triangle shares area with the ring's even-odd region is decided
// without noding the ring: inside the triangle the parity of the winding
// changes only across a stretch of side covered an odd number of times, so
// the triangle meets the region when such a stretch lies inside it, and
// otherwise when the parity is odd at one point of it (all of it then
// having that parity). Sides along the triangle's own sides separate
// nothing inside it. Noding the whole ring instead grows with the square of
// its crossings, which a tangled ring of a few hundred points has by the
// ten thousand.
class parcel_sides {
 public:
  explicit parcel_sides(std::span<const terrain_point> ring) : ring_(ring) {
    for (size_t i = 0; i < ring.size(); ++i) {
      const terrain_point& p = ring[i];
      const terrain_point& q = ring[(i + 1) % ring.size()];
      float mn[2] = {std::min(p.x, q.x), std::min(p.y, q.y)};
      float mx[2] = {std::max(p.x, q.x), std::max(p.y, q.y)};
      tree_.Insert(mn, mx, int32_t(i));
    }
  }

  bool meets(std::span<const terrain_point> tri, heights_work* work) const {
    const xy_box b = box_of(tri);
    std::vector<piece> pieces;
    for (int32_t i : near(b.min_x, b.min_y, b.max_x, b.max_y)) {
      if (work) ++work->side_tests;
      piece k;
      if (inside_piece(size_t(i), tri, k)) pieces.push_back(k);
    }
    if (odd_stretch(pieces)) return true;
    // One parity throughout: that of a point inside, away from the sides'
    // odd stretches (there are none).
    const double cx = (double(tri[0].x) + tri[1].x + tri[2].x) / 3;
    const double cy = (double(tri[0].y) + tri[1].y + tri[2].y) / 3;
    return odd_at(cx, cy, work);
  }

 private:
  // The part of side i inside the triangle, on the side's own line: from
  // the side's start s (u = its coordinate along the longer axis) on.
  struct piece {
    double slope, offset;  // the line: y = slope x + offset, or x = ... when steep
    bool steep;
    double u0, u1;  // u0 < u1
  };

  std::vector<int32_t> near(float x1, float y1, float x2, float y2) const {
    std::vector<int32_t> found;
    float mn[2] = {x1, y1}, mx[2] = {x2, y2};
    tree_.Search(
        mn, mx,
        [](int32_t id, void* out) {
          static_cast<std::vector<int32_t>*>(out)->push_back(id);
          return true;
        },
        &found);
    return found;
  }

  // False when side i has no stretch of some length in the triangle's
  // inside (outside it, or only touching it, or along one of its sides).
  bool inside_piece(size_t i, std::span<const terrain_point> tri, piece& k) const {
    const terrain_point& p = ring_[i];
    const terrain_point& q = ring_[(i + 1) % ring_.size()];
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    if (dx == 0 && dy == 0) return false;
    const double orient = (double(tri[1].x) - tri[0].x) * (double(tri[2].y) - tri[0].y) -
                          (double(tri[1].y) - tri[0].y) * (double(tri[2].x) - tri[0].x);
    if (orient == 0) return false;  // a triangle without area meets nothing
    double t0 = 0, t1 = 1;
    for (int e = 0; e < 3; ++e) {
      const terrain_point& a = tri[size_t(e)];
      const terrain_point& b = tri[size_t((e + 1) % 3)];
      const double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
      // Positive inside, whichever way the triangle runs.
      const double sp = (ex * (double(p.y) - a.y) - ey * (double(p.x) - a.x)) * orient;
      const double sq = (ex * (double(q.y) - a.y) - ey * (double(q.x) - a.x)) * orient;
      if (sp <= 0 && sq <= 0) return false;  // outside, or along this side
      if (sp < 0) t0 = std::max(t0, sp / (sp - sq));
      if (sq < 0) t1 = std::min(t1, sp / (sp - sq));
    }
    if (!(t0 < t1)) return false;
    k.steep = std::fabs(dy) > std::fabs(dx);
    const double px = k.steep ? p.y : p.x, py = k.steep ? p.x : p.y;
    const double du = k.steep ? dy : dx, dv = k.steep ? dx : dy;
    k.slope = dv / du;
    k.offset = py - k.slope * px;
    const double a = px + t0 * du, b = px + t1 * du;
    k.u0 = std::min(a, b);
    k.u1 = std::max(a, b);
    return k.u1 - k.u0 > kShortest * std::max(1.0, std::fabs(k.u0));
  }

  // Whether some stretch is covered an odd number of times: stretches on
  // one line cancel in pairs where they overlap.
  static bool odd_stretch(std::vector<piece>& pieces) {
    std::sort(pieces.begin(), pieces.end(), [](const piece& a, const piece& b) {
      if (a.steep != b.steep) return a.steep < b.steep;
      if (a.slope != b.slope) return a.slope < b.slope;
      return a.offset < b.offset;
    });
    std::vector<std::pair<double, int>> ends;
    for (size_t i = 0; i < pieces.size();) {
      size_t j = i + 1;
      const double reach = kShortest * std::max(1.0, std::fabs(pieces[i].offset));
      while (j < pieces.size() && pieces[j].steep == pieces[i].steep &&
             pieces[j].slope == pieces[i].slope && pieces[j].offset - pieces[j - 1].offset <= reach)
        ++j;
      if (j == i + 1) return true;  // alone on its line
      ends.clear();
      for (size_t k = i; k < j; ++k) {
        ends.push_back({pieces[k].u0, 1});
        ends.push_back({pieces[k].u1, -1});
      }
      std::sort(ends.begin(), ends.end());
      int depth = 0;
      for (size_t k = 0; k + 1 < ends.size(); ++k) {
        depth += ends[k].second;
        const double length = ends[k + 1].first - ends[k].first;
        if (depth % 2 != 0 && length > kShortest * std::max(1.0, std::fabs(ends[k].first)))
          return true;
      }
      i = j;
    }
    return false;
  }

  // The parity of the ring's winding at (x, y): the sides a ray to the east
  // crosses, each counted by the half-open rule so a vertex on the ray
  // counts once.
  bool odd_at(double x, double y, heights_work* work) const {
    bool odd = false;
    const float fy = float(y);
    for (int32_t i : near(float(x) - 1, fy - 1, 3.0e38f, fy + 1)) {
      if (work) ++work->side_tests;
      const terrain_point& p = ring_[size_t(i)];
      const terrain_point& q = ring_[(size_t(i) + 1) % ring_.size()];
      if ((p.y > y) == (q.y > y)) continue;
      const double at = p.x + (y - p.y) * (double(q.x) - p.x) / (double(q.y) - p.y);
      if (at > x) odd = !odd;
    }
    return odd;
  }

  // Stretches shorter than this (relative to the coordinates) are the
  // rounding of where sides were cut, not area.
  static constexpr double kShortest = 1e-9;

  std::span<const terrain_point> ring_;
  velmo::RTree tree_;
};

}  // namespace

bool parcel_model_heights(std::span<const terrain_point> parcel,
                          std::span<const terrain_point> model, const triangle_index& index,
                          float& bottom, float& top, heights_work* work) {
  bottom = 1e9f;
  top = -1e9f;
  if (parcel.empty()) return false;
  const parcel_sides sides(parcel);
  const xy_box b = box_of(parcel);
  bool found = false;
  for (int32_t id : index.search(b.min_x, b.min_y, b.max_x, b.max_y)) {
    if (size_t(id) + 2 >= model.size()) continue;
    std::span<const terrain_point> tri = model.subspan(size_t(id), 3);
    if (work) ++work->triangles;
    if (!sides.meets(tri, work)) continue;
    for (const terrain_point& v : tri) {
      bottom = std::min(bottom, v.z);
      top = std::max(top, v.z);
    }
    found = true;
  }
  return found;
}

bool parcel_model_heights(std::span<const terrain_point> parcel, std::span<const terrain_point> model,
                          float& bottom, float& top) {
  return parcel_model_heights(parcel, model, triangle_index(model), bottom, top);
}

std::vector<terrain_point> terrain_outline(std::span<const terrain_point> model) {
  if (model.empty()) return {};
  const xy_box b = box_of(model);
  std::vector<terrain_point> left, top, right, bottom;
  for (const terrain_point& p : model) {
    if (p.x == b.min_x) left.push_back(p);
    else if (p.y == b.max_y) top.push_back(p);
    else if (p.x == b.max_x) right.push_back(p);
    else if (p.y == b.min_y) bottom.push_back(p);
  }
  auto by = [](auto key) { return [key](const terrain_point& a, const terrain_point& b) { return key(a) < key(b); }; };
  std::stable_sort(left.begin(), left.end(), by([](const terrain_point& p) { return p.y; }));
  std::stable_sort(top.begin(), top.end(), by([](const terrain_point& p) { return p.x; }));
  std::stable_sort(right.begin(), right.end(), by([](const terrain_point& p) { return -p.y; }));
  std::stable_sort(bottom.begin(), bottom.end(), by([](const terrain_point& p) { return -p.x; }));
  std::vector<terrain_point> ring = std::move(left);
  ring.insert(ring.end(), top.begin(), top.end());
  ring.insert(ring.end(), right.begin(), right.end());
  ring.insert(ring.end(), bottom.begin(), bottom.end());
  return ring;
}

plane_slope_result plane_slope(const terrain_point& a, const terrain_point& b, const terrain_point& c) {
  const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
  const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  plane_slope_result r{float(nx), float(ny), float(nz), 0, 0};
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (len == 0) return r;
  r.slope = float(std::acos(std::min(1.0, std::fabs(nz) / len)) * kDegrees);
  // The upward normal leans downhill; a clockwise triangle's points up the slope.
  const double hx = nz < 0 ? -nx : nx, hy = nz < 0 ? -ny : ny;
  if (hx == 0 && hy == 0) return r;
  double dir = std::atan2(hx, hy) * kDegrees;
  if (dir <= -180) dir += 360;
  r.direction = float(dir);
  return r;
}

}  // namespace terrain3d
