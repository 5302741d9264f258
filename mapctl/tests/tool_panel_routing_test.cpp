// The tool panels see the control's mouse events first, and the point
// picker modes place and move the picker's points. The view shows 1 m per
// pixel; the picker's panel lies at pixels (200, 24) and below, away from
// the points clicked.

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "mapctl/control_mode.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/mouse_fixture.h"
#include "mapctl/tool_panel_layers.h"

namespace velmo {
namespace {

using testing::at;

class ToolPanelRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    ctl.create_recordset("punti_def", "pid int");
    ctl.add_layer("punti", geometry_kind::point, "punti_def");
    ctl.set_env("punti", "is:point_picking");
    ctl.create_tools();  // the point picker at (200, 24)
    ASSERT_NE(ctl.point_picker(), nullptr);
  }
  // The picker's points, in record order.
  std::vector<geo_point> points() {
    std::vector<geo_point> out;
    recordset& rs = *ctl.find_layer("punti")->recordset();
    std::vector<int32_t> ids;
    ctl.find_layer("punti")->all_ids(ids);
    for (int32_t id : ids)
      out.push_back(std::get<geo_point>(*rs.geometry_at(rs.slot_of(id))));
    return out;
  }
  // A press on the picker's strip and a release on its "del.one" icon
  // (window pixels).
  void click_on_the_picker() {
    ctl.mouse_move(250, 30, {});
    EXPECT_FALSE(ctl.left_button_down()) << "the panel took the press";
    ctl.mouse_move(250, 50, {});
    uint32_t flags = 0;
    EXPECT_FALSE(ctl.left_button_up(flags)) << "the panel took the release";
    EXPECT_EQ(flags, 0u);
  }

  map_control ctl;
  testing::mouse_session s{ctl};
};

TEST_F(ToolPanelRouting, APanelTakesTheClickBeforeTheMap) {
  set_mode(ctl, 1, 1);
  click_on_the_picker();
  EXPECT_TRUE(s.events.empty()) << "no point reaches the host";
  s.left_click(at(50, 50));
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].slot, "point");
}

TEST_F(ToolPanelRouting, PickerModesPlaceAndMovePoints) {
  set_mode(ctl, 17, 17);
  s.left_click(at(10, 20));
  s.left_click(at(100, 60));
  ASSERT_EQ(points().size(), 2u);
  EXPECT_NEAR(points()[1].x, at(100, 60).x, 1.0);
  EXPECT_NEAR(points()[1].y, at(100, 60).y, 1.0);
  set_mode(ctl, 0, 0);

  ASSERT_TRUE(ctl.select_layer("punti"));
  set_mode(ctl, 18, 0);
  s.move(at(10, 20));
  ASSERT_TRUE(ctl.left_button_down()) << "the search found the first point";
  EXPECT_EQ(ctl.mode.mode, 19);
  s.left_up(at(150, 50));
  const std::vector<geo_point> moved = points();
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_NEAR(moved[0].x, at(150, 50).x, 1.0);
  EXPECT_NEAR(moved[0].y, at(150, 50).y, 1.0);
  EXPECT_NEAR(moved[1].x, at(100, 60).x, 1.0) << "the other point stays";
}

}  // namespace
}  // namespace velmo
