// The prepared intersection gives what clip(intersection) gives: the same
// region in the same form, whether it answers from its predicates (a piece
// its clip polygon covers, one whose interior cannot meet it) or through
// the overlay; at national-grid magnitudes, on single cases and on a
// generated sheet of parcels cut into soil pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/clip/clip.h"
#include "platform/clip/tests/clip_test_util.h"

namespace platform {
namespace {

using test::area;
using test::poly;

// A millimetre grid, and the map control's default (the kit's floor).
constexpr double kTolerances[] = {0.001, 2.220446049250313e-16};
constexpr double kEast = 2479000, kNorth = 4639600;

vertex_list ring(std::vector<geo_point> pts) {
  for (geo_point& p : pts) p = {p.x + kEast, p.y + kNorth};
  return vertex_list{std::move(pts)};
}

vertex_list rect(double x1, double y1, double x2, double y2) {
  return ring({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

// A rectangle with five vertices on each side, as the editor leaves one.
vertex_list strip(double x1, double y1, double x2, double y2) {
  std::vector<geo_point> pts;
  for (int i = 0; i < 5; ++i) pts.push_back({x1 + (x2 - x1) * i / 5, y1});
  for (int i = 0; i < 5; ++i) pts.push_back({x2, y1 + (y2 - y1) * i / 5});
  for (int i = 0; i < 5; ++i) pts.push_back({x2 - (x2 - x1) * i / 5, y2});
  for (int i = 0; i < 5; ++i) pts.push_back({x1, y2 - (y2 - y1) * i / 5});
  return ring(std::move(pts));
}

// The result of the prepared cut against clip's own, as regions and forms.
void expect_same_cut(clip_intersector& prepared, const polygon& subject, const polygon& clip_polygon,
                     double tolerance, const std::string& what) {
  polygon want, got;
  ASSERT_TRUE(clip(clip_op::intersection, subject, clip_polygon, want, tolerance)) << what;
  ASSERT_TRUE(prepared.intersect(subject, got)) << what;
  EXPECT_EQ(got.empty(), want.empty()) << what;
  const double size = std::max(1.0, std::abs(area(want)));
  EXPECT_NEAR(area(got), area(want), 1e-7 * size) << what;
  polygon apart;
  ASSERT_TRUE(clip(clip_op::exclusive_or, got, want, apart, tolerance)) << what;
  EXPECT_LT(std::abs(area(apart)), 1e-7 * size) << what << ": the regions differ";
  // The form of clip's results: outer rings counter-clockwise, holes
  // clockwise, no closing repeat.
  ASSERT_EQ(got.count(), want.count()) << what;
  for (int32_t i = 0; i < got.count(); ++i) {
    const std::vector<geo_point>& pts = got.contour[i].points;
    ASSERT_GE(pts.size(), 3u) << what;
    EXPECT_NE(pts.front(), pts.back()) << what;
    const double signed_area = ring_signed_area2(pts.data(), pts.size());
    EXPECT_EQ(signed_area > 0, got.hole[i] == 0) << what << ": contour " << i;
  }
}

TEST(ClipIntersector, GivesWhatClipGivesCaseByCase) {
  const polygon parcel = poly({strip(0, 0, 40, 40)});
  const polygon holed_parcel = poly({rect(0, 0, 40, 40), rect(10, 10, 30, 30)}, {0, 1});
  const polygon slanted = poly({ring({{0, 0}, {40, 3}, {37, 41}, {-2, 38}})});
  struct Case {
    const char* what;
    const polygon& clip_polygon;
    polygon subject;
    bool empty;
  } const cases[] = {
      {"inside, sharing three borders", parcel, poly({strip(0, 0, 40.0 / 3, 40)}), false},
      {"the middle third, T-junctions on two sides", parcel, poly({strip(40.0 / 3, 0, 80.0 / 3, 40)}),
       false},
      {"strictly inside", parcel, poly({rect(5, 5, 35, 35)}), false},
      {"the parcel itself", parcel, poly({rect(0, 0, 40, 40)}), false},
      {"inside, clockwise", parcel, poly({ring({{5, 5}, {5, 35}, {35, 35}, {35, 5}})}), false},
      {"inside, with a hole", parcel, poly({rect(2, 2, 38, 38), rect(10, 10, 20, 20)}, {0, 1}),
       false},
      {"crossing the east border", parcel, poly({rect(30, 5, 50, 35)}), false},
      {"covering the parcel", parcel, poly({rect(-10, -10, 50, 50)}), false},
      {"the neighbour along the east border", parcel, poly({strip(40, 0, 80, 40)}), true},
      {"touching at a corner", parcel, poly({rect(40, 40, 60, 60)}), true},
      {"boxes apart", parcel, poly({rect(100, 100, 120, 120)}), true},
      {"boxes meet, shapes do not", slanted, poly({ring({{39, 0}, {45, 0}, {45, 2}})}), true},
      {"in the parcel's hole", holed_parcel, poly({rect(12, 12, 28, 28)}), true},
      {"across the parcel's hole", holed_parcel, poly({rect(5, 15, 35, 25)}), false},
      {"filling the hole and touching it", holed_parcel, poly({rect(10, 10, 30, 30)}), true},
      {"inside a slanted parcel", slanted, poly({rect(5, 5, 30, 30)}), false},
      {"across a slanted border", slanted, poly({rect(30, 5, 45, 30)}), false},
      {"an empty subject", parcel, polygon{}, true},
  };
  for (double tolerance : kTolerances)
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + " (tolerance " + std::to_string(tolerance) + ")";
      clip_intersector prepared(c.clip_polygon, tolerance);
      expect_same_cut(prepared, c.subject, c.clip_polygon, tolerance, what);
      polygon got;
      ASSERT_TRUE(prepared.intersect(c.subject, got));
      EXPECT_EQ(got.empty(), c.empty) << what;
    }
}

// A sheet of 12 x 10 parcels of 40 metres with jittered corners, each cut
// by soil pieces: thirds of the cell, pieces across the borders, pieces in
// the neighbour; every parcel prepared once for all its pieces.
TEST(ClipIntersector, GivesWhatClipGivesOnAGeneratedSheet) {
  std::mt19937 random(99);
  std::uniform_real_distribution<double> jitter(-1.5, 1.5);
  constexpr int kColumns = 12, kRows = 10;
  constexpr double kSide = 40;
  std::vector<std::vector<geo_point>> corners(kColumns + 1, std::vector<geo_point>(kRows + 1));
  for (int i = 0; i <= kColumns; ++i)
    for (int j = 0; j <= kRows; ++j)
      corners[i][j] = {i * kSide + (i % kColumns ? jitter(random) : 0),
                       j * kSide + (j % kRows ? jitter(random) : 0)};
  std::vector<polygon> parcels, pieces;
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j)
      parcels.push_back(
          poly({ring({corners[i][j], corners[i + 1][j], corners[i + 1][j + 1], corners[i][j + 1]})}));
  std::uniform_real_distribution<double> at(0, kColumns * kSide), size(3, 60);
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j)
      for (int s = 0; s < 3; ++s)
        pieces.push_back(poly({strip(i * kSide + 2 + s * 12, j * kSide + 2,
                                     i * kSide + 2 + (s + 1) * 12, j * kSide + 38)}));
  for (int n = 0; n < 200; ++n) {
    const double x = at(random), y = at(random) * kRows / kColumns;
    pieces.push_back(poly({rect(x, y, x + size(random), y + size(random))}));
  }
  int cut = 0, whole = 0;
  for (double tolerance : kTolerances)
  for (size_t p = 0; p < parcels.size(); ++p) {
    clip_intersector prepared(parcels[p], tolerance);
    for (size_t s = 0; s < pieces.size(); ++s) {
      const std::string what = "parcel " + std::to_string(p) + ", piece " + std::to_string(s) +
                               " (tolerance " + std::to_string(tolerance) + ")";
      expect_same_cut(prepared, pieces[s], parcels[p], tolerance, what);
      polygon got;
      prepared.intersect(pieces[s], got);
      cut += got.empty() ? 0 : 1;
      whole += !got.empty() && std::abs(area(got) - area(pieces[s])) < 1e-6 ? 1 : 0;
      if (HasFailure()) return;
    }
  }
  // The sheet holds both kinds: pieces kept whole and pieces cut.
  EXPECT_GT(whole, 2 * 300);
  EXPECT_GT(cut, whole + 2 * 100);
}

}  // namespace
}  // namespace platform
