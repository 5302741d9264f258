#include "fieldviewer/nmea.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fieldviewer/tests/nmea_text.h"

namespace velmo::fieldviewer {
namespace {

TEST(NmeaDecode, StandardGgaExample) {
  const std::string s = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
  ASSERT_EQ(s, nmea("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
  const nmea_sentence d = decode_nmea(s);
  ASSERT_EQ(d.kind, nmea_kind::gga);
  EXPECT_EQ(d.fix.size, int32_t(sizeof(GpsFixRecord)));
  EXPECT_EQ(d.fix.time, 123519);
  EXPECT_NEAR(d.fix.latitude, 48.1173, 1e-12);
  EXPECT_NEAR(d.fix.longitude, 11 + 31.0 / 60, 1e-12);
  EXPECT_NEAR(d.fix.longitude, 11.5167, 1e-4);
  EXPECT_EQ(d.fix.quality, 1);
  EXPECT_EQ(d.fix.satellites, 8);
  EXPECT_EQ(d.fix.hdop, 0.9);
  EXPECT_EQ(d.fix.altitude, 545.4);
  EXPECT_EQ(d.fix.geoid_separation, 46.9);
  EXPECT_EQ(d.fix.dgps_age, 0);
  EXPECT_EQ(d.fix.dgps_station, 0);
}

TEST(NmeaDecode, GgaFieldVariants) {
  struct {
    const char* body;
    double lat, lon;
    int32_t quality, satellites;
    double altitude;
  } cases[] = {
      // Hemisphere letters are not read.
      {"GPGGA,123519,4807.038,S,01131.000,W,1,08,0.9,545.4,M,46.9,M,,", 48.1173, 11 + 31.0 / 60, 1, 8, 545.4},
      // No fix: empty position fields.
      {"GPGGA,123519,,,,,0,00,,,M,,M,,", 0, 0, 0, 0, 0},
      // Minutes cut to seven characters.
      {"GPGGA,1,4807.0381999,N,01131.0009999,E,2,12,1,1.5,M,0,M,3.5,0120", 48 + 7.0381 / 60, 11 + 31.0009 / 60, 2,
       12, 1.5},
      // A leading blank in a number; a sentence that ends early.
      {"GPGGA,1,4530.000,N,00912.000,E, 4", 45.5, 9.2, 4, 0, 0},
      {"GPGGA", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const nmea_sentence d = decode_nmea(nmea(c.body));
    ASSERT_EQ(d.kind, nmea_kind::gga);
    EXPECT_NEAR(d.fix.latitude, c.lat, 1e-12);
    EXPECT_NEAR(d.fix.longitude, c.lon, 1e-12);
    EXPECT_EQ(d.fix.quality, c.quality);
    EXPECT_EQ(d.fix.satellites, c.satellites);
    EXPECT_EQ(d.fix.altitude, c.altitude);
  }
  const nmea_sentence dgps = decode_nmea(nmea("GPGGA,1,4807.0381999,N,01131.0009999,E,2,12,1,1.5,M,0,M,3.5,0120"));
  EXPECT_EQ(dgps.fix.dgps_age, 3.5);
  EXPECT_EQ(dgps.fix.dgps_station, 120);
}

TEST(NmeaDecode, SentencesThatAreNotDecoded) {
  const std::string good = nmea("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
  std::string bad_sum = good;
  bad_sum[bad_sum.find('*') + 2] = bad_sum[bad_sum.find('*') + 2] == '0' ? '1' : '0';
  std::string changed = good;
  changed[8] = '9';  // a digit of the time, checksum kept
  struct {
    std::string sentence;
    nmea_kind kind;
  } cases[] = {
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n",
       nmea_kind::invalid},  // no "*"
      {bad_sum, nmea_kind::invalid},
      {changed, nmea_kind::invalid},
      {"$GPGGA,1*\r\n", nmea_kind::invalid},
      {"$GPGGA,1*4\r\n", nmea_kind::invalid},
      {"$GPGGA,1*G0\r\n", nmea_kind::invalid},
      {"GPGGA,1*00\r\n", nmea_kind::invalid},
      {"", nmea_kind::invalid},
      // Longer than the split copy once every empty field holds its blank.
      {nmea("GPGSA" + std::string(94, ',')), nmea_kind::invalid},
      {nmea("GPGSA" + std::string(47, ',')), nmea_kind::gsa},
      {nmea("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"), nmea_kind::other},
      // Only the talkers of satellite systems.
      {nmea("BDGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), nmea_kind::other},
      {nmea("IIVTG,054.7,T,034.4,M,005.5,N,010.2,K"), nmea_kind::other},
      {nmea("GPGGAX,123519"), nmea_kind::other},
      // Lower-case checksum digits, no line end.
      {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48", nmea_kind::vtg},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_nmea(c.sentence).kind, c.kind) << c.sentence;
  EXPECT_EQ(decode_nmea("$GPGSV,1,1,00*79").kind, nmea_kind::gsv);
  EXPECT_EQ(decode_nmea("$GPGSV,1,1,00*79").kind, decode_nmea(nmea("GPGSV,1,1,00")).kind);
}

TEST(NmeaDecode, VtgAndGsa) {
  const nmea_sentence v = decode_nmea("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n");
  ASSERT_EQ(v.kind, nmea_kind::vtg);
  EXPECT_EQ(v.course.size, int32_t(sizeof(GpsCourseRecord)));
  EXPECT_EQ(v.course.course_true, 54.7);
  EXPECT_EQ(v.course.course_magnetic, 34.4);
  EXPECT_EQ(v.course.speed_knots, 5.5);
  EXPECT_EQ(v.course.speed_kmh, 10.2);

  const nmea_sentence a = decode_nmea("$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n");
  ASSERT_EQ(a.kind, nmea_kind::gsa);
  EXPECT_EQ(a.dop.size, int32_t(sizeof(GpsDopRecord)));
  EXPECT_EQ(a.dop.mode, 'A');
  EXPECT_EQ(a.dop.fix_type, 3);
  const int32_t sats[12] = {4, 5, 0, 9, 12, 0, 0, 24, 0, 0, 0, 0};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(a.dop.satellites[k], sats[k]) << k;
  EXPECT_EQ(a.dop.pdop, 2.5);
  EXPECT_EQ(a.dop.hdop, 1.3);
  EXPECT_EQ(a.dop.vdop, 2.1);

  const nmea_sentence empty = decode_nmea(nmea("GPGSA,,1"));
  EXPECT_EQ(empty.dop.mode, ' ');
  EXPECT_EQ(empty.dop.fix_type, 1);
  EXPECT_EQ(empty.dop.vdop, 0);
}

// "GPGSV,<messages>,<number>,<in view>" and satellites from `first` on, four
// at most, numbered first, first + 1...
std::string gsv(int messages, int number, int in_view, int first, int count,
                std::string_view talker = "GP") {
  std::string body = std::string(talker) + "GSV," + std::to_string(messages) + "," +
                     std::to_string(number) + "," + std::to_string(in_view);
  for (int k = 0; k < count; ++k) {
    const int n = first + k;
    body += "," + std::to_string(n) + "," + std::to_string(10 + n) + "," + std::to_string(100 + n) + "," +
            std::to_string(30 + n);
  }
  return nmea(body);
}

TEST(NmeaGsvCycle, CyclesInOrderOutOfOrderInterruptedEmptyAndOverfull) {
  const std::string gga = nmea("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
  struct {
    const char* name;
    std::vector<std::string> sentences;
    std::vector<int> in_view_of_delivered;
    int entries;  // entries filled in the last record delivered
  } cases[] = {
      {"in order", {gsv(3, 1, 11, 1, 4), gsv(3, 2, 11, 5, 4), gsv(3, 3, 11, 9, 3)}, {11}, 11},
      {"out of order", {gsv(3, 1, 11, 1, 4), gsv(3, 3, 11, 9, 3), gsv(3, 2, 11, 5, 4)}, {}, 0},
      {"interrupted", {gsv(2, 1, 6, 1, 4), gga, gsv(2, 2, 6, 5, 2)}, {}, 0},
      {"interrupted by a bad sentence", {gsv(2, 1, 6, 1, 4), "$GPGGA,1*00\r\n", gsv(2, 2, 6, 5, 2)}, {}, 0},
      {"restarted", {gsv(2, 1, 6, 1, 4), gsv(2, 1, 6, 1, 4), gsv(2, 2, 6, 5, 2)}, {6}, 6},
      {"in view changes", {gsv(2, 1, 6, 1, 4), gsv(2, 2, 7, 5, 3)}, {}, 0},
      {"no satellites", {nmea("GPGSV,1,1,00")}, {0}, 0},
      {"two cycles", {gsv(1, 1, 3, 1, 3), gga, gsv(1, 1, 2, 1, 2)}, {3, 2}, 2},
      {"more than twelve",
       {gsv(4, 1, 14, 1, 4), gsv(4, 2, 14, 5, 4), gsv(4, 3, 14, 9, 4), gsv(4, 4, 14, 13, 2)},
       {14},
       12},
      {"far more in view than sent", {gsv(1, 1, 40, 1, 4)}, {40}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gsv_cycle cycle;
    std::vector<int> delivered;
    GpsSatellitesRecord last;
    for (const std::string& s : c.sentences)
      if (cycle.feed(decode_nmea(s))) {
        delivered.push_back(cycle.record().in_view);
        last = cycle.record();
      }
    EXPECT_EQ(delivered, c.in_view_of_delivered);
    if (delivered.empty()) continue;
    EXPECT_EQ(last.size, 204);
    int filled = 0;
    for (int k = 0; k < kMaxSatellites; ++k) {
      if (last.satellites[k].number == 0) continue;
      ++filled;
      EXPECT_EQ(last.satellites[k].number, k + 1);
      EXPECT_EQ(last.satellites[k].elevation, 10 + k + 1);
      EXPECT_EQ(last.satellites[k].azimuth, 100 + k + 1);
      EXPECT_EQ(last.satellites[k].snr, 30 + k + 1);
    }
    EXPECT_EQ(filled, c.entries);
  }
}

TEST(NmeaDecode, EverySatelliteSystemsTalkerDecodesAlike) {
  // A receiver of several systems says GN for the fix it makes of them all,
  // and its own talker for each system's satellites.
  const std::string bodies[] = {
      "GGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
      "VTG,054.7,T,034.4,M,005.5,N,010.2,K",
      "GSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1",
      "GSV,1,1,02,07,40,083,46,13,17,308,41",
  };
  for (const char* talker : {"GN", "GL", "GA", "GB", "GQ"}) {
    for (const std::string& body : bodies) {
      SCOPED_TRACE(talker + body);
      const nmea_sentence gp = decode_nmea(nmea("GP" + body));
      const nmea_sentence other = decode_nmea(nmea(talker + body));
      ASSERT_NE(gp.kind, nmea_kind::other);
      EXPECT_EQ(other.kind, gp.kind);
      EXPECT_EQ(std::string(other.talker, 2), talker);
      EXPECT_EQ(std::string(gp.talker, 2), "GP");
      EXPECT_EQ(std::memcmp(&other.fix, &gp.fix, sizeof gp.fix), 0);
      EXPECT_EQ(std::memcmp(&other.course, &gp.course, sizeof gp.course), 0);
      EXPECT_EQ(std::memcmp(&other.dop, &gp.dop, sizeof gp.dop), 0);
      EXPECT_EQ(std::memcmp(&other.gsv, &gp.gsv, sizeof gp.gsv), 0);
    }
  }
}

TEST(NmeaGsvCycle, TheTalkersCyclesOfOneRunAddUp) {
  const std::string gga = nmea("GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
  // GPS satellites numbered from 1, GLONASS from 65, Galileo from 301.
  const std::string gp8 = gsv(2, 1, 8, 1, 4) + gsv(2, 2, 8, 5, 4);
  const std::string gl6 = gsv(2, 1, 6, 65, 4, "GL") + gsv(2, 2, 6, 69, 2, "GL");
  struct {
    const char* name;
    std::vector<std::string> sentences;
    std::vector<int> in_view_of_delivered;
    std::vector<int> numbers;  // of the entries of the last record delivered
  } cases[] = {
      {"GPS, then GLONASS", {gp8, gl6}, {8, 14}, {1, 2, 3, 4, 5, 6, 7, 8, 65, 66, 67, 68}},
      {"three systems",
       {gsv(1, 1, 3, 1, 3), gsv(1, 1, 2, 65, 2, "GL"), gsv(1, 1, 4, 301, 4, "GA")},
       {3, 5, 9},
       {1, 2, 3, 65, 66, 301, 302, 303, 304}},
      {"a fix between runs", {gp8, gga, gl6}, {8, 6}, {65, 66, 67, 68, 69, 70}},
      {"the next run without a fix between", {gp8, gl6, gp8}, {8, 14, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"a cycle cut off by another talker's",
       {gsv(2, 1, 8, 1, 4), gl6, gsv(2, 2, 8, 5, 4)},
       {6},
       {65, 66, 67, 68, 69, 70}},
      {"GN satellites", {gsv(1, 1, 2, 7, 2, "GN")}, {2}, {7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gsv_cycle cycle;
    std::vector<int> delivered;
    GpsSatellitesRecord last;
    for (const std::string& run : c.sentences) {
      // Each string may hold several sentences.
      for (size_t at = 0; at < run.size();) {
        const size_t end = run.find('\n', at) + 1;
        if (cycle.feed(decode_nmea(run.substr(at, end - at)))) {
          delivered.push_back(cycle.record().in_view);
          last = cycle.record();
        }
        at = end;
      }
    }
    EXPECT_EQ(delivered, c.in_view_of_delivered);
    std::vector<int> numbers;
    for (const GpsSatellite& sat : last.satellites)
      if (sat.number != 0) numbers.push_back(sat.number);
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(last.size, 204);
  }
}

TEST(NmeaAssembler, SentencesFromNoisyStreams) {
  const std::string a = nmea("GPGGA,1,4807.038,N,01131.000,E,1,08");
  const std::string b = nmea("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
  struct {
    const char* name;
    std::string stream;
    std::vector<std::string> sentences;
  } cases[] = {
      {"plain", a + b, {a, b}},
      {"noise before", std::string("\x00\xff garbage\r\n", 13) + a, {a}},
      {"binary inside", a.substr(0, 10) + std::string("\x01\x80", 2) + a.substr(10) + b, {b}},
      {"restart at $", a.substr(0, 12) + a, {a}},
      {"too long", "$" + std::string(150, 'A') + "\r\n" + a, {a}},
      {"longest kept", "$" + std::string(kMaxSentenceBytes - 2, 'A') + "\n", {"$" + std::string(kMaxSentenceBytes - 2, 'A') + "\n"}},
      {"one too long", "$" + std::string(kMaxSentenceBytes - 1, 'A') + "\n", {}},
      {"no line end yet", a + b.substr(0, b.size() - 1), {a}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nmea_assembler asm_;
    std::vector<std::string> got;
    for (char byte : c.stream)
      if (asm_.feed(byte)) got.push_back(asm_.sentence());
    EXPECT_EQ(got, c.sentences);
  }
}

}  // namespace
}  // namespace velmo::fieldviewer
