#include "fieldviewer/datum_grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmo::fieldviewer {
namespace {

using grid = ConvDatumGrid;

double arcsec(float radians) { return double(radians) / kRadiansPerArcSecond; }

geo_position degrees(double lon, double lat) { return {lon * kPi / 180, lat * kPi / 180}; }

bool listed_without_value(int i, int j) { return (j <= 10 && (i < 16 || i > 44)) || (j >= 48 && i >= 39); }

TEST(DatumGrid, ReferenceNodesDecodeToTheirSurveyedShifts) {
  const grid g;
  struct {
    int i, j;
    double lon, lat;  // arc-seconds
  } cases[] = {
      {20, 40, -0.9292, 2.3227},
      {24, 28, -0.665, 2.3157},
      {28, 56, -0.6890, 2.3293},
      {36, 26, -0.2185, 2.2298},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "node " << c.i << "," << c.j);
    EXPECT_NEAR(arcsec(g.node(c.i, c.j).dx), c.lon, 1e-6);
    EXPECT_NEAR(arcsec(g.node(c.i, c.j).dy), c.lat, 1e-6);
  }
  EXPECT_EQ(g.node(0, 0).dx, grid::kNoValue);
  EXPECT_EQ(g.node(0, 0).dy, grid::kNoValue);
}

TEST(DatumGrid, NodesWithoutValueAreExactlyTheListedOnesAndTheRestStayInRange) {
  const grid g;
  int markers = 0;
  for (int j = 0; j < grid::kRows; ++j)
    for (int i = 0; i < grid::kColumns; ++i) {
      const grid::cell& c = g.node(i, j);
      SCOPED_TRACE(testing::Message() << "node " << i << "," << j);
      ASSERT_EQ(c.dx == grid::kNoValue, listed_without_value(i, j));
      ASSERT_EQ(c.dy == grid::kNoValue, listed_without_value(i, j));
      if (c.dx == grid::kNoValue) {
        ++markers;
        continue;
      }
      EXPECT_GE(arcsec(c.dx), -1.88);
      EXPECT_LE(arcsec(c.dx), 0.61);
      EXPECT_GE(arcsec(c.dy), 2.07);
      EXPECT_LE(arcsec(c.dy), 2.86);
    }
  EXPECT_EQ(markers, 680);
}

TEST(DatumGrid, ForwardShiftInterpolatesBetweenNodes) {
  const grid g;
  // On a node the shift is the node's own; halfway between four nodes it is
  // their mean.
  geo_position on = degrees(11, 41 + 50.0 / 60);
  const geo_position start = on;
  ASSERT_TRUE(g.forward_shift(on));
  EXPECT_NEAR((on.x - start.x) / kRadiansPerArcSecond, -0.9292, 1e-5);
  EXPECT_NEAR((on.y - start.y) / kRadiansPerArcSecond, 2.3227, 1e-5);

  geo_position mid = degrees(11.125, 41 + 55.0 / 60);
  const geo_position mid_start = mid;
  ASSERT_TRUE(g.forward_shift(mid));
  const double mean_dx = (double(g.node(20, 40).dx) + g.node(21, 40).dx + g.node(20, 41).dx + g.node(21, 41).dx) / 4;
  EXPECT_NEAR(mid.x - mid_start.x, mean_dx, 1e-15);
}

TEST(DatumGrid, InverseShiftConvergesInTwoOrThreeCorrectionsInsideTheGrid) {
  const grid g;
  int tried = 0;
  for (double lon = 6.1; lon < 19.2; lon += 0.37)
    for (double lat = 35.2; lat < 47.45; lat += 0.29) {
      geo_position probe = degrees(lon, lat);
      if (!g.forward_shift(probe)) continue;  // next to a node without value
      ++tried;
      const geo_position wgs84 = degrees(lon, lat);
      const grid::inverse_result r = g.inverse_shift(wgs84);
      SCOPED_TRACE(testing::Message() << lon << "," << lat);
      ASSERT_TRUE(r.ok);
      EXPECT_GE(r.corrections, 2);
      EXPECT_LE(r.corrections, 3);
      geo_position back = r.position;
      ASSERT_TRUE(g.forward_shift(back));
      EXPECT_NEAR(back.x, wgs84.x, grid::kInverseTolerance);
      EXPECT_NEAR(back.y, wgs84.y, grid::kInverseTolerance);
    }
  EXPECT_GT(tried, 1000);
}

TEST(DatumGrid, OutsideTheGridAndNextToNodesWithoutValueNothingIsShifted) {
  const grid g;
  struct {
    double lon, lat;
    bool shifted;
  } cases[] = {
      // Outside the grid.
      {5.99, 42, false}, {19.25, 42, false}, {12, 35.16, false}, {12, 47.5, false},
      // Beside nodes without value: south of 37 deg outside 10-17 deg east,
      // north of 43 deg from 15.5 deg east, the south-west corner.
      {9, 36, false}, {17.3, 36.5, false}, {15.6, 44, false}, {18, 46, false}, {6.01, 35.2, false},
      // Shifted.
      {12, 36, true}, {16.7, 36.5, true}, {15.2, 44, true}, {19.2, 42, true}, {6.1, 47.4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lon << "," << c.lat);
    geo_position p = degrees(c.lon, c.lat);
    const geo_position start = p;
    EXPECT_EQ(g.forward_shift(p), c.shifted);
    const grid::inverse_result r = g.inverse_shift(start);
    EXPECT_EQ(r.ok, c.shifted);
    if (!c.shifted) {
      EXPECT_EQ(p.x, start.x);
      EXPECT_EQ(r.position.x, start.x);
      EXPECT_EQ(r.position.y, start.y);
      EXPECT_EQ(r.corrections, 0);
    }
  }
}

TEST(NationalGrid, ZoneByCodeOrLongitude) {
  struct {
    int32_t code;
    double lon_deg;
    int32_t zone;
  } cases[] = {
      {kZoneWest, 14, kZoneWest}, {kZoneEast, 8, kZoneEast}, {0, 11.999, kZoneWest},
      {0, 12.001, kZoneEast},     {31, 8, kZoneWest},        {-1, 16, kZoneEast},
  };
  for (const auto& c : cases) EXPECT_EQ(national_grid_zone(c.code, c.lon_deg * kPi / 180), c.zone);
  EXPECT_EQ(national_grid_zone(0, kZoneBoundary), kZoneEast);
  EXPECT_EQ(national_grid_zone(0, std::nextafter(kZoneBoundary, 0.0)), kZoneWest);
}

TEST(NationalGrid, ProjectsTheCentralMeridianOntoTheFalseEasting) {
  // On the central meridian east is the false easting; north grows with the
  // latitude by about 111 km a degree at these latitudes.
  const grid_coordinates w = project_national_grid(kZoneWest, degrees(9, 45));
  const grid_coordinates e = project_national_grid(kZoneEast, degrees(15, 40));
  EXPECT_NEAR(w.east, 1500000, 1e-6);
  EXPECT_NEAR(e.east, 2520000, 1e-6);
  EXPECT_GT(w.north, 4980000);
  EXPECT_LT(w.north, 4990000);
  const grid_coordinates e1 = project_national_grid(kZoneEast, degrees(15, 41));
  EXPECT_NEAR(e1.north - e.north, 111000, 200);
  // The same point in the other zone lies about 6 degrees of easting apart.
  const grid_coordinates forced = project_national_grid(kZoneWest, degrees(12.5, 41.9));
  const grid_coordinates chosen = project_national_grid(0, degrees(12.5, 41.9));
  EXPECT_LT(forced.east, 1900000);
  EXPECT_GT(chosen.east, 2200000);
}

}  // namespace
}  // namespace velmo::fieldviewer
