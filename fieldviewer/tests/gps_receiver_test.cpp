#include "fieldviewer/gps_receiver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fieldviewer/tests/nmea_text.h"
#include "platform/base/clock.h"
#include "platform/base/codepage.h"
#include "platform/base/env.h"
#include "platform/base/fs.h"
#include "platform/base/registry.h"
#include "platform/base/temp_dir.h"
#include "platform/serial/port_names.h"
#include "platform/serial/pty_pair.h"
#include "testsupport/scoped_env.h"

namespace velmo::fieldviewer {
namespace {

using steady = std::chrono::steady_clock;
using platform::serial::line_settings;

const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
const std::string kVtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n";
const std::string kGsa = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n";
// What the receiver writes when asked to set the receiver up.
const std::string kSetup =
    "$LTC,1000,0*6A\r\n"
    "$PSRF103,00,00,01,01*25\r\n$PSRF103,01,00,00,01*25\r\n$PSRF103,02,00,01,01*27\r\n"
    "$PSRF103,03,00,01,01*26\r\n$PSRF103,04,00,01,01*21\r\n$PSRF103,05,00,01,01*20\r\n"
    "$PSRF103,06,00,00,01*22\r\n$PSRF103,07,00,00,01*23\r\n$PSRF103,08,00,00,01*2C\r\n"
    "$PSRF103,09,00,00,01*2D\r\n";

// What the callbacks saw, from the reader thread; waits are bounded.
struct recorder {
  std::mutex mu;
  std::condition_variable cv;
  std::vector<std::string> sentences;
  std::vector<GpsFixRecord> fixes;
  std::vector<GpsCourseRecord> courses;
  std::vector<GpsDopRecord> dops;
  std::vector<GpsSatellitesRecord> cycles;
  std::vector<double> positions;  // longitudes
  std::vector<std::string> messages;
  std::vector<int> silences;
  std::vector<std::string> losses;

  template <class T>
  void add(std::vector<T>& to, T v) {
    {
      std::lock_guard<std::mutex> g(mu);
      to.push_back(std::move(v));
    }
    cv.notify_all();
  }
  GpsCallbacks callbacks(int32_t interval = 0) {
    GpsCallbacks c;
    c.sentence = [this](const std::u16string& s) { add(sentences, platform::utf16_to_cp1252(s)); };
    c.fix = [this](GpsFixRecord r) { add(fixes, r); };
    c.course = [this](GpsCourseRecord r) { add(courses, r); };
    c.precision = [this](GpsDopRecord r) { add(dops, r); };
    c.satellites = [this](GpsSatellitesRecord r) { add(cycles, r); };
    c.position = [this](double lon, double, int32_t, double) { add(positions, lon); };
    c.position_interval = interval;
    c.show_message = [this](const std::string& m) { add(messages, m); };
    c.silent = [this] { add(silences, 1); };
    c.lost = [this](const std::string& why) { add(losses, why); };
    return c;
  }
  // Waits up to 5 s for `count` entries of `what`.
  template <class T>
  bool wait_for(const std::vector<T>& what, size_t count) {
    std::unique_lock<std::mutex> lock(mu);
    return cv.wait_for(lock, std::chrono::seconds(5), [&] { return what.size() >= count; });
  }
  template <class T>
  size_t count(const std::vector<T>& what) {
    std::lock_guard<std::mutex> g(mu);
    return what.size();
  }
};

bool wait_running(const CGpsReceiver& r) {
  const steady::time_point deadline = steady::now() + std::chrono::seconds(5);
  while (r.state() != CGpsReceiver::kRunning && steady::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return r.state() == CGpsReceiver::kRunning;
}

std::u16string wide(const std::string& s) { return platform::cp1252_to_utf16(s); }

class GpsReceiverPty : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pty.ok()); }
  recorder seen;  // outlives the receivers of each test
  platform::serial::pty_pair pty;
};

TEST_F(GpsReceiverPty, SentencesInBurstsAndByteByByteReachTheCallbacks) {
  CGpsReceiver gps(wide(pty.slave_path()), 9600, false, seen.callbacks());
  ASSERT_TRUE(gps.is_open());
  ASSERT_TRUE(wait_running(gps));

  const std::string gsv = nmea("GPGSV,1,1,02,07,40,083,46,13,17,308,41");
  ASSERT_TRUE(pty.send(kGga + kVtg + kGsa + gsv));
  ASSERT_TRUE(seen.wait_for(seen.sentences, 4));
  ASSERT_TRUE(seen.wait_for(seen.cycles, 1));
  {
    std::lock_guard<std::mutex> g(seen.mu);
    EXPECT_EQ(seen.sentences, (std::vector<std::string>{kGga, kVtg, kGsa, gsv}));
    ASSERT_EQ(seen.fixes.size(), 1u);
    EXPECT_NEAR(seen.fixes[0].latitude, 48.1173, 1e-12);
    ASSERT_EQ(seen.courses.size(), 1u);
    EXPECT_EQ(seen.courses[0].speed_kmh, 10.2);
    ASSERT_EQ(seen.dops.size(), 1u);
    EXPECT_EQ(seen.dops[0].satellites[7], 24);
    EXPECT_EQ(seen.cycles[0].in_view, 2);
    EXPECT_EQ(seen.cycles[0].satellites[1].number, 13);
  }

  // Noise, a bad checksum and an over-long line do not stop the reader.
  std::string bad = kGga;
  bad[8] = '7';
  ASSERT_TRUE(pty.send(std::string("\x00\xff\x13noise", 8) + bad + "$" + std::string(300, 'X') + "\r\n"));
  for (char c : kGga) ASSERT_TRUE(pty.send(std::string(1, c)));
  ASSERT_TRUE(seen.wait_for(seen.fixes, 2));
  ASSERT_TRUE(seen.wait_for(seen.sentences, 6));
  std::lock_guard<std::mutex> g(seen.mu);
  EXPECT_EQ(seen.fixes.size(), 2u);
  EXPECT_EQ(seen.sentences[4], bad);  // read, traced, not decoded
  EXPECT_EQ(seen.sentences[5], kGga);
  EXPECT_EQ(seen.messages, std::vector<std::string>{});
}

TEST_F(GpsReceiverPty, PositionCallbackRespectsItsIntervalOnTheReplaceableClock) {
  platform::manual_clock clock;
  platform::scoped_clock use(clock);
  CGpsReceiver gps(wide(pty.slave_path()), 4800, false, seen.callbacks(2));
  ASSERT_TRUE(wait_running(gps));
  // Each GGA is followed by a VTG: once its course has come, the GGA's
  // position callback has had its turn.
  struct {
    int64_t advance_ms;
    size_t positions;
  } steps[] = {{0, 1}, {0, 1}, {1999, 1}, {1, 2}, {500, 2}, {3000, 3}, {2000, 4}};
  size_t round = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(::testing::Message() << "step " << round);
    clock.advance_ms(s.advance_ms);
    ASSERT_TRUE(pty.send(kGga + kVtg));
    ++round;
    ASSERT_TRUE(seen.wait_for(seen.courses, round));
    EXPECT_EQ(seen.count(seen.positions), s.positions);
    EXPECT_EQ(seen.count(seen.fixes), round);
  }
}

// Silence is measured on the replaceable clock; the reader looks at it
// whenever a read returns (a read with nothing to read ends within about a
// second), so 1.5 s of waiting lets it look at least once.
TEST_F(GpsReceiverPty, ASilentLineIsToldOncePerSilence) {
  platform::manual_clock clock;
  platform::scoped_clock use(clock);
  GpsCallbacks callbacks = seen.callbacks();
  callbacks.silence_ms = 3000;
  CGpsReceiver gps(wide(pty.slave_path()), 9600, false, callbacks);
  ASSERT_TRUE(wait_running(gps));
  ASSERT_TRUE(pty.send(kGga));
  ASSERT_TRUE(seen.wait_for(seen.fixes, 1));
  const struct {
    int64_t advance_ms;
    bool sentence_first;  // a sentence before the clock moves
    size_t silences;
  } steps[] = {
      {2999, false, 0},   // not yet
      {1, false, 1},      // the limit
      {10000, false, 1},  // told once
      {2999, true, 1},    // a sentence starts the count again
      {1, false, 2},
  };
  size_t round = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(::testing::Message() << "step " << round++);
    if (s.sentence_first) {
      const size_t fixes = seen.count(seen.fixes);
      ASSERT_TRUE(pty.send(kGga));
      ASSERT_TRUE(seen.wait_for(seen.fixes, fixes + 1));
    }
    clock.advance_ms(s.advance_ms);
    if (s.silences > seen.count(seen.silences)) {
      EXPECT_TRUE(seen.wait_for(seen.silences, s.silences));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    EXPECT_EQ(seen.count(seen.silences), s.silences);
  }
  EXPECT_TRUE(gps.is_open()) << "a silent line keeps its port";
  EXPECT_EQ(seen.count(seen.losses), 0u);
}

TEST_F(GpsReceiverPty, SetUpSentencesAreWrittenWhenAsked) {
  {
    CGpsReceiver quiet(wide(pty.slave_path()), 9600, false, seen.callbacks());
    ASSERT_TRUE(quiet.is_open());
    EXPECT_EQ(pty.receive(1, 300), "");
  }
  CGpsReceiver gps(wide(pty.slave_path()), 9600, true, seen.callbacks());
  ASSERT_TRUE(gps.is_open());
  ASSERT_EQ(kSetup.size(), 16u + 10 * 25);
  EXPECT_EQ(pty.receive(kSetup.size() + 1, 1000), kSetup);
}

TEST_F(GpsReceiverPty, AnXoffFromTheLineHoldsNothingBack) {
  // Line noise or the receiver sent XOFF before the port was opened, while
  // the terminal's settings had software flow control on: the port opens
  // without it, so the set-up sentences go out at once, and the settings
  // found come back when it stops.
  ASSERT_TRUE(pty.send("\x13"));
  line_settings found;
  ASSERT_TRUE(pty.get_slave_line(found));
  ASSERT_TRUE(found.xon_xoff_output);
  {
    // The line takes the XOFF in a moment of its own: once a write no
    // longer goes out, it has.
    platform::serial::serial_port probe;
    ASSERT_TRUE(probe.open(pty.slave_path()));
    ASSERT_TRUE(probe.set_timeouts({0, 0, 0, 0, 50}));
    const steady::time_point t0 = steady::now();
    while (probe.write("x", 1) == 1 && steady::now() - t0 < std::chrono::seconds(5)) {
    }
    ASSERT_EQ(probe.write("x", 1), 0);
  }
  pty.receive(1000, 100);  // what the probe sent
  CGpsReceiver gps(wide(pty.slave_path()), 9600, true, seen.callbacks());
  ASSERT_TRUE(gps.is_open());
  EXPECT_EQ(pty.receive(kSetup.size() + 1, 2000), kSetup);
  line_settings running;
  ASSERT_TRUE(pty.get_slave_line(running));
  EXPECT_FALSE(running.xon_xoff_output);
  EXPECT_FALSE(running.xon_xoff_input);
  ASSERT_TRUE(wait_running(gps));
  EXPECT_TRUE(gps.Stop());
  line_settings after;
  ASSERT_TRUE(pty.get_slave_line(after));
  EXPECT_EQ(after.native, found.native);
  EXPECT_EQ(seen.count(seen.messages), 0u);
}

TEST_F(GpsReceiverPty, StopIsPromptAndPutsBackTheLineSettingsFound) {
  line_settings found;
  ASSERT_TRUE(pty.set_distinctive_line(found));

  CGpsReceiver gps(wide(pty.slave_path()), 0, false, seen.callbacks());
  ASSERT_TRUE(wait_running(gps));
  line_settings running;
  ASSERT_TRUE(pty.get_slave_line(running));
  EXPECT_EQ(running.baud, 4800u);
  EXPECT_EQ(running.stop_bits, 1);
  EXPECT_FALSE(running.parity_check);
  EXPECT_TRUE(running.binary);

  // Nothing arrives: the stop must not wait for a byte.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const steady::time_point t0 = steady::now();
  EXPECT_TRUE(gps.Stop());
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(steady::now() - t0).count(), 1000);
  EXPECT_EQ(gps.state(), CGpsReceiver::kStopped);
  EXPECT_FALSE(gps.is_open());
  EXPECT_TRUE(gps.Stop());  // nothing left to stop

  line_settings after;
  ASSERT_TRUE(pty.get_slave_line(after));
  EXPECT_EQ(after.native, found.native);
  EXPECT_EQ(seen.count(seen.messages), 0u);
}

TEST_F(GpsReceiverPty, ComPortNamesReachTheConfiguredDevice) {
  platform::temp_dir dir;
  velmo::testing::scoped_env registry("VELMO_REGISTRY", dir.file("registry"));
  const std::string path = pty.slave_path();
  ASSERT_TRUE(platform::registry_store().write(
      [&](platform::registry_key& root) { root.make(platform::serial::kSerialPortsKey).set_value("COM4", path); }));
  {
    CGpsReceiver gps(u"COM4:", 9600, false, seen.callbacks());
    ASSERT_TRUE(gps.is_open());
    ASSERT_TRUE(pty.send(kGga));
    EXPECT_TRUE(seen.wait_for(seen.fixes, 1));
  }  // the destructor stops the running receiver
  EXPECT_EQ(seen.count(seen.messages), 0u);
}

TEST(GpsReceiver, ReadFailuresAreShownOnceAndOnlyWithShowErrors) {
  for (const bool show_errors : {true, false}) {
    SCOPED_TRACE(show_errors);
    recorder seen;
    auto pty = std::make_unique<platform::serial::pty_pair>();
    ASSERT_TRUE(pty->ok());
    GpsCallbacks callbacks = seen.callbacks();
    callbacks.show_errors = show_errors;
    CGpsReceiver gps(wide(pty->slave_path()), 9600, false, callbacks);
    ASSERT_TRUE(gps.is_open());
    ASSERT_TRUE(pty->send(kGga));
    ASSERT_TRUE(seen.wait_for(seen.fixes, 1));
    // The device goes away: every read fails from now on, about ten a second.
    pty.reset();
    if (show_errors) {
      ASSERT_TRUE(seen.wait_for(seen.messages, 1));
      EXPECT_EQ(seen.messages.front(), "ReadFile failed");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(seen.count(seen.messages), show_errors ? 1u : 0u);
    EXPECT_TRUE(gps.Stop()) << "failing reads do not hold the stop back";
    EXPECT_EQ(seen.count(seen.messages), show_errors ? 1u : 0u);
  }
}

// The terminal closed under the receiver: told once, the port closed and
// the thread ended, so the owner can start a receiver again.
TEST(GpsReceiver, AClosedTerminalIsToldOnceAndFreesThePort) {
  recorder seen;
  auto pty = std::make_unique<platform::serial::pty_pair>();
  ASSERT_TRUE(pty->ok());
  const std::string path = pty->slave_path();
  GpsCallbacks callbacks = seen.callbacks();
  callbacks.show_errors = false;
  CGpsReceiver gps(wide(path), 9600, false, callbacks);
  ASSERT_TRUE(wait_running(gps));
  ASSERT_TRUE(pty->send(kGga));
  ASSERT_TRUE(seen.wait_for(seen.fixes, 1));
  pty.reset();
  ASSERT_TRUE(seen.wait_for(seen.losses, 1));
  {
    std::lock_guard<std::mutex> g(seen.mu);
    EXPECT_EQ(seen.losses.front(), "la porta \"" + path + "\" (" + path +
                                       ") non risponde pi\xF9: ricevitore scollegato o chiuso");
  }
  const steady::time_point deadline = steady::now() + std::chrono::seconds(5);
  while (gps.state() != CGpsReceiver::kStopped && steady::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(gps.state(), CGpsReceiver::kStopped);
  EXPECT_FALSE(gps.is_open());
  EXPECT_TRUE(gps.Stop());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(seen.count(seen.losses), 1u);
  EXPECT_EQ(seen.count(seen.messages), 0u) << "no box without show_errors";

  // A new terminal, a new receiver.
  platform::serial::pty_pair again;
  ASSERT_TRUE(again.ok());
  CGpsReceiver next(wide(again.slave_path()), 9600, false, seen.callbacks());
  ASSERT_TRUE(wait_running(next));
  ASSERT_TRUE(again.send(kGga));
  EXPECT_TRUE(seen.wait_for(seen.fixes, 2));
}

TEST(GpsReceiver, OpeningFailuresShowOneMessageThenStartFailed) {
  platform::serial::pty_pair pty;
  ASSERT_TRUE(pty.ok());
  line_settings before;
  ASSERT_TRUE(pty.get_slave_line(before));
  platform::temp_dir dir;
  ASSERT_TRUE(platform::write_file_atomic(dir.file("plain"), "not a port"));
  struct {
    std::string port;
    int32_t baud;
    const char* first;
    std::string reason;  // after the port's name
  } cases[] = {
      {"/nonexistent/ttyS3", 9600, "CreateFile failed",
       "nessun dispositivo /nonexistent/ttyS3 per questa porta"},
      {"", 9600, "CreateFile failed", "nessuna porta impostata"},
      {dir.file("plain"), 9600, "GetCommState failed",
       dir.file("plain") + " non \xE8 una porta seriale"},
      {pty.slave_path(), 12345, "SetCommState failed",
       "velocit\xE0 12345 non accettata da " + pty.slave_path()},
      {pty.slave_path(), -9600, "SetCommState failed",
       "velocit\xE0 -9600 non accettata da " + pty.slave_path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    recorder seen;
    {
      CGpsReceiver gps(wide(c.port), c.baud, true, seen.callbacks());
      EXPECT_FALSE(gps.is_open());
      EXPECT_EQ(gps.state(), CGpsReceiver::kStopped);
    }  // and nothing more from the destructor
    EXPECT_EQ(seen.messages, (std::vector<std::string>{c.first, "GPS_Start failed!! Porta \"" +
                                                                    c.port + "\": " + c.reason}));
  }
  line_settings after;
  ASSERT_TRUE(pty.get_slave_line(after));
  EXPECT_EQ(after.native, before.native);
  EXPECT_EQ(pty.receive(1, 100), "");  // no set-up sentences on a port that failed
}

}  // namespace
}  // namespace velmo::fieldviewer
