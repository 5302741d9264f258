// The tool panel container embedded in the map control: creates panels by
// kind, owns them, finds them by id and routes the control's drawing and
// mouse events (window pixels) to them.
//
// Every loop walks the panels in creation order and skips hidden ones.
// Each entry point returns how many panels took part: the control repaints
// when mouse_move or mouse_leave gives non-zero, and leaves a press or a
// release to the panels when button_down or button_up gives non-zero.
// An auto-collapse panel expands when the pointer touches its caption bar
// and collapses on the first move after the one on which the pointer left.
// A release goes to a panel's caption zones first, then, when the panel is
// expanded, to its click.
//
// An id registered twice keeps its first panel for find_tool; the second
// is still drawn and routed.
//
// Ownership: the container owns its panels; the text store given to
// create_tool is borrowed by the panel. Thread-safety: none; the
// user-interface thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "mapctl/tool_panel.h"

namespace velmo::tarno_ui {

class tarno_tools {
 public:
  tarno_tools() = default;
  ~tarno_tools();
  tarno_tools(const tarno_tools&) = delete;
  tarno_tools& operator=(const tarno_tools&) = delete;

  int draw(map_painter& p);
  int mouse_move(int32_t x, int32_t y);
  // The pointer left the window: every panel sees it outside.
  int mouse_leave();
  int button_up(int32_t mouse_button, int32_t x, int32_t y);
  int button_down(int32_t x, int32_t y);

  // A new visible panel of the kind (0..4) placed at (left, top); null,
  // nothing registered, for another kind.
  basic_tool* create_tool(const settings_store* text_store, int32_t id, int32_t kind, double left,
                          double top);
  basic_tool* find_tool(int32_t id) const;
  // Deletes every panel, leaving empty places.
  void destroy_all();

  std::vector<std::unique_ptr<basic_tool>> panels;
  std::map<int32_t, size_t> index;
  int32_t count = 0;

 private:
  // The panels the loops visit: present and visible, in creation order.
  template <class F>
  int for_each_visible(F&& f);
};

}  // namespace velmo::tarno_ui
