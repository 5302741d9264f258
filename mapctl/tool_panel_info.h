// Three tool panel kinds: the zoom strip (kind 0), the progress disc (kind 3)
// and the terrain information form (kind 4). Their owner writes the
// progress and terrain fields directly and asks for a repaint; the zoom
// panel's buttons send codes 100000..100004 (zoom.in, zoom.out, zoom.wnd,
// zoom.prev, zoom.ext) to the command callback.
//
// The progress panel keeps value within min_value..max_value and a
// non-empty range; after construction the range is 0..100 at 0 with steps
// of 1 (our choice). Terrain: the direction shown is the stored aspect less two
// degrees, wrapped into 0..359.
//
// Ownership and threads as in tool_panel.h.
#pragma once

#include <string>

#include "mapctl/tool_panel.h"

namespace velmo::tarno_ui {

class tool_zoom : public icon_strip_tool {
 public:
  explicit tool_zoom(const settings_store* text_store);
};

class tool_progress : public basic_tool {
 public:
  explicit tool_progress(const settings_store* text_store);
  void draw(map_painter& p) override;
  int panel_width() const override { return 124; }
  int panel_height() const override { return 124; }

  // One step: value += step, held at max_value; then the change callback
  // (the map's repaint).
  void step_it();

  double min_value = 0, max_value = 100, value = 0;
  double step = 1;
  int32_t percent = 0;
  std::u16string label;
};

// ceil((value - min) * 100 / (max - min)), and the pie's colour for it.
int32_t progress_percent(double value, double min_value, double max_value);
gfx::Color progress_color(int32_t percent);

class tool_3d_info : public basic_tool {
 public:
  explicit tool_3d_info(const settings_store* text_store);
  void draw(map_painter& p) override;
  int panel_width() const override { return 254; }
  int panel_height() const override { return 204; }

  int32_t mode = 0;  // 0 draws the form; anything else only the frame
  std::string longitude, latitude;
  int32_t altitude = 0, slope = 0, aspect = 0;
};

// The direction shown for a stored aspect: aspect - 2, plus 360 below 0.
int32_t shown_aspect(int32_t aspect);
// The slope in percent, truncated: trunc(tan(slope) * 100).
int32_t slope_percent(int32_t slope_degrees);

}  // namespace velmo::tarno_ui
