// The map control's tool commands, every code through the panels' own
// command callback, and the creation of the point picker.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapctl/control_mode.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/layer_fixture.h"
#include "mapctl/tests/recording_painter.h"
#include "mapctl/tool_panel_layers.h"

namespace velmo {
namespace {

using tarno_ui::basic_tool;

// 400 x 300 pixels over the parcels on the national grid, with two point
// layers that allow picking ("punti_a", "punti_b") and the point picker.
class ToolCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ctl.set_window_rect(0, 0, 400, 300);
    ctl.set_extent(1650000, 4810300, 1650400, 4810000);
    ctl.set_invalidate_callback([](void* n) { ++*static_cast<int*>(n); }, &invalidations);
    testing::add_parcels(ctl);
    ctl.set_env("parcels", "descr:Particelle");
    for (const char* name : {"punti_b", "punti_a"}) {
      ctl.create_recordset("punti_def", "pid int");
      ctl.add_layer(name, geometry_kind::point, "punti_def");
      ctl.set_env(name, "is:point_picking");
    }
    ctl.options.tool_bk_hatch = false;
    ctl.create_tools();
    picker = ctl.point_picker();
  }
  // The panel's button with that code, as a click would fire it.
  void press(basic_tool* tool, int32_t code) {
    for (auto& b : tool->buttons)
      if (b->code == code) return tool->fire_command(*b);
    ctl.tool_command(tool, code);  // a code the panel has no button for
  }
  basic_tool* make(int32_t id, int32_t kind) {
    basic_tool* t = ctl.tools.create_tool(&ctl.message_table, id, kind, 10, 100);
    t->set_command_callback(&map_control::on_tool_command, &ctl);
    return t;
  }
  extent view() const { return ctl.view_extent; }

  map_control ctl;
  int invalidations = 0;
  tarno_ui::tool_ppicker* picker = nullptr;
};

TEST_F(ToolCommands, CreateToolsMakesThePointPicker) {
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker, ctl.tools.find_tool(3));
  EXPECT_EQ(picker->left, 200);
  EXPECT_EQ(picker->top, 24);
  EXPECT_EQ(picker->icon_size, 20);
  EXPECT_EQ(picker->strip_width, 132);
  EXPECT_FALSE(picker->bk_hatch);
  EXPECT_EQ(picker->get_value_b(), ctl.find_layer("punti_a"));  // first in name order
  EXPECT_TRUE(ctl.tools_shown);
  EXPECT_GT(invalidations, 0);
  // The overlay draws it, and the events in window pixels reach it.
  testing::recording_painter p;
  EXPECT_TRUE(ctl.draw_overlay(p));
  EXPECT_EQ(p.of_kind("image").size(), 1u);
  EXPECT_TRUE(ctl.tools_mouse_move(250, 30));
  EXPECT_TRUE(ctl.tools_button_down(250, 30));
  EXPECT_FALSE(ctl.tools_button_down(50, 200));
  EXPECT_TRUE(ctl.tools_button_up(250, 50));  // the "del.one" icon
  EXPECT_TRUE(ctl.tools_mouse_leave());
  // Created again (a second login), it stays one panel: one click, one
  // deletion.
  ctl.create_tools();
  EXPECT_EQ(ctl.tools.count, 1);
  EXPECT_EQ(ctl.point_picker(), picker);
  ctl.tools_shown = false;
  EXPECT_FALSE(ctl.tools_button_down(250, 30));
}

TEST_F(ToolCommands, ZoomPanel) {
  basic_tool* zoom = make(10, tarno_ui::kToolZoom);
  const extent start = view();
  press(zoom, 100000);  // zoom.in halves the extent about the centre
  EXPECT_DOUBLE_EQ(view().x2 - view().x1, 200);
  EXPECT_DOUBLE_EQ(view().centre().x, start.centre().x);
  press(zoom, 100001);  // zoom.out doubles it
  EXPECT_DOUBLE_EQ(view().x2 - view().x1, 400);
  press(zoom, 100000);
  press(zoom, 100003);  // zoom.prev: the extent before
  EXPECT_DOUBLE_EQ(view().x2 - view().x1, 400);
  press(zoom, 100004);  // zoom.ext: the described layers that are on
  EXPECT_NEAR(view().centre().x, 1650215, 1);
  EXPECT_NEAR(view().centre().y, 4810015, 1);

  press(zoom, 100002);
  EXPECT_EQ(ctl.mode.mode, 2);
  const size_t depth = ctl.mode_stack.size();
  press(zoom, 100002);  // again: nothing changes
  EXPECT_EQ(ctl.mode.mode, 2);
  EXPECT_EQ(ctl.mode_stack.size(), depth);

  // Codes of other panels do nothing here.
  const extent before = view();
  for (int32_t code : {100005, 100006, 100009, 100011, 100013, 99999}) press(zoom, code);
  EXPECT_EQ(ctl.mode.mode, 2);
  EXPECT_EQ(view().x1, before.x1);
  EXPECT_EQ(ctl.find_layer("parcels")->count(), 3);
}

TEST_F(ToolCommands, PointPickerButtons) {
  map_layer* a = ctl.find_layer("punti_a");
  ctl.mode_message.clear();
  press(picker, 100006);  // pick
  EXPECT_EQ(ctl.mode.mode, 17);
  EXPECT_EQ(ctl.mode_message, u"Pick point on map");
  size_t depth = ctl.mode_stack.size();
  press(picker, 100006);
  EXPECT_EQ(ctl.mode_stack.size(), depth);

  ctl.select_layer("parcels");
  press(picker, 100007);  // edit: the pick layer becomes current
  EXPECT_EQ(ctl.mode.mode, 18);
  EXPECT_EQ(ctl.current_layer, a);
  EXPECT_EQ(ctl.mode_message, u"Pick point to move");
  depth = ctl.mode_stack.size();
  ctl.select_layer("parcels");
  press(picker, 100007);
  EXPECT_EQ(ctl.mode_stack.size(), depth);
  EXPECT_EQ(ctl.current_layer, ctl.find_layer("parcels"));

  for (int i = 0; i < 3; ++i) picker->add_point(1650100 + i, 4810100);
  press(picker, 100008);  // del.one
  EXPECT_EQ(a->recordset()->count(), 2);
  // del.all empties the recordset, not only its selection.
  map_layer* picked = ctl.find_layer("punti_a_picked");
  picked->pick_set()->add(a->recordset()->last_id());
  press(picker, 100009);
  EXPECT_EQ(a->recordset()->count(), 0);
  EXPECT_EQ(picked->count(), 0);

  // next.layer switches between the first two picking layers.
  press(picker, 100010);
  EXPECT_EQ(picker->get_value_b(), ctl.find_layer("punti_b"));
  press(picker, 100010);
  EXPECT_EQ(picker->get_value_b(), a);
  ctl.create_recordset("punti_def", "pid int");
  ctl.add_layer("punti_c", geometry_kind::point, "punti_def");
  ctl.set_env("punti_c", "is:point_picking");
  press(picker, 100010);
  press(picker, 100010);
  EXPECT_EQ(picker->get_value_b(), a);

  // Without a pick layer: pick still enters its mode, the rest do nothing.
  picker->set_value_b(nullptr);
  set_mode(ctl, 1, 0);
  const int32_t before = ctl.mode.mode;
  for (int32_t code : {100007, 100008, 100009, 100010}) press(picker, code);
  EXPECT_EQ(ctl.mode.mode, before);
  EXPECT_EQ(picker->get_value_b(), nullptr);
  press(picker, 100006);
  EXPECT_EQ(ctl.mode.mode, 17);
  EXPECT_FALSE(picker->add_point(1650100, 4810100));
}

TEST_F(ToolCommands, LayerListButtons) {
  auto* list = static_cast<tarno_ui::tool_layers*>(make(2, tarno_ui::kToolLayers));
  ctl.set_env("punti_a", "descr:Punti A");
  ctl.set_env("parcels", "descr:Particelle");
  std::vector<map_layer*> configured;
  ctl.host_callbacks.on_layer_config.set(
      [](void* v, map_layer* l) { static_cast<std::vector<map_layer*>*>(v)->push_back(l); },
      &configured);

  // No row selected: every command does nothing.
  ctl.select_layer("punti_b");
  for (int32_t code : {100011, 100012, 100013}) press(list, code);
  EXPECT_EQ(ctl.current_layer, ctl.find_layer("punti_b"));
  EXPECT_TRUE(configured.empty());

  map_layer* parcels = ctl.find_layer("parcels");
  list->current_row = 0;  // "Particelle"
  ASSERT_EQ(list->current_layer(), parcels);
  press(list, 100012);  // layer.sel
  EXPECT_EQ(ctl.current_layer, parcels);
  ctl.select_layer("punti_b");
  press(list, 100011);  // layer.zoom: current, and the view fits it
  EXPECT_EQ(ctl.current_layer, parcels);
  EXPECT_NEAR(view().centre().x, 1650215, 1);
  press(list, 100013);  // layer.cfg
  EXPECT_EQ(configured, std::vector<map_layer*>{parcels});
  // A click on a row sends layer.sel through the control.
  ctl.select_layer("punti_b");
  list->collapsed = false;
  list->last_row = tarno_ui::kNoRow;
  list->click(0, 100, 100 + 20 + 18 + 5);  // the second row: "Punti A"
  EXPECT_EQ(ctl.current_layer, ctl.find_layer("punti_a"));
}

}  // namespace
}  // namespace velmo
