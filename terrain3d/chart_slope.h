// The terrain slope panel (chart kind 2): a point's coordinates and
// altitude, the slope as a quarter dial with degrees and percent, and the
// direction of steepest slope on a compass. The panel is laid out for the
// slope window's 265 x 210 pixels; everything is at fixed places.
//
// slope_panel_values computes what the panel shows (exposed so tests read
// it without pixels); draw_slope_panel draws those values. Pure functions;
// drawing on the caller's thread.
#pragma once

#include <cstdint>
#include <string>

namespace platform::gfx {
class Graphics;
}

namespace terrain3d {

struct chart_point {
  int32_t x = 0, y = 0;
  friend bool operator==(const chart_point&, const chart_point&) = default;
};

struct slope_panel {
  std::string longitude, latitude;  // Windows-1252, as given
  std::string altitude, degrees, percent, direction;  // the box texts
  chart_point slope_needle_end;      // from (20, 160)
  chart_point direction_needle_end;  // from (165, 135)
};

// The compass shows the direction less 2 degrees (plus 360 when that is
// negative), and the percent is 100 tan(slope) truncated (held within the
// 32-bit range for a vertical slope).
slope_panel slope_panel_values(const std::string& longitude, const std::string& latitude,
                               int32_t altitude, int32_t slope, int32_t direction);

void draw_slope_panel(platform::gfx::Graphics& g, int32_t w, int32_t h, const slope_panel& panel);

}  // namespace terrain3d
