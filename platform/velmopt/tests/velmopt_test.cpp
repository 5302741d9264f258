#include "platform/velmopt/velmopt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/base/module.h"

namespace {

constexpr double kEast = 1'850'000, kNorth = 4'720'000;

// The engine as programs see it: loaded from the program's folder.
struct engine_library {
  platform::module m;
  prt_create_fn create = nullptr;
  prt_free_fn free = nullptr;
  prt_set_control_points_fn set_points = nullptr;
  prt_transform_fn direct = nullptr, inverse = nullptr;

  engine_library() {
    if (!m.load("velmopt.dll")) return;
    create = reinterpret_cast<prt_create_fn>(m.symbol("prt_create"));
    free = reinterpret_cast<prt_free_fn>(m.symbol("prt_free"));
    set_points = reinterpret_cast<prt_set_control_points_fn>(m.symbol("prt_set_control_points"));
    direct = reinterpret_cast<prt_transform_fn>(m.symbol("prt_direct_transform"));
    inverse = reinterpret_cast<prt_transform_fn>(m.symbol("prt_inverse_transform"));
  }
};

using mapping = std::function<void(double, double, double&, double&)>;

struct pairs {
  std::vector<double> sx, sy, tx, ty;
};

// A grid of source points on a scanned sheet (pixels) around its centre,
// mapped by f into national-grid metres.
pairs grid_pairs(int32_t side, const mapping& f) {
  pairs p;
  for (int32_t i = 0; i < side; ++i)
    for (int32_t j = 0; j < side; ++j) {
      const double x = 300.0 + 1700.0 * i / (side - 1) + 37.0 * j;
      const double y = 250.0 + 1500.0 * j / (side - 1) + 11.0 * i * i;
      double tx, ty;
      f(x, y, tx, ty);
      p.sx.push_back(x);
      p.sy.push_back(y);
      p.tx.push_back(tx);
      p.ty.push_back(ty);
    }
  return p;
}

double rel(double got, double want) { return std::abs(got - want) / std::max(1.0, std::abs(want)); }

TEST(Velmopt, FitsEachDegreeAndInvertsIt) {
  engine_library lib;
  ASSERT_TRUE(lib.create && lib.free && lib.set_points && lib.direct && lib.inverse)
      << lib.m.error();
  struct Case {
    const char* name;
    int32_t p1, p2;
    mapping f;
  };
  const double c = std::cos(0.3), s = std::sin(0.3);
  const Case cases[] = {
      {"affine rotation and scale", 1, 1,
       [&](double x, double y, double& u, double& v) {
         u = kEast + 0.5 * (c * x - s * y);
         v = kNorth + 0.5 * (s * x + c * y);
       }},
      {"four terms with x squared", 2, 1,
       [](double x, double y, double& u, double& v) {
         u = kEast + 0.4 * x + 0.01 * y + 2e-5 * x * x;
         v = kNorth - 0.02 * x + 0.45 * y - 1e-5 * x * x;
       }},
      {"full second degree", 2, 2,
       [](double x, double y, double& u, double& v) {
         u = kEast + 0.4 * x + 0.01 * y + 2e-5 * x * x - 1e-5 * x * y + 3e-6 * y * y;
         v = kNorth - 0.02 * x + 0.45 * y + 1e-5 * x * y - 2e-6 * y * y;
       }},
      {"full third degree", 3, 3,
       [](double x, double y, double& u, double& v) {
         u = kEast + 0.4 * x + 0.01 * y + 2e-5 * x * x + 1e-9 * x * x * x - 2e-9 * x * y * y;
         v = kNorth - 0.02 * x + 0.45 * y + 1e-5 * x * y + 3e-10 * y * y * y;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    velmopt_engine* h = lib.create(k.p1, k.p2);
    ASSERT_NE(h, nullptr);
    const int32_t need = (k.p1 + 2) * (k.p2 + 1) / 2;
    // Fewer pairs than terms: no fit, points untouched.
    pairs few = grid_pairs(5, k.f);
    EXPECT_EQ(
        lib.set_points(h, few.sx.data(), few.sy.data(), few.tx.data(), few.ty.data(), need - 1), 0);
    double x0 = 1.0, y0 = 2.0;
    EXPECT_EQ(lib.direct(h, 1, &x0, &y0), 0);
    EXPECT_EQ(x0, 1.0);

    // More pairs than terms: least squares, exact on data of that form.
    pairs p = grid_pairs(5, k.f);
    ASSERT_EQ(
        lib.set_points(h, p.sx.data(), p.sy.data(), p.tx.data(), p.ty.data(), int32_t(p.sx.size())),
        1);
    std::vector<double> x = {812.5, 1999.0, 333.3}, y = {640.25, 1720.0, 1111.1};
    std::vector<double> ox = x, oy = y;
    ASSERT_EQ(lib.direct(h, 3, x.data(), y.data()), 1);
    for (size_t i = 0; i < x.size(); ++i) {
      double wx, wy;
      k.f(ox[i], oy[i], wx, wy);
      EXPECT_LT(rel(x[i], wx), 1e-9) << i;
      EXPECT_LT(rel(y[i], wy), 1e-9) << i;
    }
    ASSERT_EQ(lib.inverse(h, 3, x.data(), y.data()), 1);
    for (size_t i = 0; i < x.size(); ++i) {
      EXPECT_LT(rel(x[i], ox[i]), 1e-9) << i;
      EXPECT_LT(rel(y[i], oy[i]), 1e-9) << i;
    }
    lib.free(h);
  }
  lib.free(nullptr);
}

TEST(Velmopt, RefusesWhatItCannotFit) {
  engine_library lib;
  ASSERT_TRUE(lib.create) << lib.m.error();
  struct Bad {
    int32_t p1, p2;
  };
  for (const Bad& b : {Bad{0, 0}, Bad{1, 0}, Bad{1, 2}, Bad{6, 1}, Bad{-1, 1}})
    EXPECT_EQ(lib.create(b.p1, b.p2), nullptr) << b.p1 << "," << b.p2;

  velmopt_engine* h = lib.create(1, 1);
  ASSERT_NE(h, nullptr);
  // Collinear sources do not determine an affine map.
  std::vector<double> sx = {0, 10, 20, 30}, sy = {0, 10, 20, 30};
  std::vector<double> tx = {kEast, kEast + 5, kEast + 10, kEast + 15}, ty = {kNorth, 1, 2, 3};
  EXPECT_EQ(lib.set_points(h, sx.data(), sy.data(), tx.data(), ty.data(), 4), 0);
  // Not finite.
  sy = {0, 5, NAN, 1};
  EXPECT_EQ(lib.set_points(h, sx.data(), sy.data(), tx.data(), ty.data(), 4), 0);
  EXPECT_EQ(lib.set_points(nullptr, sx.data(), sy.data(), tx.data(), ty.data(), 4), 0);
  double x = 3, y = 4;
  EXPECT_EQ(lib.inverse(h, 1, &x, &y), 0);
  EXPECT_EQ(y, 4.0);
  lib.free(h);
}

}  // namespace
