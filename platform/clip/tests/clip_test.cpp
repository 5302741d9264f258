#include "platform/clip/clip.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

#include "platform/clip/clip_ring.h"
#include "platform/clip/tests/clip_test_util.h"

namespace platform {
namespace {

using test::area;
using test::holes;
using test::poly;

vertex_list ring(std::vector<geo_point> pts) { return vertex_list{std::move(pts)}; }

vertex_list rect(double x1, double y1, double x2, double y2) {
  return ring({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

struct clip_case {
  std::string name;
  clip_op op;
  polygon a, b;
  double tolerance;
  int contours;
  int hole_count;
  double area;
};

void PrintTo(const clip_case& c, std::ostream* os) { *os << c.name; }

class ClipContract : public ::testing::TestWithParam<clip_case> {};

TEST_P(ClipContract, ContourCountHolesAndArea) {
  const clip_case& c = GetParam();
  polygon r;
  ASSERT_TRUE(clip(c.op, c.a, c.b, r, c.tolerance));
  EXPECT_EQ(r.count(), c.contours);
  EXPECT_EQ(holes(r), c.hole_count);
  // Snapping to the tolerance grid moves vertices by up to half a grid step.
  EXPECT_NEAR(area(r), c.area, 1e-6);
  for (int32_t i = 0; i < r.count(); ++i) {
    const vertex_list& k = r.contour[i];
    EXPECT_GT(k.count(), 2);
    EXPECT_NE(k.points.front(), k.points.back()) << "no closing repeat";
    const double s = ring_signed_area2(k.points.data(), k.points.size());
    EXPECT_EQ(s > 0, r.hole[i] == 0) << "outer counter-clockwise, holes clockwise";
  }
}

const double kEps = 2.220446049250313e-16;

INSTANTIATE_TEST_SUITE_P(
    Table, ClipContract,
    ::testing::Values(
        clip_case{"SharedEdgeIntersectionIsEmpty", clip_op::intersection,
                  poly({rect(0, 0, 1, 1)}), poly({rect(1, 0, 2, 1)}), kEps, 0, 0, 0},
        clip_case{"CornerTouchIsEmpty", clip_op::intersection, poly({rect(0, 0, 1, 1)}),
                  poly({rect(1, 1, 2, 2)}), kEps, 0, 0, 0},
        clip_case{"StripOf0_0005Kept", clip_op::intersection, poly({rect(0, 0, 1, 1)}),
                  poly({rect(0.9995, 0, 2, 1)}), kEps, 1, 0, 0.0005},
        clip_case{"StripOf1e7thDropped", clip_op::intersection, poly({rect(0, 0, 1, 1)}),
                  poly({rect(1 - 1e-7, 0, 2, 1)}), kEps, 0, 0, 0},
        clip_case{"SliverDroppedFromUnion", clip_op::unite, poly({rect(0, 0, 1, 1)}),
                  poly({rect(5, 0, 5 + 1e-7, 1)}), kEps, 1, 0, 1},
        clip_case{"UnionOfTouchingSquares", clip_op::unite, poly({rect(0, 0, 1, 1)}),
                  poly({rect(1, 0, 2, 1)}), kEps, 1, 0, 2},
        clip_case{"DifferenceLeavesHole", clip_op::difference, poly({rect(0, 0, 4, 4)}),
                  poly({rect(1, 1, 2, 2)}), kEps, 2, 1, 15},
        clip_case{"ExclusiveOrOfNested", clip_op::exclusive_or, poly({rect(0, 0, 4, 4)}),
                  poly({rect(1, 1, 2, 2)}), kEps, 2, 1, 15},
        clip_case{"ExclusiveOrOfHalfOverlap", clip_op::exclusive_or, poly({rect(0, 0, 2, 2)}),
                  poly({rect(1, 0, 3, 2)}), kEps, 2, 0, 4},
        // Hole flags are not read: a ring inside another is a hole by even-odd.
        clip_case{"InnerRingFlaggedOuterIsAHole", clip_op::intersection,
                  poly({rect(0, 0, 4, 4), rect(1, 1, 3, 3)}, {0, 0}), poly({rect(0, 0, 4, 4)}),
                  kEps, 2, 1, 12},
        clip_case{"OuterRingFlaggedHoleStillBoundsArea", clip_op::intersection,
                  poly({rect(1, 1, 3, 3), rect(0, 0, 4, 4)}, {1, 1}), poly({rect(0, 0, 4, 4)}),
                  kEps, 2, 1, 12},
        clip_case{"OverlappingRingsReadEvenOdd", clip_op::unite,
                  poly({rect(0, 0, 2, 2), rect(1, 0, 3, 2)}), polygon{}, kEps, 2, 0, 4},
        clip_case{"BowTieSelfCrossing", clip_op::unite,
                  poly({ring({{0, 0}, {2, 2}, {2, 0}, {0, 2}})}), polygon{}, kEps, 2, 0, 2},
        clip_case{"ClosingRepeatAndClockwiseIgnored", clip_op::intersection,
                  poly({ring({{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}})}),
                  poly({rect(1, 1, 3, 3)}), kEps, 1, 0, 1},
        // Below the floor the tolerance counts as the floor: a shift of 5e-8
        // snaps away, so the union is the bare square.
        clip_case{"ToleranceZeroCountsAsFloor", clip_op::unite, poly({rect(0, 0, 1, 1)}),
                  poly({rect(5e-8, 0, 1 + 5e-8, 1)}), 0.0, 1, 0, 1},
        clip_case{"LargerToleranceMergesMore", clip_op::unite, poly({rect(0, 0, 1, 1)}),
                  poly({rect(0.004, 0, 1.004, 1)}), 0.01, 1, 0, 1},
        clip_case{"IntersectionWithEmpty", clip_op::intersection, poly({rect(0, 0, 1, 1)}),
                  polygon{}, kEps, 0, 0, 0},
        clip_case{"DifferenceOfEmptySubject", clip_op::difference, polygon{},
                  poly({rect(0, 0, 1, 1)}), kEps, 0, 0, 0},
        clip_case{"DifferenceWithEmptyClip", clip_op::difference, poly({rect(0, 0, 1, 1)}),
                  polygon{}, kEps, 1, 0, 1},
        clip_case{"UnionWithEmptySubject", clip_op::unite, polygon{}, poly({rect(0, 0, 1, 1)}),
                  kEps, 1, 0, 1},
        clip_case{"DegenerateRingsAddNothing", clip_op::unite,
                  poly({ring({{0, 0}, {1, 1}}), ring({{0, 0}, {1, 0}, {2, 0}}),
                        ring({{0, 0}, {NAN, 1}, {1, 1}})}),
                  polygon{}, kEps, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(Clip, ToleranceFloorKeepsVertexCount) {
  // With the floor the shifted square coincides; exactly it would add vertices.
  polygon r;
  ASSERT_TRUE(clip(clip_op::unite, poly({rect(0, 0, 1, 1)}), poly({rect(5e-8, 0, 1 + 5e-8, 1)}),
                   r, -1.0));
  ASSERT_EQ(r.count(), 1);
  EXPECT_EQ(r.contour[0].count(), 4);
  ASSERT_TRUE(clip(clip_op::unite, poly({rect(0, 0, 1, 1)}), poly({rect(1e-6, 0, 1 + 1e-6, 1)}),
                   r, 0.0));
  ASSERT_EQ(r.count(), 1);
  EXPECT_GT(r.contour[0].count(), 4) << "a shift above the floor is not snapped away";
}

TEST(Clip, InputHoleFlagsMakeNoDifference) {
  // A field with a pond, against a square over the pond's edge: every
  // labelling of the two input rings gives the same result.
  const std::vector<vertex_list> rings = {rect(1, 1, 2, 2), rect(0, 0, 4, 4)};
  const polygon other = poly({rect(1.5, -1, 5, 1.5)});
  const std::vector<std::vector<int32_t>> labels = {{1, 0}, {0, 0}, {1, 1}, {0, 1}, {-7, 256}};
  for (clip_op op : {clip_op::difference, clip_op::intersection, clip_op::exclusive_or,
                     clip_op::unite}) {
    polygon want, want_swapped;
    ASSERT_TRUE(clip(op, poly(rings, labels[0]), other, want, kEps));
    ASSERT_TRUE(clip(op, other, poly(rings, labels[0]), want_swapped, kEps));
    ASSERT_FALSE(want.empty());
    for (const auto& flags : labels) {
      polygon got;
      ASSERT_TRUE(clip(op, poly(rings, flags), other, got, kEps));
      EXPECT_EQ(got, want) << "op " << int(op) << " flags " << flags[0] << "," << flags[1];
      ASSERT_TRUE(clip(op, other, poly(rings, flags), got, kEps));
      EXPECT_EQ(got, want_swapped) << "op " << int(op) << " as clip";
    }
  }
}

TEST(Clip, ResultReplacesPreviousContent) {
  polygon r = poly({rect(10, 10, 11, 11)});
  ASSERT_TRUE(clip(clip_op::intersection, poly({rect(0, 0, 1, 1)}), poly({rect(5, 5, 6, 6)}), r,
                   kEps));
  EXPECT_TRUE(r.empty());
  EXPECT_TRUE(r.hole.empty());
}

}  // namespace
}  // namespace platform
