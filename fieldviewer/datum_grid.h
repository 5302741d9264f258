// The Roma 1940 -> WGS 84 datum shift grid and the Gauss-Boaga projection.
//
// ConvDatumGrid holds 54 x 75 nodes, every 0.25 deg of longitude from 6 deg
// east and every 10' of latitude from 35 deg 10' north; each node holds the
// shift that turns Roma 1940 geographic coordinates into WGS 84 ones (WGS 84 =
// national + shift), or the no-value marker. Shifts are interpolated
// bilinearly; the inverse shift iterates the forward one. The cells come from
// the table compiled in from tools/datum_grid_table.inc (made by
// tools/make_datum_grid.py); the encoding is described in datum_grid.cpp.
//
// A grid is a plain value: build one, use it from one thread at a time (const
// use from several threads is safe). Positions are radians, x longitude and
// y latitude; grid coordinates are metres.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace velmo::fieldviewer {

inline constexpr double kPi = 3.14159265358979323846;
// Radians per arc-second.
inline constexpr double kRadiansPerArcSecond = 4.84813681109536e-6;

// Raised inside a conversion (grid not built, bad angle text, inverse shift
// that does not converge); the text conversion turns it into its result code.
class conversion_failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct geo_position {
  double x = 0;  // longitude, radians
  double y = 0;  // latitude, radians
};

struct grid_coordinates {
  double east = 0;
  double north = 0;
};

class ConvDatumGrid {
 public:
  static constexpr double kOriginLongitude = 0.10471975511965977;  // 6 deg
  static constexpr double kOriginLatitude = 0.6137741202846726;    // 35 deg 10'
  static constexpr double kColumnStep = 0.004363323129985824;      // 0.25 deg
  static constexpr double kRowStep = 0.002908882086657216;         // 10'
  static constexpr int32_t kColumns = 54;
  static constexpr int32_t kRows = 75;
  static constexpr float kNoValue = 64800000.0f;
  // Largest |WGS 84 - shifted| accepted by the inverse shift (0.0001").
  static constexpr double kInverseTolerance = 4.84813681109536e-10;
  static constexpr int kMaxCorrections = 5;

  struct cell {
    float dx;  // longitude shift, radians, or kNoValue
    float dy;  // latitude shift, radians, or kNoValue
  };

  struct inverse_result {
    bool ok = false;
    geo_position position;  // national position (the last estimate on failure)
    int corrections = 0;    // corrections applied
  };

  // Decodes the compiled-in table; conversion_failure when the cells cannot
  // be allocated.
  ConvDatumGrid();

  // Node (i, j): i the column (west to east), j the row (south to north).
  const cell& node(int32_t i, int32_t j) const { return cells_[size_t(j) * kColumns + size_t(i)]; }

  // National -> WGS 84 in place. False (position unchanged) outside the grid
  // or when one of the four surrounding nodes has no value.
  bool forward_shift(geo_position& p) const;
  // WGS 84 -> national. Not ok (with the estimate reached) when a forward
  // shift fails on the way; conversion_failure when five corrections have not
  // brought it within kInverseTolerance.
  inverse_result inverse_shift(geo_position wgs84) const;

 private:
  std::vector<cell> cells_;
};

// Gauss-Boaga zones: codes 32 (West, 9 deg, false easting 1,500,000 m) and
// 33 (East, 15 deg, 2,520,000 m); any other code chooses West below 12 deg
// east and East from 12 deg on.
inline constexpr int32_t kZoneWest = 32;
inline constexpr int32_t kZoneEast = 33;
inline constexpr double kZoneBoundary = 12 * kPi / 180;

// The zone a code and longitude select (kZoneWest or kZoneEast).
int32_t national_grid_zone(int32_t zone_code, double longitude);
// Projects a national (Roma 1940) position with Hirvonen's closed formulas on
// the International 1924 ellipsoid, scale 0.9996, false northing 0.
grid_coordinates project_national_grid(int32_t zone_code, geo_position national);

}  // namespace velmo::fieldviewer
