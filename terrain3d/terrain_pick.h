// Picking on the terrain: the ray through a window pixel, worked out from
// the camera the 3D view drew with, and the nearest model triangle it
// meets. What else the view draws (the parcel prism, markers, the base)
// is never picked, and the point lies on the terrain exactly.
//
// The view's projection (win3d_paint.cpp) is gluPerspective(fov, aspect,
// near, far), then translate(pan x, pan y, distance), rotate(tilt about x),
// rotate(heading about z), translate(centring); the modelview matrix stays
// identity. Pure functions; safe from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "terrain3d/terrain_model.h"
#include "terrain3d/terrain_point.h"

namespace terrain3d {

// The camera of one drawn frame.
struct pick_view {
  std::array<int32_t, 4> viewport{};  // GL's: x, y (from the bottom), width, height
  double fov = 45, aspect = 1, near_plane = 100, far_plane = 100000;
  float pan_x = 0, pan_y = 0;
  float distance = 0;  // initial distance + zoom + wheel offset
  float tilt = 0, heading = 0;
  terrain_point centring;
};

// A ray in scene coordinates (the model's, plus the centring), from the
// near plane (t = 0) to the far plane (t = 1).
struct pick_ray {
  std::array<double, 3> from{}, to{};
};

// The ray through the point (x, y) of GL's window coordinates (origin at
// the bottom left; a pixel's centre is at its index + 0.5); nothing for a
// viewport without area.
std::optional<pick_ray> ray_through(const pick_view& view, double x, double y);

// The first point along the ray on a triangle of the model (edges
// included), in model coordinates, valid; an invalid point when the ray
// meets none between the near and far planes.
terrain_point first_hit(const TerrainModel& model, const pick_ray& ray);

}  // namespace terrain3d
