// The compiled-in grid table (tools/datum_grid_table.inc) holds 4050 entries
// in node order (row j from the south, then column i from the west: entry
// j * 54 + i), each two 32-bit floats (a, b). A node's shifts in arc-seconds
// are (a + 123) / 3 / 100 for the longitude and (b + 456) / 5 / 100 for the
// latitude; they are turned into radians and kept as 32-bit floats. An entry
// holding the marker 64800000.0 is a node without value and is kept as the
// marker, undecoded.
#include "fieldviewer/datum_grid.h"

#include <cmath>
#include <new>

namespace velmo::fieldviewer {
namespace {

struct table_entry {
  float a;
  float b;
};

constexpr float kNoValue = ConvDatumGrid::kNoValue;
constexpr table_entry kTable[] = {
#include "fieldviewer/tools/datum_grid_table.inc"
};
static_assert(std::size(kTable) == size_t(ConvDatumGrid::kColumns) * ConvDatumGrid::kRows);

float decode(float stored, double offset, double divisor) {
  if (stored == kNoValue) return kNoValue;
  return float((double(stored) + offset) / divisor / 100 * kRadiansPerArcSecond);
}

// International 1924: second eccentricity squared, polar radius of curvature.
constexpr double kSecondEccentricity2 = 0.006768170197;
constexpr double kPolarRadius = 6399936.608;
constexpr double kScale = 0.9996;
constexpr double kMeridianWest = 0.15707963267948966;  // 9 deg
constexpr double kMeridianEast = 0.2617993877991494;   // 15 deg
constexpr double kFalseEastingWest = 1500000;
constexpr double kFalseEastingEast = 2520000;

}  // namespace

ConvDatumGrid::ConvDatumGrid() {
  try {
    cells_.resize(std::size(kTable));
  } catch (const std::bad_alloc&) {
    throw conversion_failure("datum grid: out of memory");
  }
  for (size_t k = 0; k < std::size(kTable); ++k)
    cells_[k] = {decode(kTable[k].a, 123, 3), decode(kTable[k].b, 456, 5)};
}

bool ConvDatumGrid::forward_shift(geo_position& p) const {
  const double fi = std::floor((p.x - kOriginLongitude) / kColumnStep);
  const double fj = std::floor((p.y - kOriginLatitude) / kRowStep);
  // Also false for NaN.
  if (!(fi >= 0 && fi < kColumns - 1 && fj >= 0 && fj < kRows - 1)) return false;
  const auto i = int32_t(fi), j = int32_t(fj);
  const cell& c00 = node(i, j);
  const cell& c10 = node(i + 1, j);
  const cell& c01 = node(i, j + 1);
  const cell& c11 = node(i + 1, j + 1);
  for (const cell* c : {&c00, &c10, &c01, &c11})
    if (c->dx == kNoValue) return false;
  const double u = (p.x - (i * kColumnStep + kOriginLongitude)) / kColumnStep;
  const double v = (p.y - (j * kRowStep + kOriginLatitude)) / kRowStep;
  const double w00 = (1 - u) * (1 - v), w10 = u * (1 - v), w01 = (1 - u) * v, w11 = u * v;
  p.x += w00 * c00.dx + w10 * c10.dx + w01 * c01.dx + w11 * c11.dx;
  p.y += w00 * c00.dy + w10 * c10.dy + w01 * c01.dy + w11 * c11.dy;
  return true;
}

ConvDatumGrid::inverse_result ConvDatumGrid::inverse_shift(geo_position wgs84) const {
  inverse_result r;
  r.position = wgs84;
  for (;;) {
    if (r.corrections == kMaxCorrections) throw conversion_failure("datum grid: inverse shift does not converge");
    geo_position t = r.position;
    if (!forward_shift(t)) return r;
    const double ex = wgs84.x - t.x, ey = wgs84.y - t.y;
    r.position.x += ex;
    r.position.y += ey;
    ++r.corrections;
    if (std::fabs(ex) <= kInverseTolerance && std::fabs(ey) <= kInverseTolerance) break;
  }
  r.ok = true;
  return r;
}

int32_t national_grid_zone(int32_t zone_code, double longitude) {
  if (zone_code == kZoneWest || zone_code == kZoneEast) return zone_code;
  return longitude < kZoneBoundary ? kZoneWest : kZoneEast;
}

grid_coordinates project_national_grid(int32_t zone_code, geo_position national) {
  const bool west = national_grid_zone(zone_code, national.x) == kZoneWest;
  const double phi = national.y;
  const double dl = national.x - (west ? kMeridianWest : kMeridianEast);
  const double cos_phi = std::cos(phi);
  const double v = std::sqrt(1 + kSecondEccentricity2 * cos_phi * cos_phi);
  const double xi = std::atan(std::tan(phi) / std::cos(v * dl));
  const double cos_xi = std::cos(xi);
  const double eta = std::tan(dl) * cos_xi / std::sqrt(1 + kSecondEccentricity2 * cos_xi * cos_xi);
  grid_coordinates g;
  g.east = kScale * kPolarRadius * std::log(eta + std::sqrt(1 + eta * eta)) +
           (west ? kFalseEastingWest : kFalseEastingEast);
  g.north = kScale * (6367654.50006 * xi - 16107.03468 * std::sin(2 * xi) + 16.97621 * std::sin(4 * xi) -
                      0.02227 * std::sin(6 * xi));
  return g;
}

}  // namespace velmo::fieldviewer
