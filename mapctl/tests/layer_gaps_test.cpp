#include "mapctl/layer_gaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mapctl/map_control.h"
#include "mapctl/tests/command_fixture.h"

namespace velmo {
namespace {

using namespace testing;

// Rectangle A (0,0)-(5,20) and its neighbour B, both 20 m tall.
struct gap_case {
  const char* name;
  polygon b;
  const char* params;
  int32_t quads;
  double quad_area;  // of each quadrilateral
  bool refused = false;
};

TEST(LayerGaps, GapsBetweenNeighbours) {
  polygon slightly_rising;
  slightly_rising.add_contour(vertex_list{{at(0, 20.5), at(5, 20.5001), at(5, 40), at(0, 40)}}, 0);
  const gap_case cases[] = {
      {"a straight gap of 0.5", rect(5.5, 0, 10.5, 20), "par1=0.4;par2=1;par3=2", 1, 10.0},
      {"wider than par3", rect(5.5, 0, 10.5, 20), "par1=0.4;par2=1;par3=0.4", 0, 0},
      {"a shared edge", rect(5, 0, 10, 20), "par1=0.4;par2=1;par3=2", 0, 0},
      {"segments no longer than par2", rect(5.5, 0, 10.5, 20), "par1=0.4;par2=20;par3=2", 0, 0},
      // Facing 3 m of 20: over a tenth. Facing 1.5 m: not.
      // The quadrilateral joins the whole segments.
      {"facing 15 percent", rect(5.5, 17, 10.5, 37), "par1=0.4;par2=1;par3=2", 1, 10.0},
      {"facing 7.5 percent", rect(5.5, 18.5, 10.5, 38.5), "par1=0.4;par2=1;par3=2", 0, 0},
      // Above A: horizontal edges 0.5 apart share the last key.
      {"a horizontal gap", rect(0, 20.5, 5, 40), "par1=0.4;par2=1;par3=2", 1, 2.5},
      // A barely rising edge keys 1, far from the horizontal key.
      {"a horizontal and a rising edge", slightly_rising, "par1=0.4;par2=1;par3=2", 0, 0},
      {"an angle step of 0", rect(5.5, 0, 10.5, 20), "par1=0;par2=1;par3=2", 0, 0, true},
      {"a negative angle step", rect(5.5, 0, 10.5, 20), "par1=-0.4;par2=1;par3=2", 0, 0, true},
  };
  for (const gap_case& c : cases) {
    SCOPED_TRACE(c.name);
    map_control ctl;
    map_layer* soil = polygon_layer(ctl, "soil", {rect(0, 0, 5, 20), c.b});
    map_layer* found = polygon_layer(ctl, "found", {});
    int fired = 0;
    soil->set_callback([](void* n) { ++*static_cast<int*>(n); }, &fired);
    ctl.table_operation("soil", "", "found", "gaps", c.params);
    ASSERT_EQ(found->count(), c.quads);
    for (int32_t id = 1; id <= c.quads; ++id) {
      EXPECT_NEAR(found->area(id), c.quad_area, 1e-6);
      EXPECT_TRUE(found->is_null("N"));
    }
    EXPECT_EQ(fired, c.refused ? 0 : 1);
  }
}

TEST(LayerGaps, GapsOnlyAmongPickedRecords) {
  map_control ctl;
  polygon_layer(ctl, "soil", {rect(0, 0, 5, 20), rect(5.5, 0, 10.5, 20)});
  map_layer* found = polygon_layer(ctl, "found", {});
  map_layer* picked = ctl.find_layer("soil_picked");
  picked->pick_set()->add(2);
  ctl.table_operation("soil_picked", "", "found", "gaps", "par1=0.4;par2=1;par3=2");
  EXPECT_EQ(found->count(), 0);
  picked->pick_set()->add(1);
  ctl.table_operation("soil_picked", "", "found", "gaps", "par1=0.4;par2=1;par3=2");
  EXPECT_EQ(found->count(), 1);
}

TEST(LayerGaps, NarrowCorners) {
  // A 10 x 10 square with a spike on top whose sides, about 5 m long, meet
  // at 0.2 radians.
  const double h = 0.5 / std::tan(0.1);
  polygon spiked;
  spiked.add_contour(vertex_list{{at(0, 0), at(10, 0), at(10, 10), at(5.5, 10), at(5, 10 + h),
                                  at(4.5, 10), at(0, 10)}},
                     0);
  struct Case {
    const char* name;
    polygon p;
    int32_t triangles;
  };
  const Case cases[] = {{"a square", rect(0, 0, 5, 5), 0}, {"a spike", spiked, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map_control ctl;
    map_layer* soil = polygon_layer(ctl, "soil", {c.p});
    map_layer* found = polygon_layer(ctl, "found", {});
    ctl.table_operation("soil", "", "found", "polygon_gaps", "par1=0.4;par2=1");
    ASSERT_EQ(found->count(), c.triangles);
    if (c.triangles) {
      // The triangle at the spike: its apex and the spike's two feet.
      EXPECT_NEAR(found->area(1), 0.5 * 1.0 * h, 1e-6);
    }
    EXPECT_EQ(layer_polygon_gaps(*soil, *found->recordset(), 0.4, 1), c.triangles);
  }
}

}  // namespace
}  // namespace velmo
