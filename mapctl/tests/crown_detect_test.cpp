#include "mapctl/crown_detect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "mapctl/tests/raster_art.h"
#include "mapctl/work_raster.h"

namespace velmo {
namespace {

using namespace testing;

constexpr uint32_t kGround = 0xFFC8D2B4u;  // grey 205
constexpr uint32_t kCrown = 0xFF1E281Eu;   // grey 26

// A white 40 x 30 raster at one metre a pixel on the national grid, locked.
void ground(work_raster& r) {
  r.initialise(40, 30, {kRasterEast, kRasterNorth, kRasterEast + 40, kRasterNorth + 30});
  r.lock();
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x) r.pixels().at(x, y) = kGround;
}

// A digital disc: the pixels within diameter / 2 of the centre pixel.
void disc(work_raster& r, int32_t cx, int32_t cy, double diameter, uint32_t colour = kCrown) {
  const double radius2 = diameter * diameter / 4;
  const int32_t reach = int32_t(diameter / 2);
  for (int32_t dy = -reach; dy <= reach; ++dy)
    for (int32_t dx = -reach; dx <= reach; ++dx)
      if (dx * dx + dy * dy <= radius2) r.pixels().at(cx + dx, cy + dy) = colour;
}

void box(work_raster& r, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour = kCrown) {
  for (int32_t j = y; j < y + h; ++j)
    for (int32_t i = x; i < x + w; ++i) r.pixels().at(i, j) = colour;
}

TEST(CrownDetect, ShapeMeasures) {
  struct Case {
    const char* what;
    int32_t w, h;  // a box; 0: the disc of diameter 5
    double length, width, surface_ratio;
    int32_t score;
  };
  const Case cases[] = {
      // Longest at 27 degrees.
      {"disc of 5", 0, 0, 5.472, 5.472, 0.701, 3},
      // Longest along the diagonal.
      {"6 x 6 square", 6, 6, 8.071, 8.071, 0.553, 3},
      {"10 x 3 bar", 10, 3, 10.202, 4.383, 0.671, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> xs, ys;
    for (int32_t y = -3; y <= 12; ++y)
      for (int32_t x = -3; x <= 12; ++x) {
        const bool in = c.w ? x >= 0 && x < c.w && y >= 0 && y < c.h : x * x + y * y <= 6.25;
        if (in) {
          xs.push_back(x + 1650);
          ys.push_back(y + 4810);
        }
      }
    const crown_shape s = measure_crown(xs, ys);
    EXPECT_NEAR(s.length, c.length, 0.01);
    EXPECT_NEAR(s.width, c.width, 0.01);
    EXPECT_NEAR(s.ratio, c.width / c.length, 0.01);
    EXPECT_NEAR(s.surface_ratio, c.surface_ratio, 0.001);
    EXPECT_EQ(crown_score(double(xs.size()), s, crown_parameters{}), c.score);
  }
}

TEST(CrownDetect, AcceptsCrownShapedDarkRegions) {
  struct Case {
    const char* what;
    void (*draw)(work_raster&);
    crown_parameters p;
    std::vector<geo_point> points;  // pixel means
  };
  const crown_parameters standard;
  crown_parameters reversed = standard;
  reversed.th_min = 90;
  const Case cases[] = {
      {"a disc of 5 pixels", [](work_raster& r) { disc(r, 10, 12, 5); }, standard, {{10, 12}}},
      {"a 10 x 3 bar is too thin", [](work_raster& r) { box(r, 5, 5, 10, 3); }, standard, {}},
      {"a 6 x 6 square", [](work_raster& r) { box(r, 20, 4, 6, 6); }, standard, {{22.5, 6.5}}},
      {"th_min above th_max examines nothing", [](work_raster& r) { disc(r, 10, 12, 5); },
       reversed, {}},
      {"the bare ground", [](work_raster&) {}, standard, {}},
      {"too small", [](work_raster& r) { box(r, 5, 5, 2, 2); }, standard, {}},
      {"too large", [](work_raster& r) { disc(r, 20, 15, 9); }, standard, {}},
      {"two crowns, bar and square in one scene",
       [](work_raster& r) {
         disc(r, 10, 12, 5);
         box(r, 5, 20, 10, 3);
         box(r, 30, 20, 6, 6);
       },
       standard, {{10, 12}, {32.5, 22.5}}},
      // Together they are too large for a crown; the lighter pixels where
      // they touch drop out at the darker levels and each is accepted.
      {"touching crowns split at a darker level",
       [](work_raster& r) {
         disc(r, 10, 12, 7);
         disc(r, 17, 12, 7);
         box(r, 13, 11, 2, 3, 0xFF3C3C3Cu);  // grey 60
       },
       standard, {{9.7353, 12}, {17.2647, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    work_raster r;
    ground(r);
    c.draw(r);
    r.unlock();
    const std::vector<geo_point> found = detect_crowns(r, c.p);
    EXPECT_FALSE(r.locked());
    ASSERT_EQ(found.size(), c.points.size());
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_NEAR(found[i].x, kRasterEast + c.points[i].x, 1e-3);
      EXPECT_NEAR(found[i].y, kRasterNorth + c.points[i].y, 1e-3);
    }
  }
}

TEST(CrownDetect, ThresholdsBeyondAByteAreRefused) {
  // Grey thresholds are bytes: a range beyond them is refused, not wrapped
  // round (256 would look at level 0, 254 at the disc; the widest range
  // the option text can give would loop 2^31 times).
  struct Case {
    const char* what;
    int32_t th_min, th_max;
    size_t points;
  };
  const Case cases[] = {
      {"th_max of 256", 0, 256, 0},
      {"th_min below 0", -2, 80, 0},
      {"the widest range", INT32_MIN, INT32_MAX, 0},
      {"the whole grey scale", 0, 255, 1},
  };
  for (const Case& c : cases) {
    work_raster r;
    ground(r);
    disc(r, 10, 12, 5);
    r.unlock();
    crown_parameters p;
    p.th_min = c.th_min;
    p.th_max = c.th_max;
    EXPECT_EQ(crown_thresholds_valid(p), c.points > 0) << c.what;
    EXPECT_EQ(detect_crowns(r, p).size(), c.points) << c.what;
  }
}

TEST(CrownDetect, ConnectivityOfTheSearch) {
  // A diagonal chain of 5 x 5 squares touching at corners: one region of
  // 75 pixels (too large) with 8-connected search, three crowns with 4.
  work_raster r;
  ground(r);
  box(r, 5, 5, 5, 5);
  box(r, 10, 10, 5, 5);
  box(r, 15, 15, 5, 5);
  r.unlock();
  crown_parameters p;
  EXPECT_EQ(detect_crowns(r, p).size(), 3u);
  p.connectivity = 8;
  EXPECT_EQ(detect_crowns(r, p).size(), 0u);
  // Without a bitmap there is nothing to look at.
  work_raster empty;
  EXPECT_TRUE(detect_crowns(empty, p).empty());
}

}  // namespace
}  // namespace velmo
