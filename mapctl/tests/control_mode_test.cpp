// Entering modes over one another and returning from them.
#include <gtest/gtest.h>

#include "mapctl/control_mode.h"
#include "mapctl/map_control.h"

namespace velmo {
namespace {

void count_call(void* user) { ++*static_cast<int*>(user); }

TEST(ControlMode, ModesStackAndReturnWithTheirLayerArgumentAndText) {
  map_control ctl;
  int invalidations = 0;
  ctl.set_invalidate_callback(count_call, &invalidations);
  map_layer* parcels = ctl.add_layer("parcels", geometry_kind::polygon);
  ctl.mode_message = u"prima";

  EXPECT_EQ(set_mode(ctl, 13, 13), 13);
  EXPECT_EQ(ctl.mode.mode, 13);
  EXPECT_EQ(ctl.mode.argument, 13);
  EXPECT_EQ(ctl.mode.layer, parcels);
  EXPECT_EQ(ctl.mode.text, u"prima");
  ASSERT_EQ(ctl.mode_stack.size(), 1u);
  EXPECT_EQ(ctl.mode_stack.back().mode, 0);

  ctl.add_layer("roads", geometry_kind::line);
  ctl.drawn_points.push_back({1650000.0, 4810000.0});
  ctl.mode_message = u"seconda";
  EXPECT_EQ(set_mode(ctl, 0x107, 0), 7);  // the low byte
  EXPECT_EQ(ctl.mode.layer, ctl.find_layer("roads"));
  ctl.mode_message = u"disegno";
  EXPECT_EQ(set_mode(ctl, 0, 0), 13);
  EXPECT_TRUE(ctl.drawn_points.empty());
  EXPECT_EQ(ctl.mode.argument, 13);
  EXPECT_EQ(ctl.mode.layer, parcels);
  // The message shown when mode 7 was entered, set while in mode 13.
  EXPECT_EQ(ctl.mode_message, u"seconda");
  EXPECT_EQ(set_mode(ctl, 0, 0), 0);
  EXPECT_EQ(ctl.mode_message, u"prima");
  EXPECT_TRUE(ctl.mode_stack.empty());
  // With nothing stacked, returning gives point entry.
  EXPECT_EQ(set_mode(ctl, 0, 0), 1);
  EXPECT_EQ(ctl.mode.argument, 0);
  EXPECT_EQ(invalidations, 5);
  EXPECT_FALSE(ctl.vertex_mode);
}

TEST(ControlMode, VertexModesMarkTheMapDirty) {
  map_control ctl;
  int invalidations = 0;
  ctl.set_invalidate_callback(count_call, &invalidations);
  struct Case {
    int32_t mode;
    bool vertex;
    int calls;  // one more when the flag changes
  };
  const Case cases[] = {{13, false, 1}, {5, true, 2}, {16, true, 1}, {6, true, 1},
                        {0, true, 1},   {0, true, 1}, {0, false, 2}, {7, false, 1}};
  for (const Case& c : cases) {
    ctl.map_dirty = false;
    invalidations = 0;
    set_mode(ctl, c.mode, 0);
    EXPECT_EQ(ctl.vertex_mode, c.vertex) << c.mode;
    EXPECT_EQ(invalidations, c.calls) << c.mode;
    EXPECT_EQ(ctl.map_dirty, c.calls == 2) << c.mode;
  }
}

TEST(ControlMode, RemovingTheModeLayerForgetsItInStackedModes) {
  map_control ctl;
  ctl.add_layer("parcels", geometry_kind::polygon);
  set_mode(ctl, 13, 13);
  set_mode(ctl, 7, 7);
  ctl.remove_layer("parcels");
  EXPECT_EQ(ctl.mode.layer, nullptr);
  EXPECT_EQ(ctl.mode_stack.back().layer, nullptr);
}

}  // namespace
}  // namespace velmo
