// The GPS walk: sentences as NMEA writes them and as the receiver reads
// them back, national grid points turned into positions that convert back
// onto them, the walk round a ring, and the demo tool playing a walk round
// parcel 1001 of the demo to a receiver on its pseudo-terminal, mapped to
// COM1.
#include "fieldviewer/tools/gps_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

#include "fieldviewer/gps_receiver.h"
#include "fieldviewer/grid_conversion.h"
#include "fieldviewer/nmea.h"
#include "platform/base/registry.h"
#include "platform/base/temp_dir.h"
#include "platform/net/child_process.h"
#include "platform/serial/port_names.h"
#include "testsupport/gisserver.h"
#include "testsupport/program_run.h"

namespace velmo::fieldviewer {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

grid_point grid_of(double latitude, double longitude) {
  double north = latitude * kRadians, east = longitude * kRadians;
  EXPECT_TRUE(convert_point(north, east, u""));
  return {east, north};
}

TEST(GpsWalk, SentencesAsNmeaWritesThem) {
  walk_fix f;
  f.latitude = 48 + 7.038 / 60;
  f.longitude = 11 + 31.0 / 60;
  f.quality = 1;
  f.satellites = 8;
  f.hdop = 0.9;
  f.altitude = 545.4;
  f.utc_seconds = 12 * 3600 + 35 * 60 + 19;
  f.course = 54.7;
  f.speed_kmh = 10.2;
  // Checksums: the XOR of the bytes between "$" and "*".
  EXPECT_EQ(gga_sentence(f),
            "$GPGGA,123519.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,47.0,M,,*61\r\n");
  EXPECT_EQ(vtg_sentence(f), "$GPVTG,54.7,T,,M,5.5,N,10.2,K*65\r\n");
  const nmea_sentence gsa = decode_nmea(gsa_sentence(f));
  ASSERT_EQ(gsa.kind, nmea_kind::gsa);
  EXPECT_EQ(gsa.dop.fix_type, 3);
  EXPECT_EQ(gsa.dop.satellites[7], 17);
  EXPECT_EQ(gsa.dop.satellites[8], 0) << "eight satellites used";
}

TEST(GpsWalk, TheReceiverReadsThePositionsBack) {
  const struct {
    double latitude, longitude;
    int32_t quality;
  } cases[] = {
      {41.9, 12.5, 2},
      {45.5, 9.2, 1},
      {41.999999999, 14.99999999, 2},  // the minutes round to 60: carried
      {36.00002, 8.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latitude);
    walk_fix f;
    f.latitude = c.latitude;
    f.longitude = c.longitude;
    f.quality = c.quality;
    const nmea_sentence s = decode_nmea(gga_sentence(f));
    ASSERT_EQ(s.kind, nmea_kind::gga);
    // Four decimals of minutes: within 1e-4 / 60 / 2 degrees.
    EXPECT_NEAR(s.fix.latitude, c.latitude, 1e-6);
    EXPECT_NEAR(s.fix.longitude, c.longitude, 1e-6);
    EXPECT_EQ(s.fix.quality, c.quality);
  }
}

TEST(GpsWalk, GridPointsBecomePositionsThatConvertBack) {
  const grid_point cases[] = {
      {2479012.5, 4639611.25},  // the demo's first sheet, East zone
      {2480990.0, 4640390.0},
      {1510000.0, 5040000.0},  // West zone
      {2600000.0, 4000000.0},
  };
  for (const grid_point& p : cases) {
    SCOPED_TRACE(p.east);
    double latitude = 0, longitude = 0;
    ASSERT_TRUE(grid_to_wgs84(p, latitude, longitude));
    const grid_point back = grid_of(latitude, longitude);
    EXPECT_LT(std::hypot(back.east - p.east, back.north - p.north), 0.2);
  }
}

TEST(GpsWalk, AWalkStandsAtEachVertexAndStepsAlongTheSides) {
  const std::vector<grid_point> ring = {
      {2479000, 4639600}, {2479010, 4639600}, {2479010, 4639604}, {2479000, 4639600}};
  const std::vector<grid_point> walk = walk_round(ring, 4.0, 2);
  const std::vector<grid_point> expected = {{2479000, 4639600},
                                            {2479000, 4639600},
                                            {2479000 + 10.0 / 3, 4639600},
                                            {2479000 + 20.0 / 3, 4639600},
                                            {2479010, 4639600},
                                            {2479010, 4639600},
                                            {2479010, 4639604},
                                            {2479010, 4639604},
                                            {2479010 - 10.0 / 3, 4639604 - 4.0 / 3},
                                            {2479010 - 20.0 / 3, 4639604 - 8.0 / 3},
                                            {2479000, 4639600}};
  ASSERT_EQ(walk.size(), expected.size());
  for (size_t i = 0; i < walk.size(); ++i) {
    EXPECT_NEAR(walk[i].east, expected[i].east, 1e-6) << i;
    EXPECT_NEAR(walk[i].north, expected[i].north, 1e-6) << i;
  }
  EXPECT_TRUE(walk_round({}, 4.0, 2).empty());
}

double distance_to_ring(const grid_point& p, const std::vector<grid_point>& ring) {
  double best = 1e300;
  for (size_t i = 0; i < ring.size(); ++i) {
    const grid_point a = ring[i], b = ring[(i + 1) % ring.size()];
    const double dx = b.east - a.east, dy = b.north - a.north;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.east - a.east) * dx + (p.north - a.north) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(p.east - a.east - t * dx, p.north - a.north - t * dy));
  }
  return best;
}

TEST(GpsWalk, TheToolWalksRoundParcel1001OnItsPseudoTerminal) {
  platform::temp_dir demo;
  ASSERT_EQ(testing::gisserver_command({"demo", demo.file("demo.db")}), 0);
  const std::string campo = demo.file("campo");
  const std::vector<grid_point> ring = parcel_ring(campo, 1001);
  ASSERT_GE(ring.size(), 3u);
  for (const grid_point& p : ring) {
    // The first sheet, edges included (the corner parcel shares them).
    EXPECT_TRUE(p.east >= 2479000 && p.east <= 2480000) << p.east;
    EXPECT_TRUE(p.north >= 4639600 && p.north <= 4640400) << p.north;
  }

  platform::net::child_process tool;
  ASSERT_TRUE(tool.start(VELMO_GPS_WALK, {campo, "--port", "COM1", "--interval", "20", "--stand",
                                          "2", "--step", "2.5"}));
  std::string device, mapped;
  ASSERT_TRUE(tool.read_line(device, 20000));
  ASSERT_TRUE(tool.read_line(mapped, 5000));
  EXPECT_EQ(mapped, "COM1: " + device);
  EXPECT_EQ(platform::serial::serial_device_path("COM1:"), device);

  std::mutex mu;
  std::condition_variable cv;
  std::vector<GpsFixRecord> fixes;
  GpsCallbacks callbacks;
  callbacks.fix = [&](GpsFixRecord r) {
    std::lock_guard<std::mutex> lock(mu);
    fixes.push_back(r);
    cv.notify_all();
  };
  {
    CGpsReceiver gps(u"COM1:", 9600, false, callbacks);
    ASSERT_TRUE(gps.is_open());
    std::unique_lock<std::mutex> lock(mu);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return fixes.size() >= 60; }));
  }
  for (size_t i = 0; i < fixes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fixes[i].quality, 2);
    const grid_point at = grid_of(fixes[i].latitude, fixes[i].longitude);
    EXPECT_LT(distance_to_ring(at, ring), 0.3) << at.east << " " << at.north;
  }
  EXPECT_EQ(tool.terminate(5000), 0) << "SIGTERM ends the walk";
}

TEST(GpsWalk, SigtermRightAfterTheMappingEndsTheWalkCleanly) {
  platform::temp_dir demo;
  ASSERT_EQ(testing::gisserver_command({"demo", demo.file("demo.db")}), 0);
  for (int run = 0; run < 5; ++run) {
    platform::net::child_process tool;
    ASSERT_TRUE(tool.start(VELMO_GPS_WALK, {demo.file("campo"), "--port", "COM1"}));
    std::string device, mapped;
    ASSERT_TRUE(tool.read_line(device, 20000));
    ASSERT_TRUE(tool.read_line(mapped, 5000));
    EXPECT_EQ(tool.terminate(5000), 0) << "run " << run;
  }
}

TEST(GpsWalk, TheToolAnswersHelpAndRefusesBadInputWithItsUsage) {
  platform::temp_dir demo;
  ASSERT_EQ(testing::gisserver_command({"demo", demo.file("demo.db")}), 0);
  const std::string campo = demo.file("campo"), missing = demo.file("nessuna");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
    bool usage;
  } cases[] = {
      {{"--help"}, 0, "--parcel ID", true},
      {{campo, "--help"}, 0, "--interval MS", true},
      {{}, 2, "", true},
      {{missing}, 1, "tvviewer-gps-walk: no folder " + missing + "\n", false},
      {{missing, "--parcel", "1085"}, 1, "no folder " + missing, false},
      {{"--port", "COM1", campo}, 2, "FOLDER comes first", true},
      {{campo, "--bogus", "1"}, 2, "unknown option --bogus", true},
      {{campo, "--interval"}, 2, "--interval needs a value", true},
      {{campo, "--interval", "0"}, 2, "a value out of range", true},
      {{campo, "--step", "-1"}, 2, "a value out of range", true},
      {{campo, "--parcel", "4242"}, 1, "no parcel 4242 in " + campo, false},
  };
  for (const Case& c : cases) {
    const std::string what = c.args.empty() ? "(none)" : c.args.back();
    const testing::program_run r = testing::run_program(VELMO_GPS_WALK, c.args);
    EXPECT_EQ(r.code, c.code) << what << "\n" << r.text;
    EXPECT_NE(r.text.find(c.says), std::string::npos) << what << "\n" << r.text;
    EXPECT_EQ(r.text.find("usage: tvviewer-gps-walk FOLDER") != std::string::npos, c.usage)
        << what << "\n"
        << r.text;
  }
}

// COMn names the walk's device only while the walk runs: at its end, by
// its rounds or by SIGTERM, the name gets back what it named before.
TEST(GpsWalk, ThePortMappingGoesWhenTheWalkEnds) {
  platform::temp_dir demo;
  ASSERT_EQ(testing::gisserver_command({"demo", demo.file("demo.db")}), 0);
  struct Case {
    const char* what;
    const char* before;  // COM1's mapping before the walk, or none
    bool rounds;         // ends by its rounds, else by SIGTERM
  } cases[] = {
      {"a mapping of its own, by its rounds", nullptr, true},
      {"a mapping there before, by SIGTERM", "/dev/ttyUSB7", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(platform::registry_store().write([&](platform::registry_key& root) {
      platform::registry_key& key = root.make(platform::serial::kSerialPortsKey);
      if (c.before) key.set_value("COM1", c.before);
      else key.remove_value("COM1");
    }));
    const std::string unmapped = platform::serial::serial_device_path("COM1:");
    std::vector<std::string> args{demo.file("campo"), "--port", "COM1", "--interval", "1",
                                  "--stand",          "0"};
    if (c.rounds) args.insert(args.end(), {"--rounds", "1", "--step", "40"});
    platform::net::child_process tool;
    ASSERT_TRUE(tool.start(VELMO_GPS_WALK, args));
    std::string device, mapped;
    ASSERT_TRUE(tool.read_line(device, 20000));
    ASSERT_TRUE(tool.read_line(mapped, 5000));
    EXPECT_EQ(mapped, "COM1: " + device);
    EXPECT_EQ(platform::serial::serial_device_path("COM1:"), device);
    EXPECT_EQ(c.rounds ? tool.wait() : tool.terminate(5000), 0);
    EXPECT_EQ(platform::serial::serial_device_path("COM1:"), unmapped);
    if (c.before) {
      EXPECT_EQ(unmapped, c.before);
    }
  }
}

}  // namespace
}  // namespace velmo::fieldviewer
