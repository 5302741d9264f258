// tarnooliar.so as the programs use it: loaded by absolute path from the
// program's folder, entry points by name, results added to a polygon
// recordset and handed back to oli_free_mem_ntt.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/geometry_contain.h"
#include "core/geometry_measures.h"
#include "core/ntt_geometry.h"
#include "core/recordset_builders.h"
#include "olivegrove/tarnooliar.h"
#include "platform/base/fs.h"
#include "platform/base/module.h"

namespace velmo {
namespace {

constexpr double kEast = 1'650'000, kNorth = 4'420'000;

struct library {
  platform::module m;
  oli_init_buffer_fn init_buffer = nullptr;
  oli_free_buffer_fn free_buffer = nullptr;
  oli_get_ntt_ingombro_fn get = nullptr;
  oli_free_mem_ntt_fn free_mem = nullptr;

  library() {
    if (!m.load("tarnooliar.dll")) return;
    init_buffer = reinterpret_cast<oli_init_buffer_fn>(m.symbol("oli_init_buffer"));
    free_buffer = reinterpret_cast<oli_free_buffer_fn>(m.symbol("oli_free_buffer"));
    get = reinterpret_cast<oli_get_ntt_ingombro_fn>(m.symbol("oli_get_ntt_ingombro"));
    free_mem = reinterpret_cast<oli_free_mem_ntt_fn>(m.symbol("oli_free_mem_ntt"));
  }
};

library& lib() {
  static library l;
  return l;
}

// The main program's parameters, changeable per case.
struct call {
  double radius = 10, holes_radius = 10, min_hole_area = 100, tree_area = 100,
         link_distance = 20, tolerance = 5;
  int32_t union_with = 0, max_iterations = 9999999;
  oli_buffer* buffer = nullptr;
};

struct outcome {
  int32_t ret = 0;
  double radius = 0, area = 0;
  int32_t isolated = 0;
  bool has_record = false;
  std::vector<ntt_part> parts;
  polygon poly;  // as the recordset reads the record
};

// Checks the record's invariants while it is alive: parts contiguous and
// covering the point array, no ring repeating its first point, outer rings
// then holes then one ten-gon per isolated tree.
void check_record(const ntt_geometry& g, int32_t isolated) {
  ASSERT_EQ(g.header_size, NTT_LIBRARY_HEADER);
  ASSERT_EQ(g.kind, NTT_KIND_POLYGON);
  int32_t at = 0, phase = 0;
  for (int32_t i = 0; i < g.part_count; ++i) {
    const ntt_part& p = g.parts[i];
    ASSERT_EQ(p.first, at) << "part " << i;
    ASSERT_GE(p.count, 1);
    at += p.count;
    const ntt_point& a = g.points[p.first];
    const ntt_point& b = g.points[p.first + p.count - 1];
    if (p.count > 1) {
      EXPECT_FALSE(a.x == b.x && a.y == b.y) << "part " << i << " repeats";
    }
    const bool ten_gon = i >= g.part_count - isolated;
    const int want = ten_gon ? 2 : (p.kind == NTT_PART_HOLE ? 1 : 0);
    EXPECT_GE(want, phase) << "part " << i << " out of order";
    phase = want;
    if (ten_gon) {
      EXPECT_EQ(p.count, 10);
      EXPECT_EQ(p.kind, NTT_PART_OUTER);
    }
  }
  EXPECT_EQ(at, g.point_count);
}

outcome run(const std::vector<ntt_point>& trees, const call& c = {}) {
  outcome o;
  library& l = lib();
  if (!l.get) {
    ADD_FAILURE() << "tarnooliar.so not loaded: " << l.m.error();
    return o;
  }
  oli_trees input{int32_t(trees.size()), trees.data()};
  ntt_geometry* g = nullptr;
  o.radius = c.radius;
  o.ret = l.get(c.buffer, &o.radius, c.holes_radius, c.min_hole_area, c.tree_area,
                c.link_distance, &input, c.union_with, &g, &o.isolated, &o.area, c.tolerance,
                c.max_iterations);
  o.has_record = g != nullptr;
  if (g) {
    check_record(*g, o.isolated);
    o.parts.assign(g->parts, g->parts + g->part_count);
    recordset rs(geometry_kind::polygon, "oliare_risultato", "");
    if (rs.add_ntt_geometry(*g) == 1) o.poly = std::get<polygon>(*rs.geometry_at(0));
  }
  l.free_mem(g);
  return o;
}

std::vector<ntt_point> at_grid(std::vector<ntt_point> offsets) {
  for (ntt_point& p : offsets) p.x += kEast, p.y += kNorth;
  return offsets;
}

int count_kind(const outcome& o, int16_t kind) {
  int n = 0;
  for (const ntt_part& p : o.parts) n += p.kind == kind;
  return n;
}

bool covers_all(const outcome& o, const std::vector<ntt_point>& trees) {
  for (const ntt_point& t : trees)
    if (!polygon_contains_point(o.poly, {t.x, t.y})) return false;
  return true;
}

TEST(Tarnooliar, LoadedByAbsolutePathFromTheProgramFolder) {
  library& l = lib();
  ASSERT_TRUE(l.m.loaded()) << l.m.error();
  EXPECT_EQ(l.m.path(), platform::program_folder() + "/tarnooliar.so");
  EXPECT_TRUE(l.init_buffer && l.free_buffer && l.get && l.free_mem);
  l.free_mem(nullptr);
  l.free_buffer(nullptr);
}

TEST(Tarnooliar, OneTree) {
  const auto trees = at_grid({{123.4, 456.7}});
  outcome o = run(trees);
  EXPECT_EQ(o.ret, 1);
  EXPECT_EQ(o.area, 100);
  EXPECT_EQ(o.radius, 5);
  EXPECT_EQ(o.isolated, 1);
  ASSERT_EQ(o.parts.size(), 1u);
  EXPECT_NEAR(polygon_area(o.poly), 100, 0.1);
  EXPECT_TRUE(covers_all(o, trees));
}

TEST(Tarnooliar, TreesApartGiveOneTenGonEachInOrder) {
  // 25 m apart, beyond the 20 m link distance.
  std::vector<ntt_point> offsets;
  for (int i = 0; i < 5; ++i) offsets.push_back({25.0 * i, (i % 2) * 25.0});
  const auto trees = at_grid(offsets);
  outcome o = run(trees);
  EXPECT_EQ(o.ret, 1);
  EXPECT_EQ(o.isolated, 5);
  EXPECT_EQ(o.area, 500);
  ASSERT_EQ(o.poly.count(), 5);
  for (int i = 0; i < 5; ++i) {
    polygon one;
    one.add_contour(o.poly.contour[size_t(i)], 0);
    EXPECT_TRUE(polygon_contains_point(one, {trees[size_t(i)].x, trees[size_t(i)].y})) << i;
    EXPECT_NEAR(polygon_area(one), 100, 0.1);
  }
}

TEST(Tarnooliar, TheLinkTestIsStrict) {
  struct row {
    double apart;
    int32_t isolated;
    size_t parts;
  } rows[] = {{20.0, 2, 2}, {20.5, 2, 2}, {19.9, 0, 1}, {12.0, 0, 1}};
  for (const row& r : rows) {
    const auto trees = at_grid({{0, 0}, {r.apart, 0}});
    outcome o = run(trees);
    EXPECT_EQ(o.isolated, r.isolated) << r.apart;
    EXPECT_EQ(o.parts.size(), r.parts) << r.apart;
    EXPECT_TRUE(covers_all(o, trees)) << r.apart;
    if (r.isolated) {
      EXPECT_EQ(o.area, 200) << r.apart;
    } else {
      // One band with round ends round both trees, at least 2.5 m either side.
      EXPECT_EQ(o.parts[0].kind, NTT_PART_OUTER);
      EXPECT_GT(polygon_area(o.poly), r.apart * 2.5 * 2);
      EXPECT_NEAR(polygon_area(o.poly), o.area, 1e-6 * o.area);
    }
  }
}

TEST(Tarnooliar, ARingOfTreesHasAHole) {
  // 36 trees on a circle of 60 m radius, about 10.5 m apart.
  std::vector<ntt_point> offsets;
  for (int i = 0; i < 36; ++i)
    offsets.push_back({60 * std::cos(i * M_PI / 18), 60 * std::sin(i * M_PI / 18)});
  const auto trees = at_grid(offsets);
  for (oli_buffer* buffer : {static_cast<oli_buffer*>(nullptr), lib().init_buffer()}) {
    call c;
    c.buffer = buffer;
    outcome o = run(trees, c);
    EXPECT_EQ(count_kind(o, NTT_PART_HOLE), 1);
    EXPECT_EQ(o.isolated, 0);
    EXPECT_TRUE(covers_all(o, trees));
    EXPECT_FALSE(polygon_contains_point(o.poly, {kEast, kNorth}));  // the centre is a gap
    const double hole = M_PI * 50 * 50;  // inside the 10 m band of the hole drawing
    EXPECT_NEAR(contour_area(o.poly.contour[1]), hole, 0.05 * hole);
    EXPECT_NEAR(polygon_area(o.poly), o.area, 1e-6 * o.area);
    // The hole is the one found at the holes radius; min_hole_area above it drops it.
    c.min_hole_area = 1.1 * hole;
    outcome big = run(trees, c);
    EXPECT_EQ(count_kind(big, NTT_PART_HOLE), 0);
    EXPECT_TRUE(polygon_contains_point(big.poly, {kEast, kNorth}));
    lib().free_buffer(buffer);
  }
}

TEST(Tarnooliar, AttemptsStopAsTheDriverSays) {
  // A dense row: the first attempt at 10 m is far wider than the row needs.
  std::vector<ntt_point> row_offsets;
  for (int i = 0; i < 30; ++i) row_offsets.push_back({6.0 * i, 0});
  const auto row = at_grid(row_offsets);
  const auto apart = at_grid({{0, 0}, {30, 0}, {60, 0}});
  struct rule {
    const char* what;
    const std::vector<ntt_point>& trees;
    double tolerance;
    int32_t max_iterations;
    int32_t ret;
  } rules[] = {
      {"max_iterations 1", row, 5, 1, 1},
      {"max_iterations 0 still makes one", row, 5, 0, 1},
      {"equal areas end the loop", apart, 5, 9999999, 1},
      {"never shrinking enough: ten at most", apart, -1, 9999999, 10},
  };
  for (const rule& r : rules) {
    call c;
    c.tolerance = r.tolerance;
    c.max_iterations = r.max_iterations;
    outcome o = run(r.trees, c);
    EXPECT_EQ(o.ret, r.ret) << r.what;
    EXPECT_TRUE(covers_all(o, r.trees)) << r.what;
  }
  // Pairs of trees 15 m apart, 100 m from the next pair, from a 30 m
  // radius: the area falls by hundreds each attempt, and the tenth is the
  // last.
  std::vector<ntt_point> pair_offsets;
  for (int i = 0; i < 10; ++i) {
    pair_offsets.push_back({100.0 * i, 0});
    pair_offsets.push_back({100.0 * i + 15, 0});
  }
  const auto pairs = at_grid(pair_offsets);
  call shrink;
  shrink.radius = 30;
  outcome o = run(pairs, shrink);
  EXPECT_EQ(o.ret, 10);
  EXPECT_GT(o.radius, 2.5);
  EXPECT_EQ(o.isolated, 0);
  EXPECT_EQ(o.parts.size(), 10u);
  EXPECT_TRUE(covers_all(o, pairs));
  shrink.max_iterations = 4;
  outcome four = run(pairs, shrink);
  EXPECT_EQ(four.ret, 4);
  EXPECT_GT(four.area, o.area + 5 * 6);
}

TEST(Tarnooliar, TheRadiusOutIsTheLastComputedOneUnclamped) {
  // Trees 3 m apart in a row: the area per tree falls below 25, so the
  // radius drops to 2.5 or less and ends the loop.
  std::vector<ntt_point> offsets;
  for (int i = 0; i < 40; ++i) offsets.push_back({3.0 * i, 0});
  const auto trees = at_grid(offsets);
  outcome o = run(trees);
  EXPECT_LE(o.radius, 2.5);
  EXPECT_NEAR(o.radius, 0.5 * std::sqrt(o.area / 40), 1e-9);
  EXPECT_TRUE(covers_all(o, trees));
}

TEST(Tarnooliar, IsolatedTreesCountTheirOwnArea) {
  call c;
  c.tree_area = 50;
  outcome o = run(at_grid({{0, 0}, {40, 0}}), c);
  EXPECT_EQ(o.isolated, 2);
  EXPECT_EQ(o.area, 100);
  EXPECT_NEAR(polygon_area(o.poly), 100, 0.1);
}

TEST(Tarnooliar, RefusedInputReturnsCleanly) {
  const ntt_point nan_tree{std::nan(""), kNorth};
  // Hole lines ceil(4 r) >= 175 pixels either side leave no free pixel
  // between the trees and the raster's edge, 44 m (176 pixels) away.
  const auto edge_row = at_grid({{0, 0}, {15, 0}, {30, 0}, {45, 0}});
  struct row {
    const char* what;
    std::vector<ntt_point> trees;
    int32_t count_override;  // -1: the vector's size
    double holes_radius;
    int32_t ret;
  } rows[] = {
      {"no tree", {}, -1, 10, OLI_NO_TREES},
      {"negative count", at_grid({{0, 0}}), -5, 10, OLI_BAD_INPUT},
      {"not finite", {nan_tree}, -1, 10, OLI_BAD_INPUT},
      // Out there a double is coarser than the 44 m margin: no box is left.
      {"beyond 1e15", {{kEast, kNorth}, {5.8e17, kNorth}}, -1, 10, OLI_BAD_INPUT},
      {"at -1e15", {{-1e15, kNorth}}, -1, 10, OLI_BAD_INPUT},
      {"holes radius 44", edge_row, -1, 44, OLI_BAD_INPUT},
      {"holes radius 43.6", edge_row, -1, 43.6, OLI_BAD_INPUT},
      {"holes radius far beyond", edge_row, -1, 1e6, OLI_BAD_INPUT},
      // 5000 m across needs a side of about 20350 pixels.
      {"raster above the cap", at_grid({{0, 0}, {5000, 0}}), -1, 10, OLI_RASTER_TOO_LARGE},
  };
  library& l = lib();
  for (const row& r : rows) {
    oli_trees input{r.count_override == -1 ? int32_t(r.trees.size()) : r.count_override,
                    r.trees.data()};
    ntt_geometry* g = reinterpret_cast<ntt_geometry*>(&input);  // must be overwritten
    double radius = 10, area = -1;
    int32_t isolated = -1;
    EXPECT_EQ(l.get(nullptr, &radius, r.holes_radius, 100, 100, 20, &input, 0, &g, &isolated, &area,
                    5, 9999999),
              r.ret)
        << r.what;
    EXPECT_EQ(g, nullptr) << r.what;
    EXPECT_EQ(area, 0) << r.what;
    EXPECT_EQ(isolated, 0) << r.what;
  }
  ntt_geometry* g = nullptr;
  double radius = 10, area = 0;
  int32_t isolated = 0;
  EXPECT_EQ(l.get(nullptr, &radius, 10, 100, 100, 20, nullptr, 0, &g, &isolated, &area, 5, 1),
            OLI_BAD_INPUT);
  EXPECT_EQ(l.get(nullptr, &radius, 10, 100, 100, 20, nullptr, 0, nullptr, &isolated, &area, 5, 1),
            OLI_BAD_INPUT);
}

TEST(Tarnooliar, HoleLinesJustShortOfTheMarginStillFindTheHolesOnly) {
  // 43.5 m is the widest hole pen that leaves a free pixel at the raster's
  // edge: the grove keeps its one hole and a footprint of the record's area.
  std::vector<ntt_point> offsets;
  for (int i = 0; i < 36; ++i)
    offsets.push_back({120 * std::cos(i * M_PI / 18), 120 * std::sin(i * M_PI / 18)});
  const auto trees = at_grid(offsets);
  call c;
  c.link_distance = 25;
  c.holes_radius = 43.5;
  outcome o = run(trees, c);
  ASSERT_GE(o.ret, 1);
  EXPECT_EQ(count_kind(o, NTT_PART_HOLE), 1);
  EXPECT_GT(o.area, 0);
  EXPECT_NEAR(polygon_area(o.poly), o.area, 1e-6 * o.area);
  EXPECT_TRUE(covers_all(o, trees));
}

TEST(Tarnooliar, CoincidentTreesDrawTheirLinkOnce) {
  // A thousand trees at one place link to each other as one dot of the
  // link radius, and a thousand a hair apart draw the same dot: one ring
  // round them, the neighbour beyond the link distance on its own.
  outcome first;
  for (const double apart : {0.0, 1e-6}) {
    std::vector<ntt_point> offsets;
    for (int i = 0; i < 1000; ++i) offsets.push_back({100 + apart * i, 200});
    offsets.push_back({160, 200});
    const auto trees = at_grid(offsets);
    outcome o = run(trees);
    SCOPED_TRACE(apart);
    EXPECT_EQ(o.isolated, 1);
    ASSERT_EQ(o.parts.size(), 2u);
    EXPECT_EQ(o.parts[0].kind, NTT_PART_OUTER);
    EXPECT_TRUE(covers_all(o, trees));
    if (apart == 0) {
      first = o;
    } else {
      EXPECT_EQ(o.ret, first.ret);
      EXPECT_EQ(o.area, first.area);
      EXPECT_EQ(o.parts[0].count, first.parts[0].count);
    }
  }
}

TEST(Tarnooliar, WideGrovesUpToTheCap) {
  // 4000 m across fits under the cap; it is also too wide for a default
  // buffer, which the call then leaves alone.
  const auto trees = at_grid({{0, 0}, {4000, 0}, {4000, 10}});
  oli_buffer* buffer = lib().init_buffer();
  call c;
  c.buffer = buffer;
  outcome o = run(trees, c);
  EXPECT_GE(o.ret, 1);
  EXPECT_EQ(o.isolated, 1);
  EXPECT_EQ(o.parts.size(), 2u);
  EXPECT_TRUE(covers_all(o, trees));
  // The buffer is still good for a grove that fits it.
  outcome near = run(at_grid({{0, 0}, {10, 0}}), c);
  outcome fresh = run(at_grid({{0, 0}, {10, 0}}));
  EXPECT_EQ(near.area, fresh.area);
  EXPECT_EQ(near.ret, fresh.ret);
  lib().free_buffer(buffer);
}

TEST(Tarnooliar, UnionThroughVantogeoConsumesTheRecord) {
  const auto trees = at_grid({{0, 0}, {10, 0}, {60, 0}});
  call c;
  c.union_with = 1;
  outcome o = run(trees, c);
  EXPECT_GE(o.ret, 1);
  EXPECT_FALSE(o.has_record);  // freed by the union, never left dangling
  EXPECT_GT(o.area, 0);
}

// Random groves: rows of trees with gaps and strays, seeded and bounded.
std::vector<ntt_point> random_grove(uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  const double x0 = 1'500'000 + unit(rng) * 1'000'000, y0 = 4'000'000 + unit(rng) * 1'100'000;
  std::vector<ntt_point> trees;
  const int rows = 1 + int(unit(rng) * 6);
  const double along = 4 + unit(rng) * 10, across = 4 + unit(rng) * 14;
  const int per_row = 1 + int(unit(rng) * 12);
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < per_row; ++k)
      if (unit(rng) > 0.15)
        trees.push_back({x0 + k * along + unit(rng) * 2, y0 + r * across + unit(rng) * 2});
  const int strays = int(unit(rng) * 4);
  for (int s = 0; s < strays; ++s)
    trees.push_back({x0 - 60 + unit(rng) * 300, y0 - 60 + unit(rng) * 300});
  if (trees.empty()) trees.push_back({x0, y0});
  return trees;
}

TEST(Tarnooliar, RandomGrovesKeepTheRecordInvariants) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    const auto trees = random_grove(seed);
    outcome o = run(trees);
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << trees.size() << " trees");
    EXPECT_GE(o.ret, 1);
    EXPECT_LE(o.ret, 10);
    ASSERT_TRUE(o.has_record);
    EXPECT_GE(o.parts.size(), 1u);
    EXPECT_TRUE(covers_all(o, trees));
    // The reported area is the record's, ten-gons counted at the tree area.
    EXPECT_NEAR(polygon_area(o.poly), o.area, 1e-6 * o.area + 0.1 * o.isolated);
    EXPECT_LE(o.isolated, int32_t(trees.size()));
  }
}

}  // namespace
}  // namespace velmo
