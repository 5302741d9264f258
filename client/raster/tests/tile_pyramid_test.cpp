// The orthophoto tile grid: its levels and the tiles of a map window, with
// windows in the national grid far outside the grid's own square.
#include <gtest/gtest.h>

#include "client/raster/tile_pyramid.h"

namespace velmo {
namespace {

TEST(TilePyramid, SevenLevelsFromHalfAMetre) {
  const CTilePyramid p("\\\\raster\\voli\\2023", false, 0.5);
  EXPECT_EQ(p.resolutions, (std::vector<double>{0.5, 1, 2, 4, 8, 16, 32}));
  EXPECT_EQ(p.tiles_per_side, (std::vector<int32_t>{64, 32, 16, 8, 4, 2, 1}));
  // The tiles of all lower levels: 64², + 32², ...
  EXPECT_EQ(p.first_tile_numbers, (std::vector<int32_t>{0, 4096, 5120, 5376, 5440, 5456, 5460}));
  EXPECT_EQ(p.tile_span(1), 500.0);
  EXPECT_EQ(p.store_path.string(), "\\\\raster\\voli\\2023");

  // A base resolution that one tile already covers gives one level; none
  // above 0 gives none, and no range.
  EXPECT_EQ(CTilePyramid("", false, 40).level_count(), 1);
  const CTilePyramid none("", false, 0);
  EXPECT_EQ(none.level_count(), 0);
  const tile_range r = none.TileRange(2480000, 4640100, 2480100, 4640000, 100, 100);
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.column_min, 0);
  EXPECT_EQ(r.column_max, 0);
}

TEST(TilePyramid, TileRangeOfWindows) {
  struct Case {
    const char* what;
    bool exact;
    double x1, y1, x2, y2, width_px, height_px;
    tile_range want;
  } cases[] = {
      // 0.9 m a pixel: taken as 1.08 when not exact, so level 1 (1 < 1.08)
      // with 500 m tiles; exact, level 1 is not below 0.9: level 0, 250 m.
      // The window lies inside one tile either way.
      {"0.9 not exact",
       false,
       2480100,
       4640190,
       2480190,
       4640100,
       100,
       100,
       {1, 2960, 2280, 2960, 2280, 0}},
      {"0.9 exact",
       true,
       2480100,
       4640190,
       2480190,
       4640100,
       100,
       100,
       {0, 5920, 4560, 5920, 4560, 0}},
      // The smaller axis decides: 2 m across, 4 m down; exact 2 is not
      // below 2, so level 1.
      {"2 exact",
       true,
       2480000,
       4640400,
       2480200,
       4640000,
       100,
       100,
       {1, 2960, 2280, 2960, 2280, 0}},
      // 7 m a pixel, 8.4 not exact: level 4 (8 < 8.4), 4000 m tiles; two
      // columns and, bottom-left first, three rows.
      {"several tiles",
       false,
       2479900,
       4639900,
       2480600,
       4644100,
       100,
       600,
       {4, 369, 284, 370, 286, 2}},
      // Far coarser than the top level: the top level.
      {"top level", false, 2470000, 4650000, 2490000, 4630000, 10, 10, {6, 91, 71, 93, 70, -2}},
  };
  for (const Case& c : cases) {
    const CTilePyramid p("", c.exact, 0.5);
    const tile_range r = p.TileRange(c.x1, c.y1, c.x2, c.y2, c.width_px, c.height_px);
    EXPECT_EQ(r.level, c.want.level) << c.what;
    EXPECT_EQ(r.column_min, c.want.column_min) << c.what;
    EXPECT_EQ(r.row_y1, c.want.row_y1) << c.what;
    EXPECT_EQ(r.column_max, c.want.column_max) << c.what;
    EXPECT_EQ(r.row_y2, c.want.row_y2) << c.what;
    EXPECT_EQ(r.count, c.want.count) << c.what;
  }
}

}  // namespace
}  // namespace velmo
