#include "mapctl/polygon_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/geometry_measures.h"
#include "mapctl/georef_transform.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/command_fixture.h"
#include "mapctl/tests/polygon_validity.h"

namespace velmo {
namespace {

using namespace testing;

TEST(LayerMakeRectangles, BoxesScaledAboutTheirCentres) {
  polygon l_shape;
  l_shape.add_contour(vertex_list{{at(0, 0), at(10, 0), at(10, 2), at(2, 2), at(2, 4), at(0, 4)}},
                      0);
  l_shape.add_contour(rect(0.5, 0.5, 1.5, 1.5).contour[0], 1);
  struct Case {
    const char* text;
    extent box;  // from (kEast, kNorth)
  };
  const Case cases[] = {
      {"make_rectangles", {0, 0, 10, 4}},
      {"make_rectangles:1.5", {0, 0, 10, 4}},
      {"make_rectangles:2", {-5, -2, 15, 6}},
      {"MAKE_RECTANGLES=0", {5, 2, 5, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    map_control ctl;
    map_layer* soil = polygon_layer(ctl, "soil", {l_shape});
    ctl.polygon_command("soil", c.text);
    const polygon& p = polygon_at(*soil, 1);
    ASSERT_EQ(p.count(), 1);
    ASSERT_EQ(p.contour[0].count(), 4);
    const extent got = polygon_bbox(p);
    EXPECT_NEAR(got.x1 - kEast, c.box.x1, 1e-9);
    EXPECT_NEAR(got.y1 - kNorth, c.box.y1, 1e-9);
    EXPECT_NEAR(got.x2 - kEast, c.box.x2, 1e-9);
    EXPECT_NEAR(got.y2 - kNorth, c.box.y2, 1e-9);
    EXPECT_NEAR(soil->area(1), (c.box.x2 - c.box.x1) * (c.box.y2 - c.box.y1), 1e-6);
    EXPECT_EQ(soil->get_long("N"), 10);
  }
}


// An affine transform from three control points whose inverse shifts by
// (dx, dy) inside their triangle (source = target + shift); restricted to
// that area when mesh is set.
std::unique_ptr<georef_transform> shift_transform(double dx, double dy, bool mesh) {
  auto t = std::make_unique<georef_transform>();
  const double corners[3][2] = {{-5, -5}, {40, -5}, {-5, 40}};
  for (const auto& c : corners) {
    const double x = kEast + c[0], y = kNorth + c[1];
    t->add_control_point(x + dx, y + dy, x, y);
  }
  t->restricted = mesh;
  EXPECT_TRUE(t->solve(kGeorefAffine));
  return t;
}

TEST(LayerTransform, MeshLimitedTransformsLeaveFarRecordsAlone) {
  struct Case {
    const char* text;
    bool far_moves;
  };
  const Case cases[] = {
      {"transform:mesh", false},
      {"transform:affine", true},
      {"transform:missing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    map_control ctl;
    ctl.transforms["mesh"] = shift_transform(3, -2, true);
    ctl.transforms["affine"] = shift_transform(3, -2, false);
    map_layer* soil = polygon_layer(ctl, "soil", {rect(0, 0, 10, 10), rect(500, 0, 510, 10)});
    map_layer* trees = fill_layer(ctl, "trees", geometry_kind::point, {at(1, 1), at(600, 1)});
    int notified = 0;
    soil->recordset()->set_callback([](void* u) { ++*static_cast<int*>(u); }, &notified);
    ctl.polygon_command("soil", c.text);
    ctl.polygon_command("trees", c.text);
    const bool any = std::string(c.text) != "transform:missing";
    EXPECT_EQ(notified, any ? 1 : 0);
    const extent near_rect = polygon_bbox(polygon_at(*soil, 1));
    EXPECT_NEAR(near_rect.x1 - kEast, any ? 3 : 0, 1e-9);
    EXPECT_NEAR(near_rect.y1 - kNorth, any ? -2 : 0, 1e-9);
    EXPECT_NEAR(polygon_bbox(polygon_at(*soil, 2)).x1 - kEast, c.far_moves ? 503 : 500, 1e-9);
    // The box in the R-tree moved with the geometry.
    std::vector<int32_t> found;
    soil->ids_in_box({kEast + 11, kNorth - 1, kEast + 12, kNorth + 1}, found);
    EXPECT_EQ(found, any ? std::vector<int32_t>{1} : std::vector<int32_t>{});
    trees->seek(1);
    EXPECT_NEAR(std::get<geo_point>(*trees->current_geometry()).x - kEast, any ? 4 : 1, 1e-9);
    trees->seek(2);
    EXPECT_NEAR(std::get<geo_point>(*trees->current_geometry()).x - kEast, c.far_moves ? 603 : 600,
                1e-9);
  }
}

TEST(MapLayerOffsetPolygons, PolygonLayersAndPickedRecordsOnly) {
  struct Case {
    const char* what;
    const char* layer;
    int32_t id;
    double area1, area2;
  };
  const Case cases[] = {
      {"every record", "soil", 0, 144, 196},
      {"one record", "soil", 2, 100, 196},
      {"a picked record", "soil_picked", 1, 144, 144},
      {"an unpicked record", "soil_picked", 2, 100, 144},
      {"an absent record", "soil", 7, 100, 144},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map_control ctl;
    map_layer* soil = polygon_layer(ctl, "soil", {rect(0, 0, 10, 10), rect(20, 0, 32, 12)});
    ctl.find_layer("soil_picked")->pick_set()->add(1);
    int fired = 0;
    soil->set_callback([](void* u) { ++*static_cast<int*>(u); }, &fired);
    ctl.find_layer(c.layer)->offset_polygons(c.id, 1.0);
    EXPECT_NEAR(soil->area(1), c.area1, 1e-6);
    EXPECT_NEAR(soil->area(2), c.area2, 1e-6);
    EXPECT_EQ(fired, 0);
    expect_valid_polygons(*soil, c.what);
  }
  map_control ctl;
  map_layer* lines = fill_layer(ctl, "lines", geometry_kind::line,
                                {vertex_list{{at(0, 0), at(10, 0), at(10, 10)}}});
  lines->offset_polygons(0, 3.0);
  lines->seek(1);
  EXPECT_EQ(std::get<vertex_list>(*lines->current_geometry()),
            (vertex_list{{at(0, 0), at(10, 0), at(10, 10)}}));
}

// Census tracts of New York State (the 281 of the NY8 set, ten kept here:
// those whose per-contour offsets crossed themselves at 3 m or 500 m, with
// holes, or with the sharpest corners) and five North Carolina counties
// (islands among them), moved to the national grid. Each buffer must be
// valid and agree with the engine's own buffers: it lies between the
// engine's bevelled buffer and its buffer mitred up to 1 + sqrt(2) times
// the distance (where the mitre gives way to the bevel, and where the
// engine cuts it short instead, they differ); at the main program's 3 m
// it is the engine's mitred buffer within 0.1 % of the area.
TEST(MapLayerOffsetPolygons, RealShapesBufferedAsTheEngineBuffers) {
  const double kMitreLimit = 1 + std::sqrt(2.0);
  for (double d : {3.0, -3.0, 50.0, -50.0, 500.0}) {
    SCOPED_TRACE("distance " + std::to_string(d));
    map_control ctl;
    ctl.create_recordset("tract_def", "SOURCE string(80)");
    map_layer* layer = ctl.add_layer("tracts", geometry_kind::polygon, "tract_def");
    ctl.load_shapefile(std::string(VELMO_TEST_DATA_DIR) + "/buffer_shapes.shp", "tracts", true,
                       false);
    ASSERT_EQ(layer->count(), 15);
    std::vector<polygon> before;
    for (layer->first(); !layer->eof(); layer->next())
      before.push_back(std::get<polygon>(*layer->current_geometry()));
    layer->offset_polygons(0, d);
    size_t i = 0;
    for (layer->first(); !layer->eof(); layer->next(), ++i) {
      const std::string source = layer->get_text("SOURCE");
      SCOPED_TRACE(source);
      const polygon& mine = std::get<polygon>(*layer->current_geometry());
      EXPECT_TRUE(valid_polygon(mine));
      polygon bevelled, mitred;
      ASSERT_TRUE(platform::clip_buffer(before[i], d, 0, bevelled));
      ASSERT_TRUE(platform::clip_buffer(before[i], d, kMitreLimit, mitred));
      const double area = polygon_area(mitred);
      ASSERT_GT(area, 0);
      // Growing, the mitred buffer holds ours and ours the bevelled one;
      // shrinking, the other way round.
      const polygon& inner = d > 0 ? bevelled : mitred;
      const polygon& outer = d > 0 ? mitred : bevelled;
      EXPECT_LT(polygon_area(geometry_clip(clip_op::difference, mine, outer)), 1e-7 * area);
      EXPECT_LT(polygon_area(geometry_clip(clip_op::difference, inner, mine)), 1e-7 * area);
      if (std::fabs(d) == 3.0) {
        EXPECT_LT(polygon_area(geometry_clip(clip_op::exclusive_or, mine, mitred)), 1e-3 * area);
      }
    }
  }
}

}  // namespace
}  // namespace velmo
