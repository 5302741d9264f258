#include "terrain3d/terrain_model.h"

#include <algorithm>
#include <cmath>

#include "terrain3d/terrain_files.h"
#include "terrain3d/terrain_measures.h"

namespace terrain3d {
ring_measures measure_ring(const std::vector<terrain_point>& ring) {
  return {std::trunc(polyline_length_2d(ring)), std::trunc(polyline_length_3d(ring)),
          std::trunc(points_area_2d(ring))};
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
  const float extent = std::max(std::fabs(b.max_x - b.min_x), std::fabs(b.max_y - b.min_y));
  // The distance scales with mid height over top height; a model whose top
  // lies at 0 has no such ratio and is looked at from its own extent.
  camera_distance_ = b.max_z != 0 ? -((b.min_z + b.max_z) / 2) * extent / b.max_z : -extent;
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
