#include "mapctl/georef_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "mapctl/map_control.h"

namespace {

using velmo::geo_point;
using velmo::georef_transform;

constexpr double kEast = 2'150'000, kNorth = 4'630'000;

double rel(double got, double want) { return std::abs(got - want) / std::max(1.0, std::abs(want)); }

void expect_point(geo_point got, geo_point want, double tolerance = 1e-9) {
  EXPECT_LT(rel(got.x, want.x), tolerance) << got.x << " vs " << want.x;
  EXPECT_LT(rel(got.y, want.y), tolerance) << got.y << " vs " << want.y;
}

using mapping = std::function<geo_point(geo_point)>;

// Source points spread over a scanned sheet (pixels), none three collinear.
const std::vector<geo_point> kSheet = {
    {120, 340},  {4870, 410},  {4710, 3590}, {260, 3420},  {2480, 1770}, {1210, 2650},
    {3630, 980}, {3920, 2840}, {860, 1190},  {2050, 3310}, {4300, 2100}, {1700, 560},
};

void add_pairs(georef_transform& t, size_t n, const mapping& f) {
  for (size_t i = 0; i < n; ++i) {
    const geo_point s = kSheet[i], d = f(s);
    t.add_control_point(s.x, s.y, d.x, d.y);
  }
}

TEST(GeorefTransform, GoldenCasesOfTheSimpleKinds) {
  georef_transform shift;
  shift.add_control_point(10, 10, 110, 210);
  ASSERT_TRUE(shift.solve(velmo::georef_default_type(1)));
  EXPECT_EQ(shift.type(), velmo::kGeorefShift);
  EXPECT_EQ(shift.transform_direct(0, 0), (geo_point{100, 200}));
  EXPECT_EQ(shift.transform_inverse(100, 200), (geo_point{0, 0}));

  georef_transform scale;
  scale.add_control_point(0, 0, 0, 0);
  scale.add_control_point(10, 20, 20, 10);
  ASSERT_TRUE(scale.solve(velmo::kGeorefScale));
  EXPECT_EQ(scale.transform_direct(5, 5), (geo_point{10, 2.5}));
  EXPECT_EQ(scale.transform_inverse(10, 2.5), (geo_point{5, 5}));

  // A rotation by 90 degrees about the origin, then about a national-grid point.
  for (const geo_point c : {geo_point{0, 0}, geo_point{kEast, kNorth}}) {
    const mapping rot = [c](geo_point p) {
      return geo_point{c.x - (p.y - c.y), c.y + (p.x - c.x)};
    };
    georef_transform affine;
    for (const geo_point s : {geo_point{1, 0}, geo_point{0, 1}, geo_point{3, 2}}) {
      const geo_point from{c.x + s.x * 100, c.y + s.y * 100}, to = rot(from);
      affine.add_control_point(from.x, from.y, to.x, to.y);
    }
    ASSERT_TRUE(affine.solve(velmo::georef_default_type(3)));
    for (const geo_point p : {geo_point{c.x + 7, c.y - 3}, geo_point{c.x - 2500, c.y + 900}}) {
      expect_point(affine.transform_direct(p.x, p.y), rot(p), 1e-13);
      expect_point(affine.transform_inverse(rot(p).x, rot(p).y), p, 1e-13);
    }
  }
  EXPECT_EQ(velmo::georef_default_type(4), velmo::kGeorefBilinear);
}

// Each kind solved from its pairs on data it represents both ways: direct
// gives the map, inverse of direct the point, at national-grid targets.
TEST(GeorefTransform, EachKindMapsAndReturns) {
  const double c = std::cos(0.41) * 0.25, s = std::sin(0.41) * 0.25;
  const mapping shift = [](geo_point p) { return geo_point{p.x + kEast, p.y + kNorth}; };
  const mapping axes = [](geo_point p) {
    return geo_point{kEast + 0.25 * p.x, kNorth - 0.3 * p.y};
  };
  const mapping affine = [=](geo_point p) {
    return geo_point{kEast + c * p.x - s * p.y, kNorth + s * p.x + c * p.y};
  };
  struct Case {
    int32_t type;
    size_t pairs;
    mapping f;
    int32_t p1 = 0, p2 = 0;
  };
  const Case cases[] = {
      {velmo::kGeorefShift, 1, shift},         {velmo::kGeorefScale, 2, axes},
      {velmo::kGeorefAffine, 3, affine},       {velmo::kGeorefBilinear, 4, affine},
      {velmo::kGeorefSecondOrder, 6, affine},  {velmo::kGeorefThirdOrder, 10, affine},
      {velmo::kGeorefEngine, 5, affine, 1, 1}, {velmo::kGeorefEngine, 12, affine, 3, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << k.type << " pairs " << k.pairs);
    georef_transform t;
    t.engine_param1 = k.p1;
    t.engine_param2 = k.p2;
    add_pairs(t, k.pairs, k.f);
    ASSERT_TRUE(t.solve(k.type));
    EXPECT_EQ(t.points_status(), 1);
    for (const geo_point p : {geo_point{1999.5, 2345.25}, geo_point{333, 3777}, kSheet[0]}) {
      const geo_point d = t.transform_direct(p.x, p.y);
      expect_point(d, k.f(p));
      expect_point(t.transform_inverse(d.x, d.y), p);
    }
  }
}

TEST(GeorefTransform, HigherKindsFollowTheirFormulas) {
  // Data of the kind's own form, not affine: direct reproduces it anywhere,
  // the inverse returns the control points.
  struct Case {
    int32_t type;
    size_t pairs;
    mapping f;
  };
  const Case cases[] = {
      {velmo::kGeorefBilinear, 4,
       [](geo_point p) {
         return geo_point{kEast + 0.2 * p.x + 0.01 * p.y + 3e-6 * p.x * p.y,
                          kNorth - 0.02 * p.x + 0.21 * p.y - 2e-6 * p.x * p.y};
       }},
      {velmo::kGeorefSecondOrder, 6,
       [](geo_point p) {
         return geo_point{kEast + 0.2 * p.x + 1e-5 * p.x * p.x + 0.01 * p.y - 2e-6 * p.y * p.y,
                          kNorth + 0.21 * p.y + 3e-6 * p.x * p.y};
       }},
      {velmo::kGeorefThirdOrder, 10,
       [](geo_point p) {
         return geo_point{kEast + 0.2 * p.x + 1e-10 * p.x * p.x * p.x - 3e-10 * p.x * p.y * p.y,
                          kNorth + 0.21 * p.y + 2e-10 * p.x * p.x * p.y + 1e-6 * p.y * p.y};
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    georef_transform t;
    add_pairs(t, k.pairs, k.f);
    ASSERT_TRUE(t.solve(velmo::georef_default_type(int32_t(k.pairs))));
    EXPECT_EQ(t.type(), k.type);
    for (const geo_point p : {geo_point{1999.5, 2345.25}, geo_point{4999, 10}})
      expect_point(t.transform_direct(p.x, p.y), k.f(p));
    for (const velmo::control_pair& c : t.pairs())
      expect_point(t.transform_inverse(c.target_x, c.target_y), {c.source_x, c.source_y});
  }
}

TEST(GeorefTransform, MorePairsThanNeededKeepTheBestInFront) {
  // Seven pairs for the second order, the fifth (index 4) off by 40 m: the
  // six others are chosen, the choice first in reverse, the outlier last.
  const mapping f = [](geo_point p) {
    return geo_point{kEast + 0.2 * p.x + 1e-5 * p.x * p.x, kNorth + 0.21 * p.y - 3e-6 * p.x * p.y};
  };
  georef_transform t;
  add_pairs(t, 7, [&](geo_point p) {
    geo_point d = f(p);
    if (p == kSheet[4]) d.x += 40;
    return d;
  });
  ASSERT_TRUE(t.solve(velmo::georef_default_type(7)));
  EXPECT_EQ(t.type(), velmo::kGeorefSecondOrder);
  ASSERT_EQ(t.count(), 7);
  const std::vector<geo_point> front = {kSheet[6], kSheet[5], kSheet[3],
                                        kSheet[2], kSheet[1], kSheet[0]};
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ((geo_point{t.pairs()[i].source_x, t.pairs()[i].source_y}), front[i]) << i;
  EXPECT_EQ((geo_point{t.pairs()[6].source_x, t.pairs()[6].source_y}), kSheet[4]);
  expect_point(t.transform_direct(3000, 3000), f({3000, 3000}));
}

TEST(GeorefTransform, PairArrayGrowsByFive) {
  georef_transform t;
  EXPECT_EQ(t.capacity(), 0);
  std::vector<int32_t> seen;
  for (int32_t i = 0; i < 11; ++i) {
    t.add_control_point(i, i, i + 1.0, i);
    if (seen.empty() || seen.back() != t.capacity()) seen.push_back(t.capacity());
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{5, 10, 15}));
  EXPECT_EQ(t.count(), 11);
  t.clear();
  EXPECT_EQ(t.count(), 0);
  EXPECT_EQ(t.capacity(), 0);
  EXPECT_FALSE(t.solved());
}

TEST(GeorefTransform, PendingPairsAndBounds) {
  georef_transform t;
  EXPECT_FALSE(t.point_bounds());
  t.pending = {kEast, kNorth, 1, 2, true, false};
  t.commit_pending_point();
  EXPECT_EQ(t.count(), 0);
  EXPECT_FALSE(t.pending.started);
  t.pending = {kEast + 10, kNorth - 5, 1, 2, true, true};
  t.commit_pending_point();
  t.add_control_point(kEast - 3, kNorth + 8, 0, 0);
  EXPECT_EQ(t.count(), 2);
  EXPECT_FALSE(t.pending.complete);
  const auto b = t.point_bounds();
  ASSERT_TRUE(b);
  EXPECT_EQ((std::vector<double>{b->x1, b->y1, b->x2, b->y2}),
            (std::vector<double>{kEast - 3, kNorth - 5, kEast + 10, kNorth + 8}));
  t.solve(velmo::kGeorefAffine);
  EXPECT_EQ(t.points_status(), 0);
  EXPECT_FALSE(t.solved());
  EXPECT_EQ(t.transform_direct(5, 6), (geo_point{5, 6}));
}

TEST(GeorefTransform, IdentityPairsLeavePointsAlone) {
  georef_transform t;
  for (const geo_point p :
       {geo_point{kEast, kNorth}, geo_point{kEast + 100, kNorth}, geo_point{kEast, kNorth + 100}})
    t.add_control_point(p.x, p.y, p.x, p.y);
  EXPECT_EQ(t.identity_count(), 3);
  ASSERT_TRUE(t.solve(velmo::kGeorefAffine));
  EXPECT_EQ(t.transform_direct(1.5, 2.5), (geo_point{1.5, 2.5}));
  EXPECT_EQ(t.transform_inverse(kEast + 1, kNorth + 1), (geo_point{kEast + 1, kNorth + 1}));
}

TEST(GeorefTransform, RestrictedModeMapsInsideTheTriangleOnly) {
  // Source triangle on the national grid, target shifted by (250, -120).
  georef_transform t;
  for (const geo_point p : {geo_point{kEast, kNorth}, geo_point{kEast + 800, kNorth + 100},
                            geo_point{kEast + 200, kNorth + 900}})
    t.add_control_point(p.x, p.y, p.x + 250, p.y - 120);
  t.restricted = true;
  ASSERT_TRUE(t.solve(velmo::kGeorefAffine));
  EXPECT_DOUBLE_EQ(t.triangle_area(), (800.0 * 900 - 100.0 * 200) / 2);
  struct Case {
    geo_point p;
    bool inside;
  };
  const Case cases[] = {
      {{kEast + 300, kNorth + 300}, true},  {{kEast + 1, kNorth + 1}, true},
      {{kEast + 400, kNorth + 50}, true},  // on the edge
      {{kEast + 900, kNorth + 900}, false}, {{kEast - 1, kNorth}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.p.x - kEast << "," << c.p.y - kNorth);
    EXPECT_EQ(t.applies_at(c.p.x, c.p.y), c.inside);
    const geo_point want = c.inside ? geo_point{c.p.x + 250, c.p.y - 120} : c.p;
    expect_point(t.transform_direct(c.p.x, c.p.y), want, 1e-14);
  }
  // Restricted, only the affine kind maps.
  georef_transform shift;
  shift.add_control_point(kEast, kNorth, kEast + 1, kNorth);
  shift.restricted = true;
  ASSERT_TRUE(shift.solve(velmo::kGeorefShift));
  EXPECT_EQ(shift.transform_direct(kEast, kNorth), (geo_point{kEast, kNorth}));
}

TEST(GeorefTransform, SingularSystemsAreNotSolved) {
  struct Case {
    const char* name;
    int32_t type;
    std::vector<geo_point> sources;
  };
  const Case cases[] = {
      {"scale with equal source x", velmo::kGeorefScale, {{kEast, kNorth}, {kEast, kNorth + 50}}},
      {"affine on a line",
       velmo::kGeorefAffine,
       {{kEast, kNorth}, {kEast + 10, kNorth + 30}, {kEast + 25, kNorth + 75}}},
      {"bilinear with a repeated point",
       velmo::kGeorefBilinear,
       {{kEast, kNorth}, {kEast + 10, kNorth}, {kEast, kNorth + 10}, {kEast + 10, kNorth}}},
      {"second order on a line",
       velmo::kGeorefSecondOrder,
       {{1, 2}, {2, 4}, {3, 6}, {4, 8}, {5, 10}, {6, 12}}},
      {"unknown kind", 7, {{1, 2}, {3, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    georef_transform t;
    double shift = 0;
    for (const geo_point s : c.sources) {
      shift += 1;
      t.add_control_point(s.x, s.y, s.x + 5 + shift, s.y + shift);
    }
    EXPECT_FALSE(t.solve(c.type));
    EXPECT_FALSE(t.solved());
    EXPECT_EQ(t.transform_direct(kEast + 3, kNorth + 4), (geo_point{kEast + 3, kNorth + 4}));
    EXPECT_EQ(t.transform_inverse(kEast + 3, kNorth + 4), (geo_point{kEast + 3, kNorth + 4}));
    velmo::polygon p;
    p.add_contour(velmo::vertex_list{{{kEast, kNorth}, {kEast + 9, kNorth}, {kEast, kNorth + 9}}},
                  0);
    const velmo::polygon before = p;
    velmo::polygon_transform(p, t);
    EXPECT_EQ(p, before);
  }
}

TEST(GeorefTransform, GaussJordanExchangesRowsAndSpotsSingularity) {
  struct Case {
    const char* name;
    std::vector<double> augmented;
    int32_t k;
    std::vector<double> want;  // empty: not solved
  };
  const Case cases[] = {
      {"zero first pivot", {0, 2, 4, 3, 1, 5}, 2, {1, 2}},
      {"three unknowns", {2, 1, -1, 8, -3, -1, 2, -11, -2, 1, 2, -3}, 3, {2, 3, -1}},
      {"dependent rows", {1, 2, 3, 2, 4, 6}, 2, {}},
      {"not finite", {1, 0, NAN, 0, 1, 1}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto x = velmo::gauss_jordan_solve(c.augmented, c.k);
    ASSERT_EQ(x.has_value(), !c.want.empty());
    if (!x) continue;
    for (size_t i = 0; i < c.want.size(); ++i) EXPECT_NEAR((*x)[i], c.want[i], 1e-12);
  }
}

TEST(GeorefTransform, VertexListsAndPolygonsMoveDirect) {
  georef_transform t;
  t.add_control_point(100, 200, kEast + 100, kNorth + 200);
  ASSERT_TRUE(t.solve(velmo::kGeorefShift));
  velmo::vertex_list v{{{0, 0}, {10, 5}}};
  velmo::vertex_list_transform(v, t);
  EXPECT_EQ(v, (velmo::vertex_list{{{kEast, kNorth}, {kEast + 10, kNorth + 5}}}));
  velmo::polygon p;
  p.add_contour(velmo::vertex_list{{{1, 1}, {2, 1}, {2, 2}}}, 0);
  p.add_contour(velmo::vertex_list{{{1.5, 1.2}, {1.6, 1.2}, {1.6, 1.3}}}, 1);
  velmo::polygon_transform(p, t);
  EXPECT_EQ(p.contour[1][2], (geo_point{kEast + 1.6, kNorth + 1.3}));
  EXPECT_EQ(p.hole, (std::vector<int32_t>{0, 1}));
}

TEST(GeorefTransform, EngineKindNeedsItsEngineAndEnoughPairs) {
  const mapping f = [](geo_point p) { return geo_point{kEast + 0.3 * p.x, kNorth + 0.3 * p.y}; };
  {
    georef_transform t;  // (2 + 2)(2 + 1) / 2 = 6 pairs needed
    t.engine_param1 = t.engine_param2 = 2;
    add_pairs(t, 5, f);
    EXPECT_FALSE(t.solve(velmo::kGeorefEngine));
    add_pairs(t, 1, f);
    EXPECT_FALSE(t.solve(velmo::kGeorefEngine));  // the sixth repeats the first: rank 5
  }
  {
    georef_transform t;
    t.engine_path = "velmopt_missing.dll";
    t.engine_param1 = t.engine_param2 = 1;
    add_pairs(t, 4, f);
    EXPECT_FALSE(t.solve(velmo::kGeorefEngine));
    EXPECT_FALSE(t.engine_loaded());
    EXPECT_EQ(t.transform_direct(5, 6), (geo_point{5, 6}));
  }
  georef_transform t;
  t.engine_param1 = t.engine_param2 = 1;
  add_pairs(t, 4, f);
  ASSERT_TRUE(t.solve(velmo::kGeorefEngine));
  EXPECT_TRUE(t.engine_loaded());
  t.clear();  // frees the fit, keeps the library
  EXPECT_TRUE(t.engine_loaded());
  add_pairs(t, 4, f);
  ASSERT_TRUE(t.solve(velmo::kGeorefEngine));
  expect_point(t.transform_direct(10, 20), f({10, 20}));
  t.unload_engine();
  EXPECT_FALSE(t.engine_loaded());
  EXPECT_EQ(t.transform_direct(10, 20), (geo_point{10, 20}));
}

TEST(GeorefTransform, TheControlKeepsTransformsByName) {
  velmo::map_control ctl;
  auto t = std::make_unique<georef_transform>();
  t->engine_param1 = t->engine_param2 = 1;
  t->add_control_point(0, 0, kEast, kNorth);
  t->add_control_point(10, 0, kEast + 5, kNorth);
  t->add_control_point(0, 10, kEast, kNorth + 5);
  ASSERT_TRUE(t->solve(velmo::kGeorefEngine));  // the control releases the engine too
  ctl.transforms["sheet 12"] = std::move(t);
  ASSERT_NE(ctl.find_transform("sheet 12"), nullptr);
  EXPECT_EQ(ctl.find_transform("SHEET 12"), nullptr);
  expect_point(ctl.find_transform("sheet 12")->transform_direct(2, 2), {kEast + 1, kNorth + 1});
}

}  // namespace
