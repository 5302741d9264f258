#include "core/extent.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmo {
namespace {
using platform::geo_point;

TEST(Extent, Measures) {
  const extent e{3, 4, 1, 0.5};
  EXPECT_EQ(e.width(), -2);
  EXPECT_EQ(e.height(), -3.5);
  EXPECT_EQ(e.negative_width(), 2);
  EXPECT_EQ(e.negative_height(), 3.5);
  EXPECT_EQ(e.absolute_width(), 2);
  EXPECT_EQ(e.absolute_height(), 3.5);
  EXPECT_EQ(e.area(), 7);
  EXPECT_EQ(e.centre(), (geo_point{2, 2.25}));
  EXPECT_EQ((extent{0, 0, 2.1, 1}.whole_width()), 3);
  EXPECT_EQ((extent{0, 0, 2.1, 2}.whole_height()), 2);
  EXPECT_EQ((extent{0, 0, 1e300, 0}.whole_width()), std::numeric_limits<int32_t>::max());
}

TEST(Extent, SetNormaliseAndCorners) {
  extent e;
  e.set_corners({2, 3}, {0, 1});
  EXPECT_EQ(e, (extent{2, 3, 0, 1}));
  EXPECT_EQ(e.normalized(), (extent{0, 1, 2, 3}));
  EXPECT_EQ(e, (extent{2, 3, 0, 1})) << "the copy leaves this one unchanged";
  e.normalize();
  EXPECT_EQ(e, (extent{0, 1, 2, 3}));
}

TEST(Extent, Growing) {
  extent e{0, 0, 1, 1};
  e.expand(2, -1);
  EXPECT_EQ(e, (extent{0, -1, 2, 1}));
  e.expand(0.5, 0.5);
  EXPECT_EQ(e, (extent{0, -1, 2, 1}));
  e.expand(-1, 0, 1, 5);
  EXPECT_EQ(e, (extent{-1, -1, 2, 5}));
  extent other{10, 10, 11, 11};
  e.union_into(other);
  EXPECT_EQ(other, (extent{-1, -1, 11, 11}));
}

TEST(Extent, ScaleAboutCentre) {
  struct row {
    extent in;
    double f;
    extent out;
  } rows[] = {
      {{0, 0, 2, 4}, 0.5, {0.5, 1, 1.5, 3}},
      {{2, 0, 0, 1}, 1.0, {2, 0, 0, 1}},
      {{2, 0, 0, 1}, 2.0, {-1, -0.5, 3, 1.5}},
  };
  for (const row& r : rows) {
    extent e = r.in;
    e.scale(r.f);
    EXPECT_EQ(e, r.out) << r.f;
  }
}

TEST(Extent, BordersCountAsInsideAndTouching) {
  const extent a{0, 0, 1, 1};
  EXPECT_TRUE(a.contains(1, 0.5));
  EXPECT_TRUE(a.contains(0, 0));
  EXPECT_FALSE(a.contains(1.0000001, 0.5));
  EXPECT_TRUE((extent{1, 0, 2, 1}.intersects(a))) << "shared edge";
  EXPECT_TRUE((extent{1, 1, 2, 2}.intersects(a))) << "shared corner";
  EXPECT_FALSE((extent{1.5, 0, 2, 1}.intersects(a)));
  EXPECT_TRUE((extent{0, 0, 1, 0}.within(a))) << "lying on the border";
  EXPECT_TRUE(a.within(a));
  EXPECT_FALSE((extent{0, 0, 1.5, 1}.within(a)));
}

TEST(Extent, AngleFromDegrees) {
  const angle a = angle::from_degrees(90);
  EXPECT_EQ(a.sine, 1.0);
  EXPECT_NEAR(a.cosine, 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(angle::from_degrees(180).radians, 3.141592653589793);
}

}  // namespace
}  // namespace velmo
