// The map control's side of the tool panels: creating the point picker,
// carrying out the panels' button codes, routing the host's mouse events
// to the panels and keeping the layer list and the picker in step with the
// layers.

#include <algorithm>

#include "mapctl/control_mode.h"
#include "mapctl/map_control.h"
#include "mapctl/tool_panel_info.h"
#include "mapctl/tool_panel_layers.h"
#include "platform/base/codepage.h"

namespace velmo {

namespace {

using tarno_ui::basic_tool;

constexpr int32_t kLayerListId = 2;
constexpr int32_t kPointPickerId = 3;
constexpr int32_t kProgressPanelId = 4;
constexpr double kProgressPanelLeft = 20, kProgressPanelTop = 60;
constexpr std::string_view kPickerSection = "tarno.tool.ppicker";

// Tool command codes.
enum : int32_t {
  kZoomIn = 100000,
  kZoomOut = 100001,
  kZoomWindow = 100002,
  kZoomPrevious = 100003,
  kZoomExtent = 100004,
  kPick = 100006,
  kEdit = 100007,
  kDeleteOne = 100008,
  kDeleteAll = 100009,
  kNextLayer = 100010,
  kLayerZoom = 100011,
  kLayerSelect = 100012,
  kLayerConfig = 100013,
};

}  // namespace

tarno_ui::tool_layers* map_control::layer_list() const {
  basic_tool* t = tools.find_tool(kLayerListId);
  return t && t->kind == tarno_ui::kToolLayers ? static_cast<tarno_ui::tool_layers*>(t) : nullptr;
}

tarno_ui::tool_ppicker* map_control::point_picker() const {
  basic_tool* t = tools.find_tool(kPointPickerId);
  return t && t->kind == tarno_ui::kToolPointPicker ? static_cast<tarno_ui::tool_ppicker*>(t)
                                                     : nullptr;
}

tarno_ui::tool_progress* map_control::progress_panel() const {
  basic_tool* t = tools.find_tool(kProgressPanelId);
  return t && t->kind == tarno_ui::kToolProgress ? static_cast<tarno_ui::tool_progress*>(t)
                                                 : nullptr;
}

void map_control::create_tools(int32_t bitmap_resource, bool with_progress) {
  // A second call (a second login) sets up the picker it made before: two
  // pickers at one place would both take every click and delete twice.
  basic_tool* picker = point_picker();
  if (!picker)
    picker = tools.create_tool(&message_table, kPointPickerId, tarno_ui::kToolPointPicker, 200, 24);
  picker->load_bitmap(bitmap_resource);
  picker->set_command_callback(&map_control::on_tool_command, this);
  picker->set_change_callback(&map_control::tool_repaint_now, this);
  picker->bk_hatch = options.tool_bk_hatch;
  choose_picker_layer(false);
  if (with_progress && !progress_panel()) {
    basic_tool* progress =
        tools.create_tool(&message_table, kProgressPanelId, tarno_ui::kToolProgress,
                          kProgressPanelLeft, kProgressPanelTop);
    progress->visible = false;
    progress->set_change_callback(&map_control::tool_repaint_now, this);
  }
  tools_shown = true;
  invalidate();
}

void map_control::on_tool_command(basic_tool* tool, tarno_ui::tool_button*, int32_t code,
                                  void* control) {
  static_cast<map_control*>(control)->tool_command(tool, code);
}

void map_control::choose_picker_layer(bool force) {
  tarno_ui::tool_ppicker* picker = point_picker();
  if (!picker || (!force && picker->get_value_b())) return;
  for (const auto& [name, slot] : layers_) {
    map_layer* layer = slot.layer.get();
    if (layer->point_picking && layer != picker->get_value_b()) {
      picker->set_value_b(layer);
      return;
    }
  }
}

void map_control::tool_command(basic_tool* tool, int32_t code) {
  if (!tool) return;
  const auto enter_mode = [&](int32_t m, std::string_view message_key) {
    set_mode(*this, m, 0);
    set_message(platform::cp1252_to_utf16(message_table.get(message_key, kPickerSection, "")), 0);
  };
  switch (tool->kind) {
    case tarno_ui::kToolZoom:
      if (code == kZoomIn) zoom(2, 0, 0);
      if (code == kZoomOut) zoom(1, 0, 0);
      if (code == kZoomWindow && mode.mode != 2) set_mode(*this, 2, 0);
      if (code == kZoomPrevious) zoom(8, 0, 0);
      if (code == kZoomExtent) zoom_to_layer("all");
      break;
    case tarno_ui::kToolLayers: {
      map_layer* layer = static_cast<tarno_ui::tool_layers*>(tool)->current_layer();
      if (!layer) break;
      if (code == kLayerSelect) select_layer(layer->name);
      if (code == kLayerZoom) {
        current_layer = layer;
        zoom_to_layer(layer->name);
      }
      if (code == kLayerConfig) fire_layer_config(layer);
      break;
    }
    case tarno_ui::kToolPointPicker: {
      auto* picker = static_cast<tarno_ui::tool_ppicker*>(tool);
      map_layer* pick_layer = picker->get_value_b();
      if (code == kPick && mode.mode != 17) enter_mode(17, "pick_point");
      if (code == kEdit && mode.mode != 18 && pick_layer) {
        select_layer(pick_layer->name);
        enter_mode(18, "move_point");
      }
      if (code == kDeleteOne) picker->delete_last_point();
      if (code == kDeleteAll) picker->clear_points();
      if (code == kNextLayer && pick_layer) choose_picker_layer(true);
      break;
    }
    default:
      break;
  }
  invalidate();
}

// ---- the host's mouse events, in window pixels ----

bool map_control::tools_mouse_move(int32_t x, int32_t y) {
  return tools_shown && tools.mouse_move(x, y) != 0;
}

bool map_control::tools_mouse_leave() { return tools_shown && tools.mouse_leave() != 0; }

bool map_control::tools_button_down(int32_t x, int32_t y) {
  return tools_shown && tools.button_down(x, y) != 0;
}

bool map_control::tools_button_up(int32_t x, int32_t y) {
  return tools_shown && tools.button_up(0, x, y) != 0;
}

// ---- links from the layer registry ----

bool map_control::tools_select_row(map_layer* layer) {
  tarno_ui::tool_layers* list = layer_list();
  return list && list->select_row(layer);
}

void map_control::tools_layer_described(map_layer* layer) {
  tarno_ui::tool_layers* list = layer_list();
  if (!list) return;
  if (layer->description.empty())
    list->remove_layer(layer);
  else
    list->add_layer(layer);
}

void map_control::tools_forget_layer(const map_layer* layer) {
  if (tarno_ui::tool_layers* list = layer_list()) {
    // Every row of it: a list filled twice may hold the layer more than once.
    auto& rows = list->rows;
    rows.erase(std::remove(rows.begin(), rows.end(), layer), rows.end());
  }
  if (tarno_ui::tool_ppicker* picker = point_picker(); picker && picker->get_value_b() == layer)
    picker->set_value_b(nullptr);
}

}  // namespace velmo
