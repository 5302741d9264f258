#include "mapctl/work_raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapctl/contour_trace.h"
#include "mapctl/seed_fill.h"
#include "mapctl/tests/raster_art.h"

namespace velmo {
namespace {

using namespace testing;

TEST(WorkRaster, SizeFromExtentAndPixelSize) {
  struct Case {
    double width, height, pixel;
    int32_t w, h;  // 0: refused
  };
  const Case cases[] = {
      {100.5, 50, 2, 51, 25},  // ceil(ceil(100.5) / 2), ceil(50 / 2)
      {100, 50, 1, 100, 50},
      {10, 10, 0.3, 34, 34},
      {32767, 1, 1, 32767, 1},
      {32768, 1, 1, 0, 0},     // over the 16-bit coordinates of the fills
      {1, 32767.5, 1, 0, 0},   // ceil first: 32768 rows
      {8192, 8192, 1, 8192, 8192},  // exactly the pixel budget
      {8193, 8192, 1, 0, 0},
      {100, 100, 0.001, 0, 0},
      {100, 50, 0, 0, 0},
      {100, 50, -1, 0, 0},
      {0, 50, 1, 0, 0},        // nothing to cover
  };
  for (const Case& c : cases) {
    const extent area{kRasterEast, kRasterNorth, kRasterEast + c.width, kRasterNorth + c.height};
    const raster_size s = raster_size_for(area, c.pixel);
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " / " +
                 std::to_string(c.pixel));
    EXPECT_EQ(s.ok, c.w != 0);
    EXPECT_EQ(s.width, c.w);
    EXPECT_EQ(s.height, c.h);
  }
  // The raster itself refuses the same sizes, and keeps no bitmap then.
  struct Size {
    int32_t w, h;
    bool ok;
  };
  const Size sizes[] = {{51, 25, true}, {32768, 1, false}, {1, 32768, false},
                        {8193, 8192, false}, {0, 5, false}, {5, -1, false}};
  for (const Size& s : sizes) {
    work_raster r;
    r.initialise(3, 3, {});
    EXPECT_EQ(r.initialise(s.w, s.h, {kRasterEast, kRasterNorth, kRasterEast + 1, kRasterNorth + 1}),
              s.ok)
        << s.w << " x " << s.h;
    EXPECT_EQ(r.has_bitmap(), s.ok);
    EXPECT_EQ(r.width(), s.ok ? s.w : 0);
  }
}

TEST(WorkRaster, MappingPutsRowZeroAtTheSouthEdge) {
  work_raster r;
  const extent area{1650000, 4810000, 1650102, 4810050};
  ASSERT_TRUE(r.initialise(51, 25, area));
  EXPECT_EQ(r.to_pixel(1650000, 4810000), (platform::gfx::PointF{0, 0}));
  EXPECT_EQ(r.to_pixel(1650102, 4810050), (platform::gfx::PointF{51, 25}));
  const platform::gfx::PointF p = r.to_pixel(1650051, 4810040);
  EXPECT_DOUBLE_EQ(p.x, 25.5);
  EXPECT_DOUBLE_EQ(p.y, 20);
  const geo_point w = r.to_world(10, 5);
  EXPECT_DOUBLE_EQ(w.x, 1650020);
  EXPECT_DOUBLE_EQ(w.y, 4810010);
  // A fresh bitmap is all clear; the pixels are there only while locked.
  EXPECT_TRUE(r.pixels().empty());
  ASSERT_TRUE(r.lock());
  EXPECT_EQ(r.pixels().at(50, 24), kRasterClear);
  EXPECT_GE(r.row_pitch(), 51);
  r.unlock();
  EXPECT_TRUE(r.pixels().empty());
}

TEST(WorkRaster, FrameAndWhiteFill) {
  work_raster r;
  paint_art(r, {"xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx"});
  r.frame(kRasterFrame, 0, 0, 5, 4);
  r.fill_white(2, 1, 3, 2);
  EXPECT_EQ(read_art(r), (std::vector<std::string>{"yyyyyy", "yxxxxy", "yx..xy", "yx..xy", "yyyyyy"}));
  // Clipped to the raster.
  r.fill_white(-3, -3, 0, 10);
  EXPECT_EQ(read_art(r)[2], ".x..xy");
}

// The square with a hole, a patch at the edge and two squares touching at
// a corner, as the fills and the tracer meet them.
const std::vector<std::string> kShapes = {
    "##.......",
    "#.....##.",
    "..###.##.",
    "..#.#...#",
    "..###...#",
    ".........",
};

TEST(SeedFill, FillsTheFourConnectedAreaOfTheSeedColour) {
  struct Case {
    const char* what;
    int32_t x, y;
    pixel_box within;
    uint32_t colour;
    std::vector<std::string> after;
    pixel_box painted;
  };
  const pixel_box all{0, 8, 0, 5};
  const pixel_box none{0, -1, 0, -1};
  const Case cases[] = {
      {"the hole alone", 3, 2, all, kRasterFilled,
       {"##.......", "#.....##.", "..###.##.", "..###...#", "..###...#", "........."},
       {3, 3, 2, 2}},
      {"the ground around, not the hole", 0, 0, all, kRasterFilled,
       {"#########", "#########", "#########", "###.#####", "#########", "#########"},
       {0, 8, 0, 5}},
      {"not the square touching at a corner", 6, 3, all, kRasterTraced,
       {"##.......", "#.....rr.", "..###.rr.", "..#.#...#", "..###...#", "........."},
       {6, 7, 3, 4}},
      {"a patch at the edge", 8, 1, all, kRasterTraced,
       {"##.......", "#.....##.", "..###.##.", "..#.#...r", "..###...r", "........."},
       {8, 8, 1, 2}},
      {"within a window", 0, 0, {0, 3, 0, 1}, kRasterFilled,
       {"##.......", "#.....##.", "..###.##.", "..#.#...#", "#####...#", "####....."},
       {0, 3, 0, 1}},
      {"a seed outside the window", 5, 5, {0, 3, 0, 1}, kRasterFilled, kShapes, none},
      {"a seed of the fill colour already", 6, 3, all, kRasterFilled, kShapes, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    work_raster r;
    paint_art(r, kShapes);
    const pixel_box painted = seed_fill(r.pixels(), c.x, c.y, c.within, c.colour);
    EXPECT_EQ(read_art(r), c.after);
    EXPECT_EQ(painted, c.painted);
  }
}

TEST(SeedFill, TrackingPaintsTheMaskAndMarkingPaintsRed) {
  work_raster r, mask;
  paint_art(r, {".....", ".gg..", ".g..g", "....."});
  paint_art(mask, std::vector<std::string>(4, "....."));
  r.seed_fill_tracking(1, 1, mask, r.pixels().whole());
  EXPECT_EQ(r.region, (pixel_box{1, 2, 1, 2}));
  EXPECT_EQ(read_art(mask), (std::vector<std::string>{".....", ".##..", ".#...", "....."}));
  r.seed_fill_marking(4, 1);
  EXPECT_EQ(read_art(r), (std::vector<std::string>{".....", ".##..", ".#..r", "....."}));
  // A seed already filled records an empty box.
  r.seed_fill_tracking(1, 1, mask, r.pixels().whole());
  EXPECT_LT(r.region.max_x, r.region.min_x);
}

TEST(SeedFill, ARaggedAreaIsFilledWhole) {
  // A comb of 15,000 teeth: filling its back leaves a pending segment per
  // tooth at once, far more than a small fixed stack holds.
  const int32_t w = 30000;
  std::vector<std::string> art(3, std::string(w, '.'));
  art[2] = std::string(w, 'x');
  for (int32_t x = 0; x < w; x += 2) art[0][x] = art[1][x] = 'x';
  work_raster r;
  paint_art(r, art);
  const pixel_box painted = seed_fill(r.pixels(), 0, 0, r.pixels().whole(), kRasterFilled);
  EXPECT_EQ(painted, (pixel_box{0, w - 1, 0, 2}));
  int64_t filled = 0;
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < w; ++x) filled += r.pixels().at(x, y) == kRasterFilled;
  EXPECT_EQ(filled, w + 2 * (w / 2));
}

std::vector<vertex_list> traced(work_raster& r, uint32_t target, const pixel_box& scan,
                                std::vector<contour_record>& contours) {
  r.start_vertices();
  contours.clear();
  r.trace(contours, target == kRasterWhite ? 1 : 0, target, scan);
  std::vector<vertex_list> rings;
  for (const contour_record& c : contours) rings.push_back(contour_ring(r.vertices, c));
  return rings;
}

vertex_list ring(std::initializer_list<std::pair<double, double>> corners) {
  vertex_list v;
  for (auto [x, y] : corners) v.points.push_back(corner_at(x, y));
  return v;
}

TEST(ContourTrace, OutlinesOnPixelCornersWhereTheHeadingChanges) {
  work_raster r;
  paint_art(r, kShapes);
  std::vector<contour_record> contours;
  const std::vector<vertex_list> rings = traced(r, kRasterFilled, r.pixels().whole(), contours);
  // Scanned from the south row up, west to east: the square with a hole
  // (its outline only), the patch at the east edge, the square touching it
  // at a corner, the patch in the north-west corner of the raster.
  ASSERT_EQ(rings.size(), 4u);
  EXPECT_EQ(rings[0], ring({{2, 1}, {5, 1}, {5, 4}, {2, 4}}));
  EXPECT_EQ(rings[1], ring({{8, 1}, {9, 1}, {9, 3}, {8, 3}}));
  EXPECT_EQ(rings[2], ring({{6, 3}, {8, 3}, {8, 5}, {6, 5}}));
  EXPECT_EQ(rings[3], ring({{0, 4}, {1, 4}, {1, 5}, {2, 5}, {2, 6}, {0, 6}}));
  for (size_t i = 0; i < contours.size(); ++i) {
    EXPECT_EQ(contours[i].hole, 0);
    EXPECT_EQ(contours[i].last - contours[i].first + 1, rings[i].count());
  }
  EXPECT_EQ(contours[1].first, 4);  // one buffer for them all
  // Every traced area is marked; the ground and the hole are not.
  EXPECT_EQ(read_art(r), (std::vector<std::string>{"rr.......", "r.....rr.", "..rrr.rr.",
                                                   "..r.r...r", "..rrr...r", "........."}));
  // The hole, traced as such within the square.
  const std::vector<vertex_list> holes = traced(r, kRasterWhite, {3, 3, 2, 2}, contours);
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_EQ(contours[0].hole, 1);
  EXPECT_EQ(holes[0], ring({{3, 2}, {4, 2}, {4, 3}, {3, 3}}));
}

TEST(ContourTrace, AFilledAreaStepsAcrossItsOwnCornerAWhiteOneDoesNot) {
  // A ring of black closed only through a corner (south-west of the white
  // middle pixel), and the same shape in white.
  const std::vector<std::string> art = {
      ".....",
      ".###.",
      ".#.#.",
      "..##.",
      ".....",
  };
  std::vector<contour_record> contours;
  work_raster black;
  paint_art(black, art);
  // The outline runs round the whole ring; the middle comes back as a hole
  // touching it at one corner.
  EXPECT_EQ(traced(black, kRasterFilled, black.pixels().whole(), contours),
            (std::vector<vertex_list>{ring({{2, 1}, {4, 1}, {4, 4}, {1, 4}, {1, 2}, {2, 2}})}));
  EXPECT_EQ(traced(black, kRasterWhite, {2, 2, 2, 2}, contours),
            (std::vector<vertex_list>{ring({{2, 2}, {3, 2}, {3, 3}, {2, 3}})}));
  std::vector<std::string> inverted = art;
  for (std::string& row : inverted)
    for (char& c : row) c = c == '#' ? '.' : '#';
  work_raster white;
  paint_art(white, inverted);
  // The white ring keeps to its 4-connected pixels: its outline goes in at
  // the corner and round the black middle.
  EXPECT_EQ(traced(white, kRasterWhite, white.pixels().whole(), contours),
            (std::vector<vertex_list>{ring(
                {{2, 1}, {4, 1}, {4, 4}, {1, 4}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 2}, {2, 2}})}));
}

}  // namespace
}  // namespace velmo
