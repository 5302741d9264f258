// The altimetric profile (chart kind 1): the height along a path of points,
// drawn as a filled curve over a height scale, with the path's 2D and 3D
// lengths, height difference, total climb and descent and steepest grades.
//
// Layout for a view of w x h pixels, B = h - 60: the plot area is
// (50, 30, w - 60, B - 40); heights map to y from 40 (highest) to h - 80
// (lowest), the distance along the path to x from 50 to w - 10. A path
// whose heights are all equal is drawn across the middle of that range with
// one scale label; one whose points all lie at one place spreads them
// evenly, and a single point stands in the middle (nothing divides by zero).
// Segments with no horizontal length count in the climb and descent but
// have no grade.
//
// profile_chart_values computes everything the chart shows (exposed so tests
// read it without pixels); draw_profile draws it. Pure functions; drawing on
// the caller's thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"
#include "terrain3d/terrain_point.h"

namespace platform::gfx {
class Graphics;
}

namespace terrain3d {

struct scale_label {
  std::string text;  // "%.0f" of the height
  int32_t y = 0;     // text at (10, y + 32), grid line at y + 40
};

struct profile_chart {
  // The points on screen, then the outline's closing: below the last, below
  // the first, the first again (n + 3 in all).
  std::vector<platform::gfx::PointF> outline;
  double length_2d = 0, length_3d = 0;
  double height_difference = 0;  // negative when the highest point comes first
  double total_climb = 0, total_descent = 0;
  double max_climb_grade = 0, max_descent_grade = 0;  // percent
  std::vector<scale_label> labels;                    // at most 5, top to bottom
  std::string summary_lengths, summary_climbs;        // the two lines under the plot
};

// Empty outline and labels for no points.
profile_chart profile_chart_values(std::span<const terrain_point> points, int32_t w, int32_t h);

// Draws nothing for a chart without points.
void draw_profile(platform::gfx::Graphics& g, int32_t w, int32_t h, const profile_chart& chart,
                  double tension, bool mark_points);

}  // namespace terrain3d
