#include "terrain3d/terrain_pick.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace terrain3d {
namespace {

using vec = std::array<double, 3>;

vec sub(const vec& a, const vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
vec cross(const vec& a, const vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const vec& a, const vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

constexpr double kRadians = std::numbers::pi / 180;

// Eye coordinates back to the scene's: undo the translation, then the tilt
// about x, then the heading about z.
vec scene_of(const pick_view& v, vec e) {
  e = {e[0] - v.pan_x, e[1] - v.pan_y, e[2] - v.distance};
  const double ct = std::cos(v.tilt * kRadians), st = std::sin(v.tilt * kRadians);
  e = {e[0], ct * e[1] + st * e[2], -st * e[1] + ct * e[2]};
  const double ch = std::cos(v.heading * kRadians), sh = std::sin(v.heading * kRadians);
  return {ch * e[0] + sh * e[1], -sh * e[0] + ch * e[1], e[2]};
}

// Where along from + t (to - from) the segment meets the triangle, edges
// included; a negative value when it does not.
double meet(const vec& from, const vec& dir, const vec& a, const vec& b, const vec& c) {
  constexpr double kEdge = 1e-9;
  const vec e1 = sub(b, a), e2 = sub(c, a);
  const vec p = cross(dir, e2);
  const double det = dot(e1, p);
  if (det == 0 || !std::isfinite(det)) return -1;
  const vec s = sub(from, a);
  const double u = dot(s, p) / det;
  if (u < -kEdge || u > 1 + kEdge) return -1;
  const vec q = cross(s, e1);
  const double w = dot(dir, q) / det;
  if (w < -kEdge || u + w > 1 + kEdge) return -1;
  const double t = dot(e2, q) / det;
  return t >= 0 && t <= 1 ? t : -1;
}

}  // namespace

std::optional<pick_ray> ray_through(const pick_view& v, double x, double y) {
  if (v.viewport[2] <= 0 || v.viewport[3] <= 0) return std::nullopt;
  const double nx = 2 * (x - v.viewport[0]) / v.viewport[2] - 1;
  const double ny = 2 * (y - v.viewport[1]) / v.viewport[3] - 1;
  const double half = std::tan(v.fov / 2 * kRadians);
  const double ex = nx * v.aspect * half, ey = ny * half;
  pick_ray r;
  r.from = scene_of(v, {ex * v.near_plane, ey * v.near_plane, -v.near_plane});
  r.to = scene_of(v, {ex * v.far_plane, ey * v.far_plane, -v.far_plane});
  return r;
}

terrain_point first_hit(const TerrainModel& model, const pick_ray& ray) {
  terrain_point hit;
  if (!model.model_loaded()) return hit;
  const std::vector<terrain_point>& vertices = model.vertices();
  const terrain_point& c = model.centring();
  const model_box& b = model.box();
  const vec dir = sub(ray.to, ray.from);
  // Only the stretch of the ray within the model's heights can meet it.
  double t0 = 0, t1 = 1;
  const double z_low = double(b.min_z) + c.z, z_high = double(b.max_z) + c.z;
  if (dir[2] != 0) {
    double a = (z_low - ray.from[2]) / dir[2], e = (z_high - ray.from[2]) / dir[2];
    if (a > e) std::swap(a, e);
    t0 = std::max(t0, a);
    t1 = std::min(t1, e);
  } else if (ray.from[2] < z_low || ray.from[2] > z_high) {
    return hit;
  }
  if (!(t0 <= t1)) return hit;
  // Its box in the model's own coordinates, a metre wider for rounding.
  const double xa = ray.from[0] + t0 * dir[0] - c.x, xb = ray.from[0] + t1 * dir[0] - c.x;
  const double ya = ray.from[1] + t0 * dir[1] - c.y, yb = ray.from[1] + t1 * dir[1] - c.y;
  const auto clamp_float = [](double v) { return float(std::clamp(v, -3.0e38, 3.0e38)); };
  const std::vector<int32_t> found =
      model.index().search(clamp_float(std::min(xa, xb) - 1), clamp_float(std::min(ya, yb) - 1),
                           clamp_float(std::max(xa, xb) + 1), clamp_float(std::max(ya, yb) + 1));
  double best = 2;
  for (int32_t id : found) {
    if (size_t(id) + 2 >= vertices.size()) continue;
    vec v[3];
    for (int k = 0; k < 3; ++k) {
      const terrain_point& p = vertices[size_t(id) + size_t(k)];
      v[k] = {double(p.x) + c.x, double(p.y) + c.y, double(p.z) + c.z};
    }
    const double t = meet(ray.from, dir, v[0], v[1], v[2]);
    if (t >= 0 && t < best) best = t;
  }
  if (best > 1) return hit;
  hit.x = float(ray.from[0] + best * dir[0] - c.x);
  hit.y = float(ray.from[1] + best * dir[1] - c.y);
  hit.z = float(ray.from[2] + best * dir[2] - c.z);
  hit.valid = true;
  return hit;
}

}  // namespace terrain3d
