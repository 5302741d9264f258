// Every polygon command on a sheet of real-looking parcels (jittered
// borders, T-junctions, national-grid coordinates): each result polygon is
// valid, and the commands that only redistribute area keep it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geometry_clip.h"
#include "core/geometry_measures.h"
#include "mapctl/map_control.h"
#include "mapctl/polygon_compose.h"
#include "mapctl/tests/command_fixture.h"
#include "mapctl/tests/parcel_grid.h"
#include "mapctl/tests/polygon_validity.h"

namespace velmo {
namespace {

using namespace testing;

// The sheet with a few changes that give the commands work: parcel 5 also
// holds a detached piece, parcel 9 has a hole, and the last record is a
// sliver of 2 m² lying over parcels 1 and 2.
std::vector<polygon> sheet() {
  std::vector<polygon> parcels = parcel_grid(8, 6, 5);
  parcels[4].add_contour(rect(-20, -20, -10, -12).contour[0], 0);
  const extent b = polygon_bbox(parcels[8]);
  const double cx = (b.x1 + b.x2) / 2 - kEast, cy = (b.y1 + b.y2) / 2 - kNorth;
  parcels[8].add_contour(rect(cx - 3, cy - 3, cx + 3, cy + 3).contour[0], 1);
  const extent a = polygon_bbox(parcels[0]);
  parcels.push_back(rect(a.x2 - kEast - 4, 5, a.x2 - kEast + 4, 5.25));
  return parcels;
}

double total_area(map_layer& layer) {
  double sum = 0;
  for (int32_t id : walk_ids(layer)) sum += layer.area(id);
  return sum;
}

TEST(PolygonCommandsOnParcels, EveryResultIsValid) {
  struct Case {
    const char* text;
    bool keeps_area;  // of the sheet less the sliver's overlap
  };
  const Case cases[] = {
      {"resolve_intersections", true},
      {"decompose;resolve_intersections", true},
      {"resolve_intersections;sup_compose:600", true},
      {"resolve_intersections;rectify_tol:0.0001", true},
      {"resolve_intersections;rectify_tol:2", false},
      {"min_allowed:800:2", false},
      {"resolve_intersections;union_polygons_same_value:LEFT(T,2)", true},
      {"create_holes", false},
      {"resolve_intersections;clear_holes:nowhere:100:0.5", false},
      {"resolve_intersections;fill_holes:frame", false},
      {"make_rectangles:2", false},
      {"make_rectangles;resolve_intersections", false},
      {"decompose_clear:100", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    map_control ctl;
    map_layer* parcels = polygon_layer(ctl, "parcels", sheet());
    polygon_layer(ctl, "frame", {rect(-30, -30, 260, 260)});
    map_layer* once = polygon_layer(ctl, "once", sheet());
    ctl.polygon_command("once", "resolve_intersections");
    const double resolved = total_area(*once);
    ctl.polygon_command("parcels", c.text);
    ASSERT_GT(parcels->count(), 0);
    expect_valid_polygons(*parcels, c.text);
    if (c.keeps_area) {
      EXPECT_NEAR(total_area(*parcels), resolved, 1e-6 * resolved);
    }
  }
}

TEST(PolygonCommandsOnParcels, OffsetsAndSplitsStayValid) {
  for (double d : {-1.0, 3.0}) {
    map_control ctl;
    map_layer* parcels = polygon_layer(ctl, "parcels", parcel_grid(8, 6, 5));
    parcels->offset_polygons(0, d);
    expect_valid_polygons(*parcels, "offset " + std::to_string(d));
  }
  map_control ctl;
  map_layer* parcels = polygon_layer(ctl, "parcels", parcel_grid(8, 6, 5));
  const double before = total_area(*parcels);
  polygon strip;
  strip.add_contour(vertex_list{{at(-10, 55), at(300, 95), at(300, 95.3), at(-10, 55.3)}}, 0);
  EXPECT_GT(layer_split_by_polygon(*parcels, strip, ctl.pick_sets_over(*parcels->recordset())), 0);
  expect_valid_polygons(*parcels, "split");
  EXPECT_NEAR(total_area(*parcels), before, 1e-6 * before);
}

}  // namespace
}  // namespace velmo
