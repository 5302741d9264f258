// The records the GPS receiver hands to its owner, one per NMEA sentence
// kind. Each starts with its own byte size. They never leave the process, so
// they keep the natural layout (byte-packing them would leave doubles
// misaligned for anyone who takes a reference to a field). Plain values.
#pragma once

#include <cstdint>

namespace velmo::fieldviewer {

// From GGA.
struct GpsFixRecord {
  int32_t size = 80;
  double time = 0;       // hhmmss.ss, UTC
  double latitude = 0;   // degrees, always taken as north
  double longitude = 0;  // degrees, always taken as east
  int32_t quality = 0;   // 0 no fix, 1 GPS, 2 differential, ... 8 simulation
  int32_t satellites = 0;
  double hdop = 0;
  double altitude = 0;          // metres
  double geoid_separation = 0;  // metres
  double dgps_age = 0;          // seconds
  int32_t dgps_station = 0;
};

// From VTG.
struct GpsCourseRecord {
  int32_t size = 40;
  double course_true = 0;      // degrees
  double course_magnetic = 0;  // degrees
  double speed_knots = 0;
  double speed_kmh = 0;
};

// From GSA.
struct GpsDopRecord {
  int32_t size = 88;
  char mode = 0;         // 'A' or 'M' (' ' when the field is empty)
  int32_t fix_type = 0;  // 1 none, 2 two-dimensional, 3 three-dimensional
  int32_t satellites[12] = {};  // 0 where empty
  double pdop = 0;
  double hdop = 0;
  double vdop = 0;
};

struct GpsSatellite {
  int32_t number = 0;
  int32_t elevation = 0;  // degrees
  int32_t azimuth = 0;    // degrees
  int32_t snr = 0;        // dB
};

inline constexpr int kMaxSatellites = 12;

// One GSV cycle; entries beyond those reported stay 0.
struct GpsSatellitesRecord {
  int32_t size = 0;          // 204 once a cycle has started
  int32_t last_message = 0;  // number of the last message taken
  int32_t in_view = 0;
  GpsSatellite satellites[kMaxSatellites] = {};
};

static_assert(sizeof(GpsFixRecord) == 80);
static_assert(sizeof(GpsCourseRecord) == 40);
static_assert(sizeof(GpsDopRecord) == 88);
static_assert(sizeof(GpsSatellitesRecord) == 204);

}  // namespace velmo::fieldviewer
