// The tracing steps on their own: corner walk, simplification, hole
// threshold, record layout.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "olivegrove/oli_raster.h"
#include "olivegrove/oli_record.h"
#include "olivegrove/oli_simplify.h"
#include "olivegrove/oli_trace.h"

namespace velmo::olive {
namespace {

struct buffer_holder {
  oli_buffer* b;
  explicit buffer_holder(int32_t side) : b(oli_create_buffer(side)) {}
  ~buffer_holder() { oli_release_buffer(b); }
};

double raster_ring_area(const std::vector<ntt_point>& p) {
  double a = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) a += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
  return std::fabs(a) / 2;
}

bool raster_clear(const oli_buffer& b) {
  const auto& r = b.raster;
  for (size_t i = 0; i < r.size_bytes(); ++i)
    if (r.data()[i]) return false;
  return true;
}

TEST(OliTrace, RegionsBecomeClosedRingsRoundTheirPixels) {
  struct row {
    const char* what;
    std::vector<std::array<int, 4>> blocks;  // x0, y0, x1, y1 (half-open)
    std::vector<double> areas;               // ring areas in pixels, in list order
  } rows[] = {
      {"one pixel", {{5, 5, 6, 6}}, {1}},
      {"a block", {{4, 3, 14, 9}}, {60}},
      {"corner-touching blocks are one ring", {{4, 4, 8, 8}, {8, 8, 12, 12}}, {32}},
      {"an L", {{4, 4, 6, 14}, {6, 12, 14, 14}}, {20 + 16}},
      // Two regions: the one found last comes first.
      {"apart blocks", {{4, 4, 6, 6}, {20, 10, 23, 13}}, {9, 4}},
  };
  for (const row& r : rows) {
    buffer_holder h(64);
    for (const auto& k : r.blocks) h.b->raster.fill_rect(k[0], k[1], k[2], k[3], true);
    oli_contour_list list;
    oli_trace_regions(*h.b, list, 40, 40, kOuterRing, true);
    ASSERT_EQ(list.size(), r.areas.size()) << r.what;
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& n = list[i].nodes;
      ASSERT_GE(n.size(), 5u) << r.what;
      EXPECT_EQ(n.front().x, n.back().x) << r.what;
      EXPECT_EQ(n.front().y, n.back().y) << r.what;
      EXPECT_EQ(list[i].kind, kOuterRing);
      EXPECT_EQ(raster_ring_area(n), r.areas[i]) << r.what << " ring " << i;
    }
    // The first node is the top-left corner of the region's first pixel.
    EXPECT_EQ(list.back().nodes.front().x, r.blocks.front()[0]) << r.what;
    EXPECT_EQ(list.back().nodes.front().y, r.blocks.front()[1]) << r.what;
    EXPECT_TRUE(raster_clear(*h.b)) << r.what;
  }
}

TEST(OliTrace, HolePassFindsBackgroundAndAppends) {
  buffer_holder h(64);
  auto& r = h.b->raster;
  r.clear(true);
  r.fill_rect(10, 10, 14, 13, false);  // a gap of 12 pixels
  r.fill_rect(30, 5, 31, 6, false);    // a gap of one
  oli_contour_list holes(1);           // one already there stays first
  oli_trace_regions(*h.b, holes, 40, 40, kHoleRing, false);
  ASSERT_EQ(holes.size(), 3u);
  EXPECT_EQ(raster_ring_area(holes[1].nodes), 1);  // row 5 is scanned first
  EXPECT_EQ(raster_ring_area(holes[2].nodes), 12);
  EXPECT_EQ(holes[2].kind, kHoleRing);
  EXPECT_TRUE(raster_clear(*h.b));

  oli_contour_list outer(2);
  oli_merge_holes(outer, holes);
  EXPECT_EQ(outer.size(), 5u);
  oli_contour_list none;
  oli_merge_holes(none, holes);
  EXPECT_TRUE(none.empty());
}

TEST(OliTrace, ScanStaysInsideTheRequestedAreaAndTheRaster) {
  buffer_holder h(40);
  auto& r = h.b->raster;
  r.fill_rect(0, 0, 40, 1, true);    // row 0 is never scanned
  r.fill_rect(30, 10, 40, 20, true);  // starts right of the scanned columns
  r.fill_rect(35, 35, 40, 40, true);  // touches the raster's edges
  oli_contour_list list;
  oli_trace_regions(*h.b, list, 30, 30, kOuterRing, true);
  EXPECT_TRUE(list.empty());
  r.fill_rect(35, 35, 40, 40, true);
  oli_trace_regions(*h.b, list, 1000, 1000, kOuterRing, true);  // held to the raster
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(raster_ring_area(list[0].nodes), 25);
}

TEST(OliSimplify, DouglasPeuckerKeepsWhatLiesBeyondTheTolerance) {
  struct row {
    const char* what;
    std::vector<double> xs, ys;
    std::vector<char> keep;
  } rows[] = {
      {"one point", {3}, {4}, {1}},
      {"two points", {0, 1}, {0, 0}, {1, 1}},
      {"straight", {0, 1, 2, 3}, {0, 0, 0, 0}, {1, 0, 0, 1}},
      {"bump at the tolerance dropped", {0, 1, 2}, {0, 0.5, 0}, {1, 0, 1}},
      {"bump beyond kept", {0, 1, 2}, {0, 0.51, 0}, {1, 1, 1}},
      {"equal bumps: the first splits", {0, 1, 2, 3, 4}, {0, 1, 0, 1, 0}, {1, 1, 1, 1, 1}},
      {"behind the start measured to it", {0, -1, 4}, {0, 0.4, 0}, {1, 1, 1}},
      {"closed chain measured to its point", {0, 3, 0}, {0, 0, 0}, {1, 1, 1}},
  };
  for (const row& r : rows) {
    std::vector<char> keep;
    oli_douglas_peucker(r.xs.data(), r.ys.data(), int32_t(r.xs.size()), keep, 0.5);
    EXPECT_EQ(keep, r.keep) << r.what;
  }
}

TEST(OliSimplify, HolesBelowTheMinimumAreDroppedAndEqualOnesKept) {
  // Raster corners at 4 pixels a unit; the map box starts at the grid origin.
  oli_raster_transform t;
  t.set_map_box(1'600'000, 4'300'000, 1'600'100, 4'300'100);
  t.set_raster_box(0, 0, 400, 400);
  auto square = [](double x, double y, double side_px, uint8_t kind) {
    oli_contour c;
    c.kind = kind;
    c.nodes = {{x, y}, {x, y + side_px}, {x + side_px, y + side_px}, {x + side_px, y}, {x, y}};
    return c;
  };
  struct row {
    double min_hole_area;
    size_t contours;
    double area;
  } rows[] = {{100, 3, 3600 - 100}, {100.01, 2, 3600}, {0, 3, 3500}};
  for (const row& r : rows) {
    oli_contour_list list{square(40, 40, 240, kOuterRing), square(80, 80, 40, kHoleRing),
                          square(300, 40, 4, kOuterRing)};
    const double area = oli_simplify_contours(list, r.min_hole_area, t);
    ASSERT_EQ(list.size(), r.contours) << r.min_hole_area;
    EXPECT_NEAR(area, r.area + 1, 1e-6) << r.min_hole_area;  // + the 1-unit square
    for (const oli_contour& c : list) {
      EXPECT_EQ(c.nodes.size(), 4u);  // the closing repeat is gone
      EXPECT_FALSE(c.nodes.back().x == c.nodes.front().x && c.nodes.back().y == c.nodes.front().y);
    }
    EXPECT_EQ(list[0].nodes[0].x, 1'600'010);  // first node kept, in map units
    EXPECT_EQ(list[0].nodes[0].y, 4'300'010);
  }
}

TEST(OliRecord, LayoutConstantsAndTenGons) {
  oli_raster_transform t;
  t.set_map_box(2'000'000, 5'000'000, 2'000'200, 5'000'200);
  t.set_raster_box(0, 0, 800, 800);
  oli_contour ring;
  ring.nodes = {{2'000'010, 5'000'010}, {2'000'020, 5'000'010}, {2'000'020, 5'000'020}};
  std::vector<oli_tree_entry> trees = {{400, 400, 0}, {10, 10, 3}, {200, 600, 0}};
  for (double tree_area : {100.0, 37.5, 1000.0}) {
    ntt_geometry* g = oli_build_record({ring}, trees, t, tree_area);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->header_size, 115);
    EXPECT_EQ(g->kind, 6);
    EXPECT_EQ(std::memcmp(g->tag, "CLIP", 5), 0);
    EXPECT_EQ(g->code[0], 48);
    EXPECT_EQ(g->tag_count, 1);
    EXPECT_EQ(g->code_count, 1);
    EXPECT_EQ(g->constant_b, 2);
    EXPECT_EQ(g->constant_f, 1.0);
    ASSERT_EQ(g->part_count, 3);
    EXPECT_EQ(g->point_count, 3 + 20);
    EXPECT_EQ(g->parts[1].first, 3);
    EXPECT_EQ(g->parts[2].first, 13);
    for (int p = 1; p < 3; ++p) {
      EXPECT_EQ(g->parts[p].count, 10);
      EXPECT_EQ(g->parts[p].kind, 1);
      double a = 0, cx = 0, cy = 0;
      for (int k = 0; k < 10; ++k) {
        const ntt_point& u = g->points[g->parts[p].first + k];
        const ntt_point& v = g->points[g->parts[p].first + (k + 1) % 10];
        a += u.x * v.y - v.x * u.y;
        cx += u.x / 10, cy += u.y / 10;
      }
      EXPECT_NEAR(std::fabs(a) / 2, tree_area, tree_area * 1e-3);
      const oli_tree_entry& e = trees[p == 1 ? 0 : 2];
      EXPECT_NEAR(cx, 2'000'000 + e.px / 4, 1e-6);
      EXPECT_NEAR(cy, 5'000'000 + e.py / 4, 1e-6);
    }
    oli_free_geometry(g);
  }
  oli_free_geometry(nullptr);
}

}  // namespace
}  // namespace velmo::olive
