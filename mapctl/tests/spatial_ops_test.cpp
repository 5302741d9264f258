#include "mapctl/spatial_ops.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/geometry_measures.h"
#include "mapctl/busy_bracket.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/command_fixture.h"
#include "mapctl/tests/parcel_grid.h"

namespace velmo {
namespace {

using namespace testing;

// Three squares in a row, side 10, the first two sharing an edge, the third
// 5 m away.
std::vector<polygon> row_of_squares() {
  return {rect(0, 0, 10, 10), rect(10, 0, 20, 10), rect(25, 0, 35, 10)};
}

TEST(SpatialOperation, UnionAllOnOneSelectionLayer) {
  struct Case {
    const char* command;
    std::vector<int32_t> ids_after;
  };
  const Case cases[] = {
      {"type:union_all;clear:source", {3, 4}},
      {"TYPE=UNION_ALL", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    map_control ctl;
    map_layer* data = polygon_layer(ctl, "soil", row_of_squares());
    map_layer* picked = ctl.find_layer("soil_picked");
    picked->pick_set()->add(1);
    picked->pick_set()->add(2);
    ctl.spatial_operation("soil_picked", "soil_picked", c.command);
    EXPECT_EQ(walk_ids(*data), c.ids_after);
    ASSERT_TRUE(data->seek(4));
    EXPECT_NEAR(data->area(4), 200.0, 1e-6);
    EXPECT_EQ(polygon_outer_count(polygon_at(*data, 4)), 1);
    EXPECT_TRUE(data->is_null("N"));
    EXPECT_TRUE(data->is_null("T"));
    EXPECT_FALSE(picked->pick_set()->contains(4));
  }
}

// Two squares 1 mm apart merge only when the tolerance rounds the gap away.
TEST(SpatialOperation, UnionToleranceFromTheCommand) {
  struct Case {
    const char* command;
    int32_t contours;
  };
  const Case cases[] = {
      {"type:union_all", 2},
      {"type:union_all;tollerance:0.01", 1},
      {"type:union_all;TOLLERANCE=0.01abc", 1},
      {"type:union_all;tollerance:none", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    map_control ctl;
    polygon_layer(ctl, "soil", {rect(0, 0, 10, 10), rect(10.001, 0, 20, 10)});
    map_layer* merged = polygon_layer(ctl, "merged", {});
    ctl.spatial_operation("soil", "merged", c.command);
    ASSERT_EQ(merged->count(), 1);
    EXPECT_EQ(polygon_at(*merged, 1).count(), c.contours);
  }
}

TEST(SpatialOperation, UnionOfAnEmptyLayerAddsNothing) {
  map_control ctl;
  map_layer* data = polygon_layer(ctl, "soil", {});
  ctl.spatial_operation("soil", "soil", "type:union_all;clear:source");
  EXPECT_EQ(data->count(), 0);
}

TEST(SpatialOperation, SameLayerDifferenceLeavesSharedAreaWithHighestId) {
  map_control ctl;
  // 1: 0..10, 2: 5..15, 3: 8..18, 4: 10..12 inside 3, 5: no contours.
  map_layer* soil = polygon_layer(
      ctl, "soil",
      {rect(0, 0, 10, 10), rect(5, 0, 15, 10), rect(8, 0, 18, 10), rect(10, 0, 12, 10), polygon{}});
  ctl.spatial_operation("soil", "soil", "type:difference");
  EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{1, 2, 3, 4}));
  const double expected[] = {50.0, 30.0, 80.0, 20.0};
  for (int32_t id = 1; id <= 4; ++id) EXPECT_NEAR(soil->area(id), expected[id - 1], 1e-6) << id;
  EXPECT_NEAR(soil->area(0), 180.0, 1e-6);
  // Attributes stay.
  soil->seek(3);
  EXPECT_EQ(soil->get_long("N"), 30);
}

TEST(SpatialOperation, IntersectionCutsToTheUnionOfCandidates) {
  map_control ctl;
  map_layer* soil = polygon_layer(ctl, "soil", row_of_squares());
  // Two overlapping clips over the first square, one half over the second,
  // nothing near the third.
  polygon_layer(ctl, "cut", {rect(2, 2, 6, 8), rect(4, 2, 8, 8), rect(15, -5, 22, 15)});
  std::vector<std::pair<int32_t, int32_t>> reports;
  ctl.host_callbacks.on_layer_progress.set(
      [](void* user, int32_t, int32_t total, int32_t done) {
        static_cast<std::vector<std::pair<int32_t, int32_t>>*>(user)->push_back({total, done});
      },
      &reports);
  ctl.spatial_operation("soil", "cut", "type:intersection");
  EXPECT_EQ(walk_ids(*soil), (std::vector<int32_t>{1, 2}));
  EXPECT_NEAR(soil->area(1), 36.0, 1e-6);
  EXPECT_EQ(polygon_outer_count(polygon_at(*soil, 1)), 1);
  EXPECT_NEAR(soil->area(2), 50.0, 1e-6);
  EXPECT_EQ(reports, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {3, 1}, {3, 2}, {3, 3}}));
}

TEST(SpatialOperation, LayerClipFiresTheLayerAndIgnoresNullDest) {
  map_control ctl;
  map_layer* soil = polygon_layer(ctl, "soil", row_of_squares());
  map_layer* cut = polygon_layer(ctl, "cut", {rect(5, 0, 30, 10)});
  int fired = 0;
  soil->set_callback([](void* n) { ++*static_cast<int*>(n); }, &fired);
  layer_clip(*soil, nullptr, kDefaultClipTolerance);
  layer_difference(*soil, nullptr, kDefaultClipTolerance);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(soil->count(), 3);
  layer_clip(*soil, cut, kDefaultClipTolerance);
  EXPECT_EQ(fired, 1);
  EXPECT_NEAR(soil->area(0), 5 * 10 + 10 * 10 + 5 * 10, 1e-6);
}

TEST(SpatialOperation, IntersectionDivideCarriesBothAttributes) {
  struct Case {
    const char* dest;
    std::vector<int32_t> ids_after;
    // id, area, N, T, S of the new records
    struct piece {
      int32_t id;
      double area;
      int32_t n;
      const char* t;
      const char* s;
    };
    std::vector<piece> pieces;
  };
  const Case cases[] = {
      // Every parcel: 1 gives two pieces, 2 one, 3 goes.
      {"parcels",
       {4, 5, 6},
       {{4, 50, 10, "p1", "keep1"}, {5, 50, 20, "p2", "keep1"}, {6, 36, 20, "p2", "keep2"}}},
      // Only parcel 1 picked: 2 hits an unpicked parcel and stays as it was.
      {"parcels_picked", {2, 4}, {{4, 50, 10, "p1", "keep1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dest);
    map_control local;
    // 1 crosses parcels 1 and 2; 2 lies on parcel 2 only; 3 meets no parcel.
    map_layer* s = polygon_layer(local, "soil",
                                 {rect(5, 0, 15, 10), rect(12, 2, 18, 8), rect(100, 0, 110, 10)},
                                 "N int,T string(20),S string(10)");
    for (int32_t id = 1; id <= 3; ++id) {
      s->seek(id);
      s->set_text("S", "keep" + std::to_string(id));
    }
    polygon_layer(local, "parcels", {rect(0, 0, 10, 10), rect(10, 0, 20, 10)});
    local.find_layer("parcels_picked")->pick_set()->add(1);
    local.spatial_operation("soil", c.dest, "type=intersection_divide;clear:source");
    EXPECT_EQ(walk_ids(*s), c.ids_after);
    for (const auto& p : c.pieces) {
      SCOPED_TRACE(p.id);
      ASSERT_TRUE(s->seek(p.id));
      EXPECT_NEAR(s->area(p.id), p.area, 1e-6);
      EXPECT_EQ(s->get_long("N"), p.n);
      EXPECT_EQ(s->get_text("T"), p.t);
      EXPECT_EQ(s->get_text("S"), p.s);
    }
    // The unique index knows the pieces under their carried key.
    if (!c.pieces.empty()) {
      EXPECT_NE(s->recordset()->seek_key(c.pieces.back().t), 0);
    }
  }
}

// A triangle whose box covers (8, 8) without containing it, and a square
// overlapping it around (3, 2).
std::vector<polygon> areas_of_case() {
  polygon t;
  t.add_contour(vertex_list{{at(0, 0), at(10, 0), at(0, 10)}}, 0);
  return {t, rect(2, 1, 4, 3)};
}

TEST(SpatialOperation, InteriorOfPointsAndMultipoints) {
  const std::vector<polygon> areas = areas_of_case();
  const geo_point inside = at(1, 1), inside_both = at(3, 2), covered_outside = at(8, 8),
                  far = at(100, 100);
  struct Case {
    const char* command;
    std::vector<int32_t> point_ids;       // of inside, inside_both, covered, far
    std::vector<geo_point> mixed_points;  // what the mixed multipoint keeps
    bool far_record_stays;                // multipoint without candidates
  };
  const Case cases[] = {
      {"type:interior", {1, 2}, {inside, inside_both}, false},
      {"type:interior;keep_internal=YES", {1, 2}, {inside, inside_both}, false},
      {"type:interior;keep_internal=false", {3, 4}, {covered_outside}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    map_control ctl;
    polygon_layer(ctl, "areas", areas);
    map_layer* points =
        fill_layer(ctl, "trees", geometry_kind::point, {inside, inside_both, covered_outside, far});
    ctl.spatial_operation("trees", "areas", c.command);
    EXPECT_EQ(walk_ids(*points), c.point_ids);

    map_layer* groups = fill_layer(
        ctl, "groups", geometry_kind::multipoint,
        {vertex_list{{inside, covered_outside, inside_both}}, vertex_list{{far, at(101, 100)}}});
    ctl.spatial_operation("groups", "areas", c.command);
    ASSERT_TRUE(groups->seek(1));
    EXPECT_EQ(std::get<vertex_list>(*groups->current_geometry()).points, c.mixed_points);
    EXPECT_EQ(groups->seek(2), c.far_record_stays);
  }
  // The direct forms tell whether they removed anything.
  map_control ctl;
  map_layer* dest = polygon_layer(ctl, "areas", areas);
  map_layer* points = fill_layer(ctl, "trees", geometry_kind::point, {at(1, 1)});
  EXPECT_FALSE(layer_points_interior(*points, *dest, true));
  EXPECT_FALSE(layer_multipoints_interior(*points, *dest, false));  // not multipoints
  EXPECT_TRUE(layer_points_interior(*points, *dest, false));
  EXPECT_EQ(points->count(), 0);
}

TEST(SpatialOperation, InteriorOnPolygonsChangesNothing) {
  map_control ctl;
  map_layer* soil = polygon_layer(ctl, "soil", row_of_squares());
  polygon_layer(ctl, "areas", {rect(0, 0, 1, 1)});
  ctl.spatial_operation("soil", "areas", "type:interior");
  EXPECT_EQ(soil->count(), 3);
  EXPECT_NEAR(soil->area(0), 300.0, 1e-6);
}

TEST(SpatialOperation, ConvexHullOfATriangle) {
  struct Case {
    const char* command;
    std::vector<int32_t> ids_after;
  };
  const Case cases[] = {{"type:convex_hull", {1, 2}}, {"type:convex_hull;clear:source", {2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    map_control ctl;
    polygon t;
    t.add_contour(vertex_list{{at(0, 0), at(10, 0), at(4, 7)}}, 0);
    map_layer* layer = polygon_layer(ctl, "soil", {t});
    ctl.spatial_operation("soil", "soil", c.command);
    EXPECT_EQ(walk_ids(*layer), c.ids_after);
    const polygon& hull = polygon_at(*layer, 2);
    ASSERT_EQ(hull.count(), 1);
    EXPECT_EQ(hull.hole[0], 0);
    const std::vector<geo_point>& pts = hull.contour[0].points;
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts.front(), pts.back());
    using corner = std::pair<double, double>;
    const std::set<corner> corners = {
        {pts[0].x, pts[0].y}, {pts[1].x, pts[1].y}, {pts[2].x, pts[2].y}};
    const std::set<corner> expected = {
        {at(0, 0).x, at(0, 0).y}, {at(10, 0).x, at(10, 0).y}, {at(4, 7).x, at(4, 7).y}};
    EXPECT_EQ(corners, expected);
    EXPECT_NEAR(layer->area(2), 35.0, 1e-6);
    EXPECT_TRUE(layer->is_null("N"));
  }
}

struct bracket_log {
  std::vector<std::string> calls;
  map_control* ctl = nullptr;
};

void watch_bracket(map_control& ctl, bracket_log& log) {
  log.ctl = &ctl;
  ctl.set_repaint_now_callback(
      [](void* u) {
        auto* l = static_cast<bracket_log*>(u);
        l->calls.push_back("repaint@" + std::to_string(l->ctl->busy_depth));
      },
      &log);
  ctl.set_invalidate_callback(
      [](void* u) {
        auto* l = static_cast<bracket_log*>(u);
        l->calls.push_back("invalidate@" + std::to_string(l->ctl->busy_depth));
      },
      &log);
}

TEST(SpatialOperation, BusyBracket) {
  struct Case {
    const char* name;
    const char* source;
    const char* command;
    bool nested;
    std::vector<std::string> calls;
    bool outdated;
    int32_t records_after;
  };
  const Case cases[] = {
      {"an operation", "soil", "type:union_all", false, {"repaint@1", "invalidate@0"}, true, 4},
      {"no operation", "soil", "type:nothing", false, {"repaint@1", "invalidate@0"}, true, 3},
      {"a missing layer", "none", "type:union_all", false, {}, false, 3},
      {"inside an open bracket",
       "soil",
       "type:union_all",
       true,
       {"repaint@1", "invalidate@0"},
       true,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map_control ctl;
    map_layer* soil = polygon_layer(ctl, "soil", row_of_squares());
    bracket_log log;
    watch_bracket(ctl, log);
    if (c.nested) {
      busy_bracket outer(ctl);
      ctl.spatial_operation(c.source, "soil", c.command);
      EXPECT_EQ(ctl.busy_depth, 1);
    } else {
      ctl.spatial_operation(c.source, "soil", c.command);
    }
    EXPECT_EQ(log.calls, c.calls);
    EXPECT_EQ(ctl.busy_depth, 0);
    EXPECT_EQ(ctl.map_outdated, c.outdated);
    EXPECT_EQ(soil->count(), c.records_after);
  }
}

TEST(SpatialOperation, RepaintBeforeBlockingOnlyOutsideABracket) {
  map_control ctl;
  bracket_log log;
  watch_bracket(ctl, log);
  repaint_before_blocking(ctl);
  {
    busy_bracket outer(ctl);
    repaint_before_blocking(ctl);
  }
  EXPECT_EQ(log.calls, (std::vector<std::string>{"repaint@1", "repaint@1", "invalidate@0"}));
  EXPECT_EQ(ctl.busy_depth, 0);
}

TEST(SpatialOperation, UnionRecords) {
  struct Case {
    const char* name;
    std::vector<polygon> polygons;
    bool only_if_merged;
    int32_t records_after;
    std::set<int32_t> done_after;
  };
  const Case cases[] = {
      {"disjoint, only if merged", {rect(0, 0, 10, 10), rect(20, 0, 30, 10)}, true, 2, {}},
      {"overlapping, only if merged", {rect(0, 0, 10, 10), rect(5, 0, 15, 10)}, true, 3, {1, 2}},
      {"disjoint, always", {rect(0, 0, 10, 10), rect(20, 0, 30, 10)}, false, 3, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map_control ctl;
    map_layer* layer = polygon_layer(ctl, "soil", c.polygons);
    std::set<int32_t> done_ids;
    int32_t total = 0, done = 0;
    EXPECT_EQ(layer_union_records(&done_ids, *layer, *layer, {1, 2, 9}, c.only_if_merged, &total,
                                  done, kDefaultClipTolerance),
              0);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(layer->count(), c.records_after);
    EXPECT_EQ(done_ids, c.done_after);
    if (c.records_after == 3) {
      ASSERT_TRUE(layer->seek(3));
      EXPECT_EQ(layer->get_text("T"), "p2");  // the last record found
      EXPECT_NEAR(layer->area(3),
                  polygon_area(c.polygons[0]) + polygon_area(c.polygons[1]) -
                      (c.only_if_merged ? 50.0 : 0.0),
                  1e-6);
    }
  }
}

TEST(SpatialOperation, UnionRecordsPicksTheMergedRecordOnASelection) {
  map_control ctl;
  polygon_layer(ctl, "soil", {rect(0, 0, 10, 10), rect(5, 0, 15, 10)});
  map_layer* picked = ctl.find_layer("soil_picked");
  picked->pick_set()->add(1);
  picked->pick_set()->add(2);
  int32_t done = 0;
  layer_union_records(nullptr, *picked, *picked, {1, 2}, false, nullptr, done,
                      kDefaultClipTolerance);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(picked->pick_set()->contains(3));
  EXPECT_NEAR(picked->area(3), 150.0, 1e-6);
}

// The parcels of a sheet, with shared borders and T-junctions, cut by
// drawn polygons: what the intersection keeps and the difference leaves
// add up to the parcels, and their union covers them without slivers.
TEST(SpatialOperation, ParcelSheetAreasAddUp) {
  const std::vector<polygon> parcels = parcel_grid(12, 9, 7);
  double total = 0;
  for (const polygon& p : parcels) total += polygon_area(p);
  map_control ctl;
  map_layer* kept = polygon_layer(ctl, "kept", parcels);
  map_layer* left = polygon_layer(ctl, "left", parcels);
  map_layer* merged = polygon_layer(ctl, "merged", parcels);
  polygon slanted;
  slanted.add_contour(vertex_list{{at(31, 17), at(203, 55), at(180, 301), at(47, 212)}}, 0);
  polygon_layer(ctl, "drawn", {slanted, rect(250, 40, 333, 170), rect(100, 200, 290, 260)});
  ctl.spatial_operation("kept", "drawn", "type:intersection");
  ctl.spatial_operation("left", "drawn", "type:difference");
  EXPECT_NEAR((kept->area(0) + left->area(0)) / total, 1.0, 1e-6);
  EXPECT_LT(kept->count(), int32_t(parcels.size()));
  EXPECT_LT(left->count(), int32_t(parcels.size()));

  ctl.spatial_operation("merged", "merged", "type:union_all;clear:source");
  ASSERT_EQ(merged->count(), 1);
  const int32_t id = walk_ids(*merged).front();
  EXPECT_EQ(id, int32_t(parcels.size()) + 1);
  const polygon& u = polygon_at(*merged, id);
  EXPECT_EQ(u.count(), 1);  // one outline, no sliver holes
  EXPECT_NEAR(merged->area(id) / total, 1.0, 1e-9);
}

}  // namespace
}  // namespace velmo
