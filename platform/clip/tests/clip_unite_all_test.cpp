// The union of many polygons in one pass, and the engine's own buffer that
// the system's offsets are measured against.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/clip/clip.h"
#include "platform/clip/tests/clip_test_util.h"

namespace platform {
namespace {

using test::area;
using test::holes;
using test::poly;

constexpr double kE = 2'440'000, kN = 4'650'000;

vertex_list box(double x1, double y1, double x2, double y2) {
  return vertex_list{
      {{kE + x1, kN + y1}, {kE + x2, kN + y1}, {kE + x2, kN + y2}, {kE + x1, kN + y2}}};
}

TEST(ClipUniteAll, ManyPiecesInOnePass) {
  // A frame of four overlapping strips around a 10 x 10 opening, and 200
  // squares of 1 m in a row, each overlapping the next by half.
  std::vector<polygon> row;
  for (int i = 0; i < 200; ++i) row.push_back(poly({box(0.5 * i, 0, 0.5 * i + 1, 1)}));
  struct Case {
    std::string name;
    std::vector<polygon> parts;
    int contours, hole_count;
    double area;
  };
  const Case cases[] = {
      {"nothing", {}, 0, 0, 0},
      {"one square", {poly({box(0, 0, 10, 10)})}, 1, 0, 100},
      {"two apart", {poly({box(0, 0, 10, 10)}), poly({box(20, 0, 30, 10)})}, 2, 0, 200},
      {"two overlapping", {poly({box(0, 0, 10, 10)}), poly({box(5, 0, 15, 10)})}, 1, 0, 150},
      {"two sharing an edge", {poly({box(0, 0, 10, 10)}), poly({box(10, 0, 20, 10)})}, 1, 0, 200},
      {"a frame round a hole",
       {poly({box(0, 0, 30, 10)}), poly({box(0, 20, 30, 30)}), poly({box(0, 0, 10, 30)}),
        poly({box(20, 0, 30, 30)})},
       2,
       1,
       900 - 100},
      {"each part read even-odd",
       {poly({box(0, 0, 10, 10), box(2, 2, 8, 8)}), poly({box(20, 0, 30, 10)})},
       3,
       1,
       200 - 36},
      {"a long row", row, 1, 0, 100.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    polygon r;
    ASSERT_TRUE(clip_unite_all(c.parts, r, 0));
    EXPECT_EQ(r.count(), c.contours);
    EXPECT_EQ(holes(r), c.hole_count);
    EXPECT_NEAR(area(r), c.area, 1e-6);
  }
}

TEST(ClipBuffer, MitredCutOrBevelled) {
  // A square grows mitred (right angles are far inside any limit) or
  // bevelled; a hole shrinks; a negative distance shrinks the square.
  const polygon square = poly({box(0, 0, 10, 10)});
  const polygon holed = poly({box(0, 0, 100, 100), box(40, 40, 60, 60)}, {0, 1});
  struct Case {
    std::string name;
    polygon p;
    double distance, limit;
    int contours, hole_count;
    double area;
  };
  const Case cases[] = {
      {"mitred", square, 1, 1 + std::sqrt(2.0), 1, 0, 144},
      {"bevelled", square, 1, 0, 1, 0, 144 - 4 * 0.5},
      {"shrunk", square, -1, 2, 1, 0, 64},
      {"a hole shrinks", holed, 5, 2, 2, 1, 110 * 110 - 10 * 10},
      {"empty", polygon{}, 5, 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    polygon r;
    ASSERT_TRUE(clip_buffer(c.p, c.distance, c.limit, r));
    EXPECT_EQ(r.count(), c.contours);
    EXPECT_EQ(holes(r), c.hole_count);
    EXPECT_NEAR(area(r), c.area, 1e-6);
  }
}

}  // namespace
}  // namespace platform
