// The kit and the measures against GEOS on random polygons: areas, areas of
// intersections, unions and differences, and the validity of every result
// ring.
#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/geometry_measures.h"
#include "platform/clip/clip.h"

namespace platform {
namespace {

class GeosCompare : public ::testing::Test {
 protected:
  void SetUp() override { ctx_ = GEOS_init_r(); }
  void TearDown() override { GEOS_finish_r(ctx_); }

  GEOSGeometry* ring(const vertex_list& v) {
    std::vector<double> xy;
    for (const geo_point& p : v.points) xy.insert(xy.end(), {p.x, p.y});
    xy.insert(xy.end(), {v.points[0].x, v.points[0].y});
    return GEOSGeom_createLinearRing_r(
        ctx_, GEOSCoordSeq_copyFromBuffer_r(ctx_, xy.data(), xy.size() / 2, 0, 0));
  }
  // An outer ring with holes inside it, as GEOS wants it.
  GEOSGeometry* geos_polygon(const polygon& p) {
    std::vector<GEOSGeometry*> holes;
    for (int32_t i = 1; i < p.count(); ++i) holes.push_back(ring(p.contour[i]));
    return GEOSGeom_createPolygon_r(ctx_, ring(p.contour[0]), holes.data(),
                                    static_cast<unsigned>(holes.size()));
  }
  double geos_area(GEOSGeometry* g) {
    double a = 0;
    GEOSArea_r(ctx_, g, &a);
    return a;
  }
  // The region of a kit result: its rings read even-odd (an island may lie
  // in a hole of another outer ring).
  GEOSGeometry* region(const polygon& p) {
    GEOSGeometry* r = GEOSGeom_createEmptyPolygon_r(ctx_);
    for (const vertex_list& v : p.contour) {
      GEOSGeometry* g = GEOSGeom_createPolygon_r(ctx_, ring(v), nullptr, 0);
      GEOSGeometry* next = GEOSSymDifference_r(ctx_, r, g);
      GEOSGeom_destroy_r(ctx_, g);
      GEOSGeom_destroy_r(ctx_, r);
      r = next;
    }
    return r;
  }
  bool ring_is_simple(const vertex_list& v) {
    GEOSGeometry* g = GEOSGeom_createPolygon_r(ctx_, ring(v), nullptr, 0);
    const bool ok = GEOSisValid_r(ctx_, g) == 1;
    GEOSGeom_destroy_r(ctx_, g);
    return ok;
  }

  GEOSContextHandle_t ctx_ = nullptr;
};

vertex_list star(std::mt19937_64& rng, double cx, double cy, double r0, double r1, int n) {
  std::uniform_real_distribution<double> radius(r0, r1);
  vertex_list v;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double r = radius(rng);
    v.points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return v;
}

// A star-shaped field with a smaller pond inside it, somewhere on the map.
polygon field(std::mt19937_64& rng, double cx, double cy) {
  std::uniform_int_distribution<int> count(4, 60);
  polygon p;
  p.add_contour(star(rng, cx, cy, 5, 10, count(rng)), 0);
  if (rng() % 2) p.add_contour(star(rng, cx + 0.5, cy - 0.5, 1, 3, count(rng)), 1);
  return p;
}

TEST_F(GeosCompare, AreasOfPolygonsAndOfTheirOverlays) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> shift(-9, 9);
  const struct {
    clip_op op;
    GEOSGeometry* (*geos)(GEOSContextHandle_t, const GEOSGeometry*, const GEOSGeometry*);
  } ops[] = {{clip_op::intersection, GEOSIntersection_r},
             {clip_op::unite, GEOSUnion_r},
             {clip_op::difference, GEOSDifference_r},
             {clip_op::exclusive_or, GEOSSymDifference_r}};
  for (int trial = 0; trial < 200; ++trial) {
    const double cx = 500000 + 37.0 * trial, cy = 4500000 - 11.0 * trial;
    const polygon a = field(rng, cx, cy);
    const polygon b = field(rng, cx + shift(rng), cy + shift(rng));
    GEOSGeometry* ga = geos_polygon(a);
    GEOSGeometry* gb = geos_polygon(b);
    ASSERT_EQ(GEOSisValid_r(ctx_, ga), 1);
    EXPECT_NEAR(velmo::polygon_area(a), geos_area(ga), 1e-6) << trial;
    for (const auto& op : ops) {
      polygon r;
      ASSERT_TRUE(clip(op.op, a, b, r, 2.220446049250313e-16));
      GEOSGeometry* gr = op.geos(ctx_, ga, gb);
      EXPECT_NEAR(velmo::polygon_area(r), geos_area(gr), 1e-5)
          << "trial " << trial << " op " << int(op.op);
      // Same place, not only the same area: holes lie in their outer rings.
      GEOSGeometry* ours = region(r);
      GEOSGeometry* apart = GEOSSymDifference_r(ctx_, ours, gr);
      EXPECT_LT(geos_area(apart), 1e-5) << "trial " << trial << " op " << int(op.op);
      GEOSGeom_destroy_r(ctx_, apart);
      GEOSGeom_destroy_r(ctx_, ours);
      GEOSGeom_destroy_r(ctx_, gr);
      for (const vertex_list& v : r.contour) EXPECT_TRUE(ring_is_simple(v)) << trial;
    }
    GEOSGeom_destroy_r(ctx_, ga);
    GEOSGeom_destroy_r(ctx_, gb);
  }
}

TEST_F(GeosCompare, SelfCrossingRingsReadEvenOdd) {
  // Random vertex order gives rings that cross themselves; their even-odd
  // region is what GEOS builds from the noded linework.
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> coord(0, 100);
  GEOSMakeValidParams* params = GEOSMakeValidParams_create_r(ctx_);
  GEOSMakeValidParams_setMethod_r(ctx_, params, GEOS_MAKE_VALID_LINEWORK);
  for (int trial = 0; trial < 100; ++trial) {
    vertex_list v;
    for (int i = 0; i < 5 + trial % 8; ++i) v.points.push_back({coord(rng), coord(rng)});
    polygon p;
    p.add_contour(v, 0);
    polygon r;
    ASSERT_TRUE(clip(clip_op::unite, p, polygon{}, r, 0));
    GEOSGeometry* raw = GEOSGeom_createPolygon_r(ctx_, ring(v), nullptr, 0);
    GEOSGeometry* valid = GEOSMakeValidWithParams_r(ctx_, raw, params);
    EXPECT_NEAR(velmo::polygon_area(r), geos_area(valid), 1e-5) << trial;
    for (const vertex_list& k : r.contour) EXPECT_TRUE(ring_is_simple(k)) << trial;
    GEOSGeom_destroy_r(ctx_, valid);
    GEOSGeom_destroy_r(ctx_, raw);
  }
  GEOSMakeValidParams_destroy_r(ctx_, params);
}

}  // namespace
}  // namespace platform
