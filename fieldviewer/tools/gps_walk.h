// A GPS receiver's walk, played as NMEA: the sentences of one fix (GGA,
// VTG, GSA, as a differential receiver sends them once a second), the
// WGS 84 position of a national grid point (the grid conversion inverted),
// the positions of a walk round a ring, and the ring of a parcel of a local
// database folder. The demo tool tvviewer-gps-walk plays them on a
// pseudo-terminal; the field viewer's tests feed their fixes with them.
//
// Sentences carry latitude and longitude with four decimals of minutes, as
// the receiver's decoder reads them, numbers in the "C" form, a valid
// checksum and CR LF. Pure functions, any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmo::fieldviewer {

struct walk_fix {
  double latitude = 0;   // degrees north
  double longitude = 0;  // degrees east
  int32_t quality = 2;   // DGPS
  int32_t satellites = 9;
  double hdop = 0.8;
  double altitude = 120.0;  // metres
  double course = 0;        // degrees, true
  double speed_kmh = 0;
  double utc_seconds = 0;  // of the day
};

std::string gga_sentence(const walk_fix& f);
std::string vtg_sentence(const walk_fix& f);
std::string gsa_sentence(const walk_fix& f);
// VTG, GGA and GSA of one fix.
std::string fix_sentences(const walk_fix& f);

struct grid_point {
  double east = 0;
  double north = 0;
};

// The WGS 84 position (degrees) whose point conversion (zone by longitude)
// gives `p` within about 0.2 m; false when none near it converts.
bool grid_to_wgs84(const grid_point& p, double& latitude, double& longitude);

// The positions of a walk round the ring (a closing repeat of the first
// vertex is ignored) and back to its start: `stand` positions at each
// vertex, then steps of at most `step` metres along each side.
std::vector<grid_point> walk_round(const std::vector<grid_point>& ring, double step, int stand);

// The outer ring of parcel `id` (ID_PARTICELLA) of the ".slt" parcel files
// ("*tolmpart*.slt") of a local database folder; empty when none has it.
std::vector<grid_point> parcel_ring(const std::string& folder, int32_t id);

}  // namespace velmo::fieldviewer
