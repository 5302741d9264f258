#include "platform/vantogeo/vantogeo.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ntt_geometry.h"
#include "platform/base/fs.h"
#include "platform/base/module.h"
#include "platform/vantogeo/region_info.h"

extern "C" vantogeo_result* boolean_operation(intptr_t, intptr_t, int32_t);
extern "C" int32_t boolean_unisci_poligoni(vantogeo_result*, vantogeo_result*, double, double);
extern "C" void freeopresult(vantogeo_result*);

namespace {

using velmo::ntt_geometry;
using velmo::ntt_part;
using velmo::ntt_point;
namespace vg = platform::vantogeo;

constexpr double kEast = 1'700'000, kNorth = 4'600'000;

// A polygon record of axis-aligned squares (x, y, side, part kind).
struct square_record {
  struct square { double x, y, s; int16_t kind; };
  std::vector<ntt_point> points;
  std::vector<ntt_part> parts;
  ntt_geometry g{};

  explicit square_record(std::vector<square> squares) {
    for (const square& q : squares) {
      parts.push_back({int32_t(points.size()), 4, q.kind});
      points.push_back({kEast + q.x, kNorth + q.y});
      points.push_back({kEast + q.x + q.s, kNorth + q.y});
      points.push_back({kEast + q.x + q.s, kNorth + q.y + q.s});
      points.push_back({kEast + q.x, kNorth + q.y + q.s});
    }
    g.header_size = velmo::NTT_LIBRARY_HEADER;
    g.kind = velmo::NTT_KIND_POLYGON;
    g.point_count = int32_t(points.size());
    g.points = points.data();
    g.part_count = int32_t(parts.size());
    g.parts = parts.data();
  }
  intptr_t handle() const { return reinterpret_cast<intptr_t>(&g); }
};

TEST(Vantogeo, RegionOfARecordAndItsUnion) {
  struct row {
    const char* what;
    std::vector<square_record::square> squares;
    double min_hole_area;
    double area;
    int32_t polygons, holes;
  } rows[] = {
      {"one ring", {{0, 0, 10, 1}}, 100, 100, 1, 0},
      {"overlapping rings merge", {{0, 0, 10, 1}, {5, 0, 10, 1}}, 100, 150, 1, 0},
      {"apart rings stay apart", {{0, 0, 10, 1}, {50, 0, 10, 1}}, 100, 200, 2, 0},
      {"hole cut", {{0, 0, 40, 1}, {10, 10, 12, 2}}, 100, 1600 - 144, 1, 1},
      {"hole equal to the minimum kept", {{0, 0, 40, 1}, {10, 10, 10, 2}}, 100, 1500, 1, 1},
      {"hole below the minimum filled", {{0, 0, 40, 1}, {10, 10, 9, 2}}, 100, 1600, 1, 0},
      {"hole outside every ring ignored", {{0, 0, 10, 1}, {100, 100, 20, 2}}, 100, 100, 1, 0},
  };
  for (const row& r : rows) {
    square_record rec(r.squares);
    vantogeo_result* h1 = boolean_operation(rec.handle(), 7, 1);
    vantogeo_result* h2 = boolean_operation(7, rec.handle(), 0);
    ASSERT_TRUE(h1 && h2) << r.what;
    EXPECT_EQ(vg::value_of(h1), 7);
    EXPECT_EQ(vg::value_of(h2), 7);
    ASSERT_EQ(boolean_unisci_poligoni(h1, h2, 0.0, r.min_hole_area), 1) << r.what;
    vg::region_info info = vg::describe(h1);
    EXPECT_NEAR(info.area, r.area, 1e-6) << r.what;
    EXPECT_EQ(info.polygons, r.polygons) << r.what;
    EXPECT_EQ(info.holes, r.holes) << r.what;
    EXPECT_TRUE(vg::covers(h1, kEast + 1, kNorth + 1)) << r.what;
    freeopresult(h1);
    freeopresult(h2);
  }
}

TEST(Vantogeo, RefusesRecordsItCannotRead) {
  square_record ok({{0, 0, 10, 1}});
  EXPECT_EQ(boolean_operation(0, 5, 1), nullptr);
  EXPECT_EQ(boolean_operation(ok.handle(), 0, 0), nullptr);  // with flag 0 the record is the second
  square_record chain({{0, 0, 10, 1}});
  chain.g.kind = velmo::NTT_KIND_CHAIN;
  EXPECT_EQ(boolean_operation(chain.handle(), 0, 1), nullptr);
  square_record past({{0, 0, 10, 1}, {20, 0, 10, 1}});
  past.parts[1].count = 5;  // one point beyond the array
  EXPECT_EQ(boolean_operation(past.handle(), 0, 1), nullptr);
  past.parts[1] = {-1, 4, 1};
  EXPECT_EQ(boolean_operation(past.handle(), 0, 1), nullptr);
  EXPECT_EQ(boolean_unisci_poligoni(nullptr, nullptr, 0, 0), 0);
  freeopresult(nullptr);

  // Degenerate rings add nothing; the region is empty but valid.
  square_record thin({{0, 0, 10, 1}});
  thin.parts[0].count = 2;
  vantogeo_result* h = boolean_operation(thin.handle(), 0, 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(vg::describe(h).area, 0.0);
  freeopresult(h);
}

TEST(Vantogeo, LoadedByAbsolutePathWithItsThreeEntryPoints) {
  platform::module m;
  ASSERT_TRUE(m.load("vantogeo")) << m.error();
  EXPECT_EQ(m.path(), platform::program_folder() + "/vantogeo.so");
  auto op = reinterpret_cast<vantogeo_boolean_operation_fn>(m.symbol("boolean_operation"));
  auto unite = reinterpret_cast<vantogeo_unisci_poligoni_fn>(m.symbol("boolean_unisci_poligoni"));
  auto release = reinterpret_cast<vantogeo_freeopresult_fn>(m.symbol("freeopresult"));
  ASSERT_TRUE(op && unite && release);
  EXPECT_EQ(m.symbol("_ZN8platform8vantogeo8describeEPK15vantogeo_result"), nullptr);  // not exported
  square_record rec({{0, 0, 10, 1}, {5, 5, 10, 1}});
  vantogeo_result* h1 = op(rec.handle(), 1, 1);
  vantogeo_result* h2 = op(1, rec.handle(), 0);
  ASSERT_TRUE(h1 && h2);
  EXPECT_EQ(unite(h1, h2, 0.0, 100.0), 1);
  release(h1);
  release(h2);
}

}  // namespace
