// TerrainModel: the triangulated terrain and the parcel outline a 3D view
// shows, with everything derived from them when they are loaded (box,
// centring, first camera distance, outline ring and measures, the parcel's
// prism heights) and a triangle index for picking.
//
// Loading is all or nothing: when LoadModel returns false the model and the
// parcel are empty; when LoadParcel returns false the parcel is empty, except
// for a missing file, which keeps the previous parcel. The derived values of
// an empty model or parcel are 0. The view owns one model; one thread (the
// UI thread) at a time.
#pragma once

#include <string>
#include <vector>

#include "terrain3d/terrain_point.h"
#include "terrain3d/terrain_queries.h"

namespace terrain3d {

struct model_box {
  float min_x = 0, max_x = 0, min_y = 0, max_y = 0, min_z = 0, max_z = 0;
};

// The 3D view's projection: near and far planes, vertical field of view in
// degrees.
inline constexpr double kNearPlane = 100, kFarPlane = 100000, kFieldOfView = 45;

// The first camera distance for a model box (a translation along the view
// axis, negative: the scene in front of the camera, which looks down on
// it). The classic -((min z + max z) / 2) * max(x extent, y extent) / max z
// when the whole box then lies between the near and far planes; otherwise
// (a top at or below 0, a middle height at or below 0, a model small
// beside the near plane or far beyond the far one) the distance at which
// the box's larger side fills the field of view with a tenth to spare, its
// top at least a tenth beyond the near plane, and its bottom short of the
// far plane.
float initial_camera_distance(const model_box& b);

// 2D and 3D perimeter and 2D area, each truncated toward zero.
struct ring_measures {
  float perimeter_2d = 0, perimeter_3d = 0, area_2d = 0;
};

class TerrainModel {
 public:
  // Drops the model and the parcel, then reads the ".tri" file. True when a
  // model of whole triangles was read.
  bool LoadModel(const std::u16string& path);
  // Reads the ".pts" file as the parcel (z 0). True when it was read and
  // intersects some triangle of the model.
  bool LoadParcel(const std::u16string& path);
  void Clear();

  bool model_loaded() const { return !vertices_.empty(); }
  bool parcel_loaded() const { return !parcel_.empty(); }

  const std::vector<terrain_point>& vertices() const { return vertices_; }
  const triangle_index& index() const { return index_; }
  const model_box& box() const { return box_; }
  // Added to every coordinate, it centres the model's box on the origin.
  const terrain_point& centring() const { return centring_; }
  // A translation along the view axis (negative: away from the scene).
  float camera_distance() const { return camera_distance_; }
  const std::vector<terrain_point>& outline() const { return outline_; }
  const ring_measures& terrain_measures() const { return terrain_measures_; }

  const std::vector<terrain_point>& parcel() const { return parcel_; }
  const ring_measures& parcel_measures() const { return parcel_measures_; }
  float prism_bottom() const { return prism_bottom_; }
  float prism_top() const { return prism_top_; }

  // The triangles under a position (three vertices each), in index order.
  std::vector<terrain_point> TrianglesAt(const terrain_point& p) const;

 private:
  void ClearParcel();

  std::vector<terrain_point> vertices_;
  triangle_index index_;
  model_box box_;
  terrain_point centring_;
  float camera_distance_ = 0;
  std::vector<terrain_point> outline_;
  ring_measures terrain_measures_;

  std::vector<terrain_point> parcel_;
  ring_measures parcel_measures_;
  float prism_bottom_ = 0, prism_top_ = 0;
};

// Measures of a ring, truncated as the viewer shows them.
ring_measures measure_ring(const std::vector<terrain_point>& ring);

}  // namespace terrain3d
