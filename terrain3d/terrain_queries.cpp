#include "terrain3d/terrain_queries.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "core/geometry_clip.h"
#include "core/rtree.h"

namespace terrain3d {
namespace {

size_t triangle_count(std::span<const terrain_point> model) { return model.size() / 3; }

velmo::polygon ring_of(std::span<const terrain_point> points) {
  velmo::vertex_list ring;
  ring.points.reserve(points.size());
  for (const terrain_point& p : points) ring.points.push_back({p.x, p.y});
  velmo::polygon poly;
  poly.add_contour(std::move(ring), 0);
  return poly;
}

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

// The parcel's even-odd region, noded once, as its separate polygons (an
// outer ring with its holes each) with their boxes: a ring that crosses
// itself would otherwise be noded again for every triangle.
struct parcel_region {
  struct piece {
    velmo::polygon shape;
    double min_x, min_y, max_x, max_y;
  };
  std::vector<piece> pieces;

  explicit parcel_region(std::span<const terrain_point> parcel) {
    const velmo::polygon region =
        velmo::geometry_clip(velmo::clip_op::unite, ring_of(parcel), velmo::polygon());
    for (int32_t i = 0; i < region.count(); ++i) {
      const velmo::vertex_list& c = region.contour[size_t(i)];
      if (region.hole[size_t(i)] == 0 || pieces.empty()) {
        pieces.push_back({velmo::polygon(), INFINITY, INFINITY, -INFINITY, -INFINITY});
        for (const velmo::geo_point& p : c.points) {
          piece& k = pieces.back();
          k.min_x = std::min(k.min_x, p.x), k.max_x = std::max(k.max_x, p.x);
          k.min_y = std::min(k.min_y, p.y), k.max_y = std::max(k.max_y, p.y);
        }
      }
      pieces.back().shape.add_contour(c, region.hole[size_t(i)]);
    }
  }

  // Whether the triangle and the region share some area.
  bool meets(std::span<const terrain_point> tri) const {
    const xy_box b = box_of(tri);
    const velmo::polygon t = ring_of(tri);
    for (const piece& k : pieces) {
      if (k.max_x < b.min_x || k.min_x > b.max_x || k.max_y < b.min_y || k.min_y > b.max_y)
        continue;
      if (!velmo::geometry_clip(velmo::clip_op::intersection, t, k.shape).empty()) return true;
    }
    return false;
  }
};

}  // namespace

bool parcel_model_heights(std::span<const terrain_point> parcel, std::span<const terrain_point> model,
                          const triangle_index& index, float& bottom, float& top) {
  bottom = 1e9f;
  top = -1e9f;
  if (parcel.empty()) return false;
  const parcel_region region(parcel);
  const xy_box b = box_of(parcel);
  bool found = false;
  for (int32_t id : index.search(b.min_x, b.min_y, b.max_x, b.max_y)) {
    if (size_t(id) + 2 >= model.size()) continue;
    std::span<const terrain_point> tri = model.subspan(size_t(id), 3);
    if (!region.meets(tri)) continue;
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
