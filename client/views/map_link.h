// map_link: what the main program asks of its map control's view, modes
// and drawing, in one place. Messages, the scale bar, the window size, the
// drawing, the modes and the host window's events go to the control; the
// link keeps the figure colours, which the control does not carry.
//
// Messages: kind 0 the mode message, 1 bottom, 2 bottom bold, 3 centre.
// Pointer events come in window pixels with the MK_ bits of the buttons
// and of Shift and Ctrl, plus Alt apart; the middle button, Ctrl and Alt
// go to the control with each event. As the control acts at the last
// position moved to, every button event moves it there first. A point the
// control refuses (left release) or a drawing it will not close (right
// release) sounds the warning beep. The wheel reaches the link only. Keys
// reach it once, on release, from the document's shortcut handling.
//
// The link borrows the control, which must outlive it. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mapctl/map_control.h"
#include "platform/gfx/color.h"

namespace platform::gfx {
class Graphics;
}

namespace velmo {

// Pointer buttons as the link's events name them.
enum class map_button { left, right, middle };

// The last event the host forwarded, as the control receives it.
struct map_input {
  enum kind_t { none, down, up, move, wheel, key_down } kind = none;
  map_button button = map_button::left;
  int vk = 0;
  int16_t delta = 0;
  uint32_t flags = 0;  // MK_ bits
  bool ctrl = false, alt = false;
  double x = 0, y = 0;  // window pixels
};

class map_link {
 public:
  explicit map_link(map_control& map) : map_(map) {}
  map_control& map() const { return map_; }

  // Shows the text (Windows-1252) as the message of that kind and
  // repaints; other kinds store nothing. Kinds 1 and 2 share one line.
  void show_message(std::string_view text, int32_t kind);
  std::u16string message(int32_t kind) const;

  void set_scale_bar(bool on);
  bool scale_bar() const { return map_.scale_bar_shown; }

  // The line and fill colours of the figure being drawn; repaints.
  void set_drawing_colours(platform::gfx::Color line, platform::gfx::Color fill);
  platform::gfx::Color drawing_line_colour() const { return line_; }
  platform::gfx::Color drawing_fill_colour() const { return fill_; }

  // A mode other than 0 goes over the current one with its argument and
  // the current layer; 0 returns to the previous mode (1 when none).
  // Either way the host is asked to repaint.
  void set_mode(int32_t mode, int32_t argument);
  int32_t mode() const { return map_.mode.mode; }

  // The window's size in pixels: the view keeps its centre and scale.
  void resize(int32_t width, int32_t height);
  // The map point under a window pixel.
  geo_point to_map(double px, double py) const;

  void draw_map(platform::gfx::Graphics& g);
  // True when anything was drawn over the map.
  bool draw_overlay(platform::gfx::Graphics& g);

  void button_down(map_button b, uint32_t flags, bool alt, double px, double py);
  // The release's outcome: the left release's flags, the right release's
  // result (mapctl/mouse_actions.h), 0 for the middle button.
  int32_t button_up(map_button b, uint32_t flags, bool alt, double px, double py);
  void mouse_move(uint32_t flags, bool alt, double px, double py);
  void wheel(int16_t delta, uint32_t flags, bool alt, double px, double py);
  void key_down(int vk, bool ctrl, bool alt);
  const map_input& last_input() const { return last_; }

 private:
  map_control& map_;
  platform::gfx::Color line_, fill_;
  map_input last_;
};

}  // namespace velmo
