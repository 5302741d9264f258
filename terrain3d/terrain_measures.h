// Measures of a list of terrain points (a ring, a polyline or a picked set).
//
// Lengths follow the points in order and, from 3 points up, close the ring
// back to the first; they are summed in single precision as the viewer
// shows them. Extremes start from the first point; an empty list gives 0.
// Pure functions, safe from any thread.
#pragma once

#include <span>

#include "terrain3d/terrain_point.h"

namespace terrain3d {

enum class axis { x = 1, y = 2, z = 3 };

float polyline_length_2d(std::span<const terrain_point> points);
float polyline_length_3d(std::span<const terrain_point> points);
// Absolute shoelace area of the ring of the points' x, y.
float points_area_2d(std::span<const terrain_point> points);
// The 2D area times the height range of the points.
float points_volume(std::span<const terrain_point> points);
float points_min_coord(std::span<const terrain_point> points, axis a);
float points_max_coord(std::span<const terrain_point> points, axis a);

}  // namespace terrain3d
