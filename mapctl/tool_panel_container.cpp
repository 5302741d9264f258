// The tool panel container: factory, look-up and routing.

#include "mapctl/tool_panel_container.h"

#include <limits>

#include "mapctl/tool_panel_info.h"
#include "mapctl/tool_panel_layers.h"

namespace velmo::tarno_ui {

namespace {

std::unique_ptr<basic_tool> make_tool(int32_t kind, const settings_store* store) {
  switch (kind) {
    case kToolZoom: return std::make_unique<tool_zoom>(store);
    case kToolLayers: return std::make_unique<tool_layers>(store);
    case kToolPointPicker: return std::make_unique<tool_ppicker>(store);
    case kToolProgress: return std::make_unique<tool_progress>(store);
    case kTool3dInfo: return std::make_unique<tool_3d_info>(store);
    default: return nullptr;
  }
}

}  // namespace

tarno_tools::~tarno_tools() { destroy_all(); }

template <class F>
int tarno_tools::for_each_visible(F&& f) {
  int n = 0;
  for (size_t i = 0; i < size_t(count) && i < panels.size(); ++i)
    if (basic_tool* t = panels[i].get(); t && t->visible && f(*t)) ++n;
  return n;
}

basic_tool* tarno_tools::create_tool(const settings_store* text_store, int32_t id, int32_t kind,
                                     double left, double top) {
  std::unique_ptr<basic_tool> tool = make_tool(kind, text_store);
  if (!tool) return nullptr;
  ++count;
  tool->set_value_a(id);
  tool->move_to(left, top);
  tool->set_visible(true);
  if (tool->auto_collapse) tool->collapsed = true;
  index.emplace(id, panels.size());  // a second panel under an id keeps the first place
  panels.push_back(std::move(tool));
  return panels.back().get();
}

basic_tool* tarno_tools::find_tool(int32_t id) const {
  const auto it = index.find(id);
  return it == index.end() || it->second >= panels.size() ? nullptr : panels[it->second].get();
}

void tarno_tools::destroy_all() {
  for (auto& p : panels) p.reset();
}

int tarno_tools::draw(map_painter& p) {
  return for_each_visible([&](basic_tool& t) {
    t.draw(p);
    return true;
  });
}

int tarno_tools::mouse_move(int32_t x, int32_t y) {
  return for_each_visible([&](basic_tool& t) {
    if (t.hit_test(x, y) != 0) {
      if (t.auto_collapse && t.collapsed) t.collapsed = false;
      return true;
    }
    if (t.auto_collapse && !t.collapsed) {
      t.collapsed = true;
      return true;
    }
    return false;
  });
}

int tarno_tools::mouse_leave() {
  constexpr int32_t kNowhere = std::numeric_limits<int32_t>::min();
  return mouse_move(kNowhere, kNowhere);
}

int tarno_tools::button_down(int32_t x, int32_t y) {
  return for_each_visible([&](basic_tool& t) {
    t.hit_test(x, y);
    return t.hovered;
  });
}

int tarno_tools::button_up(int32_t mouse_button, int32_t x, int32_t y) {
  return for_each_visible([&](basic_tool& t) {
    int r = t.caption_click(x, y);
    if (r == 0 && !t.collapsed) r = t.click(mouse_button, x, y);
    return r != 0;
  });
}

}  // namespace velmo::tarno_ui
