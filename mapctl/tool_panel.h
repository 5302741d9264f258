// Tool panels: small floating panels drawn by the map control over the map,
// in window pixels. This header holds what every kind shares: the icon
// button record, the panel base `basic_tool` with its geometry (hit test,
// caption zones, icon under the pointer), its caption drawing and its
// command and change callbacks. The kinds are in tool_panel_info.h (zoom,
// progress, terrain information) and tool_panel_layers.h (layer list, point
// picker); the container that creates, owns and routes them is in
// tool_panel_container.h.
//
// Geometry. A panel is the rectangle left..right x top..bottom (doubles,
// window pixels); right = left + panel_width and bottom = top +
// panel_height whenever it is placed. Its caption bar is the top 20 rows;
// a collapsed panel is only that bar. In the caption bar the right-most 21
// pixels are the collapse triangle and the 16 to their left the
// auto-collapse pin. Icon buttons are columns of icon_size pixels starting
// 2 pixels right of the left edge, from 20 rows below the top.
//
// Texts are looked up in the text store (the control's message table) by
// the panel's section and "caption", or a button's section and command.
//
// Ownership: a panel owns its strip bitmap and its buttons; the text store
// and value B (the status layer) are borrowed. Thread-safety: none; the
// user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mapctl/map_painter.h"

namespace velmo {

class map_layer;
class settings_store;

namespace tarno_ui {

// One icon button: its command name, its display text and the code it
// sends.
struct tool_button {
  std::string command;
  std::u16string tooltip;
  int32_t code = 0;
};

class basic_tool;

using tool_command_fn = void (*)(basic_tool* panel, tool_button* button, int32_t code,
                                 void* context);
using tool_change_fn = void (*)(void* context);

// Panel kinds, as the container's factory numbers them.
enum tool_kind : int32_t {
  kToolZoom = 0,
  kToolLayers = 1,
  kToolPointPicker = 2,
  kToolProgress = 3,
  kTool3dInfo = 4,
};

// The caption bar's height and the row where the body starts.
inline constexpr int32_t kCaptionRows = 20;

class basic_tool {
 public:
  basic_tool(int32_t kind, const settings_store* text_store, std::string_view text_section,
             std::u16string_view default_caption);
  virtual ~basic_tool();
  basic_tool(const basic_tool&) = delete;
  basic_tool& operator=(const basic_tool&) = delete;

  virtual void draw(map_painter& p) = 0;
  // 1 when the pointer is inside (it is recorded and the panel hovered) or
  // has just left; 0 for a pointer outside an idle panel.
  virtual int hit_test(int32_t x, int32_t y);
  virtual int click(int32_t mouse_button, int32_t x, int32_t y);
  // Toggles the collapse or the pin from their caption zones; 1 when it did.
  virtual int caption_click(int32_t x, int32_t y);
  virtual int panel_height() const { return 30; }
  virtual int panel_width() const { return 150; }
  // The strip of the control's own images under that resource number
  // (tool_panel_icons.h); an unknown number leaves the panel without icons.
  virtual void load_bitmap(int32_t resource_id);
  void set_value_a(int32_t id) { value_a = id; }
  int32_t get_value_a() const { return value_a; }
  void set_value_b(map_layer* item) { value_b = item; }
  map_layer* get_value_b() const { return value_b; }
  // The index of the icon under the recorded pointer, or -1.
  virtual int button_at() const;
  // Frame, caption bar, status strip, icon strip and the two glyphs.
  virtual void draw_caption(map_painter& p, bool flag);

  void fire_command(tool_button& button);
  void set_visible(bool on);
  void notify_change() const;
  // Places the panel with its top-left corner there.
  void move_to(double x, double y);
  void set_command_callback(tool_command_fn fn, void* context) {
    command_callback = fn;
    command_context = context;
  }
  void set_change_callback(tool_change_fn fn, void* context) {
    change_callback = fn;
    change_context = context;
  }
  // Adds a button whose tooltip is looked up in the text store.
  tool_button& add_button(std::string_view command, std::string_view section,
                          std::u16string_view default_tooltip, int32_t code);
  // The text of the status strip: value B's description ("" without one).
  std::u16string status_text() const;

  bool bk_hatch = true;
  bool auto_collapse = false;
  int32_t icon_size = 0;
  int32_t strip_height = 0, strip_width = 0;
  tool_command_fn command_callback = nullptr;
  void* command_context = nullptr;
  tool_change_fn change_callback = nullptr;
  void* change_context = nullptr;
  bool collapsed = false;
  std::u16string caption;
  const settings_store* text_store = nullptr;
  std::unique_ptr<gfx::Bitmap> strip;
  int32_t kind = 0;
  bool visible = true;
  double left = 0, top = 0, right = 0, bottom = 0;
  int32_t value_a = 0;
  map_layer* value_b = nullptr;
  bool hovered = false;
  int32_t pointer_x = 0, pointer_y = 0;
  std::vector<std::unique_ptr<tool_button>> buttons;

 protected:
  // The looked-up text, or the default.
  std::u16string text(std::string_view section, std::string_view key,
                      std::u16string_view def) const;
  // The ceiling of the width and of the height.
  double width_px() const;
  double height_px() const;
};

// The kinds that are a caption over a strip of icon buttons (zoom, point
// picker): 124 x 43; the hovered icon of an expanded panel is lit, and a
// left-button click (0) fires the button under the pointer.
class icon_strip_tool : public basic_tool {
 public:
  using basic_tool::basic_tool;
  void draw(map_painter& p) override;
  int click(int32_t mouse_button, int32_t x, int32_t y) override;
  int panel_width() const override { return 124; }
  int panel_height() const override { return 43; }
};

// The caption font: Tahoma 10 points.
gfx::Font caption_font();

}  // namespace tarno_ui
}  // namespace velmo
