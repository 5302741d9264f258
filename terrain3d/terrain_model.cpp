#include "terrain3d/terrain_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "terrain3d/terrain_files.h"
#include "terrain3d/terrain_measures.h"

namespace terrain3d {
ring_measures measure_ring(const std::vector<terrain_point>& ring) {
  return {std::trunc(polyline_length_2d(ring)), std::trunc(polyline_length_3d(ring)),
          std::trunc(points_area_2d(ring))};
}

float initial_camera_distance(const model_box& b) {
  const float extent = std::max(std::fabs(b.max_x - b.min_x), std::fabs(b.max_y - b.min_y));
  const double half_height = (double(b.max_z) - b.min_z) / 2;
  // Between the planes: the top beyond the near one, the bottom before the far one.
  auto in_view = [&](double d) {
    return std::isfinite(d) && -d - half_height > kNearPlane && -d + half_height < kFarPlane;
  };
  if (b.max_z != 0) {
    const float classic = -((b.min_z + b.max_z) / 2) * extent / b.max_z;
    if (in_view(classic)) return classic;
  }
  const double tangent = std::tan(kFieldOfView / 2 * std::numbers::pi / 180);
  const double to_top = 1.1 * std::max(extent / 2 / tangent, kNearPlane);
  const double farthest = 0.99 * kFarPlane - half_height;
  return float(-std::min(to_top + half_height, std::max(farthest, 1.1 * kNearPlane + half_height)));
}

void TerrainModel::Clear() {
  vertices_.clear();
  index_ = triangle_index();
  box_ = {};
  centring_ = {};
  camera_distance_ = 0;
  outline_.clear();
  terrain_measures_ = {};
  ClearParcel();
}

void TerrainModel::ClearParcel() {
  parcel_.clear();
  parcel_measures_ = {};
  prism_bottom_ = prism_top_ = 0;
}

bool TerrainModel::LoadModel(const std::u16string& path) {
  Clear();
  std::vector<terrain_point> read;
  if (!read_tri_file(path, read)) return false;

  model_box b;
  b.min_x = points_min_coord(read, axis::x);
  b.max_x = points_max_coord(read, axis::x);
  b.min_y = points_min_coord(read, axis::y);
  b.max_y = points_max_coord(read, axis::y);
  b.min_z = points_min_coord(read, axis::z);
  b.max_z = points_max_coord(read, axis::z);

  vertices_ = std::move(read);
  box_ = b;
  centring_ = {-(b.min_x + b.max_x) / 2, -(b.min_y + b.max_y) / 2, -(b.min_z + b.max_z) / 2, 0};
  camera_distance_ = initial_camera_distance(b);
  index_ = triangle_index(vertices_);
  outline_ = terrain_outline(vertices_);
  terrain_measures_ = measure_ring(outline_);
  return true;
}

bool TerrainModel::LoadParcel(const std::u16string& path) {
  if (!file_exists(path)) return false;
  ClearParcel();
  std::vector<terrain_point> read;
  if (!read_pts_file(path, read)) return false;
  float bottom = 0, top = 0;
  if (!parcel_model_heights(read, vertices_, index_, bottom, top)) return false;
  parcel_ = std::move(read);
  prism_bottom_ = bottom;
  prism_top_ = top;
  parcel_measures_ = measure_ring(parcel_);
  return true;
}

std::vector<terrain_point> TerrainModel::TrianglesAt(const terrain_point& p) const {
  return triangles_at_point(vertices_, index_, p);
}

}  // namespace terrain3d
