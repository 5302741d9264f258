#include "platform/serial/serial_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/base/env.h"
#include "platform/base/fs.h"
#include "platform/base/registry.h"
#include "platform/base/temp_dir.h"
#include "platform/serial/port_names.h"
#include "platform/serial/pty_pair.h"
#include "platform/serial/termios_settings.h"

namespace platform::serial {
namespace {

using steady = std::chrono::steady_clock;

long elapsed_ms(steady::time_point since) {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(steady::now() - since).count());
}

TEST(SerialPortNames, ComNamesMapToConfiguredOrDefaultDevices) {
  temp_dir dir;
  const std::string old = env_get("VELMO_REGISTRY");
  env_set("VELMO_REGISTRY", dir.file("registry"));
  ASSERT_TRUE(registry_store().write([](registry_key& root) {
    root.make(kSerialPortsKey).set_value("com7", "/dev/ttyUSB0");
  }));
  struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"COM1", "/dev/ttyS0"},   {"COM1:", "/dev/ttyS0"}, {"com3:", "/dev/ttyS2"},
      {"COM12:", "/dev/ttyS11"}, {"COM255", "/dev/ttyS254"},
      {"COM7:", "/dev/ttyUSB0"},  // configured
      {"COM0", "COM0"},         {"COM256", "COM256"},    {"COM01", "COM01"},
      {"COMx", "COMx"},         {"COM", "COM"},          {"/dev/ttyACM0", "/dev/ttyACM0"},
  };
  for (const auto& c : cases) EXPECT_EQ(serial_device_path(c.name), c.path) << c.name;
  env_set("VELMO_REGISTRY", old);
}

TEST(SerialLineSettings, FramingRoundTripsThroughTermios) {
  // What a pseudo-terminal cannot hold (data bits, parity), on termios itself.
  termios base{};
  base.c_cflag = CS8 | CREAD;
  cfsetospeed(&base, B4800);
  cfsetispeed(&base, B4800);
  const line_settings found = detail::decode_termios(base);
  EXPECT_EQ(found.baud, 4800u);
  EXPECT_FALSE(found.binary);
  struct {
    uint8_t bits;
    char parity;
  } cases[] = {{5, 'N'}, {6, 'O'}, {7, 'E'}, {8, 'O'}, {8, 'N'}};
  for (const auto& c : cases) {
    line_settings s = found;
    s.data_bits = c.bits;
    s.parity = c.parity;
    s.binary = true;
    termios t{};
    ASSERT_TRUE(detail::encode_termios(s, t));
    const line_settings back = detail::decode_termios(t);
    EXPECT_EQ(back.data_bits, c.bits);
    EXPECT_EQ(back.parity, c.parity);
    EXPECT_TRUE(back.binary);
    EXPECT_EQ(back.baud, 4800u);
  }
}

class SerialPortPty : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    ASSERT_TRUE(port.open(pty.slave_path())) << port.last_error();
  }
  pty_pair pty;
  serial_port port;
};

TEST_F(SerialPortPty, LineSettingsChangeAndRestoreExactly) {
  line_settings start;
  ASSERT_TRUE(pty.set_distinctive_line(start));

  line_settings found;
  ASSERT_TRUE(port.get_line(found));
  EXPECT_EQ(found.baud, 19200u);
  EXPECT_EQ(found.stop_bits, 2);
  EXPECT_TRUE(found.parity_check);
  EXPECT_FALSE(found.binary);

  line_settings changed = found;
  changed.baud = 9600;
  changed.stop_bits = 1;
  changed.parity_check = false;
  changed.binary = true;
  ASSERT_TRUE(port.set_line(changed));
  line_settings now;
  ASSERT_TRUE(pty.get_slave_line(now));
  EXPECT_EQ(now.baud, 9600u);
  EXPECT_EQ(now.data_bits, 8);
  EXPECT_EQ(now.parity, 'N');
  EXPECT_EQ(now.stop_bits, 1);
  EXPECT_FALSE(now.parity_check);
  EXPECT_TRUE(now.binary);

  ASSERT_TRUE(port.set_line(found));
  line_settings back;
  ASSERT_TRUE(pty.get_slave_line(back));
  EXPECT_EQ(back.native, found.native);

  line_settings odd = found;
  odd.baud = 12345;
  EXPECT_FALSE(port.set_line(odd));
}

TEST_F(SerialPortPty, ReadsEndOnCountIntervalTotalOrAbort) {
  line_settings s;
  ASSERT_TRUE(port.get_line(s));
  s.binary = true;
  ASSERT_TRUE(port.set_line(s));

  // Total time-out with nothing on the line.
  ASSERT_TRUE(port.set_timeouts({0, 10, 200, 0, 0}));
  char buf[16];
  steady::time_point t0 = steady::now();
  EXPECT_EQ(port.read(buf, 1), 0);
  EXPECT_GE(elapsed_ms(t0), 190);
  EXPECT_LT(elapsed_ms(t0), 3000);

  // The count reached.
  ASSERT_TRUE(pty.send("abc"));
  ASSERT_TRUE(port.set_timeouts({0, 0, 5000, 0, 0}));
  EXPECT_EQ(port.read(buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "abc");

  // The interval after the last byte, long before the total.
  ASSERT_TRUE(port.set_timeouts({100, 0, 10000, 0, 0}));
  ASSERT_TRUE(pty.send("de"));
  t0 = steady::now();
  long n = port.read(buf, 10);
  if (n == 1) n += port.read(buf + 1, 9);  // the two bytes may arrive apart
  EXPECT_EQ(n, 2);
  EXPECT_EQ(std::string(buf, 2), "de");
  EXPECT_LT(elapsed_ms(t0), 5000);

  // "No wait" gives what is there at once, here nothing.
  ASSERT_TRUE(port.set_timeouts({kNoWait, 0, 0, 0, 0}));
  t0 = steady::now();
  EXPECT_EQ(port.read(buf, 4), 0);
  EXPECT_LT(elapsed_ms(t0), 1000);

  // An abort from another thread ends a long read at once.
  ASSERT_TRUE(port.set_timeouts({0, 0, 20000, 0, 0}));
  long aborted = -2;
  t0 = steady::now();
  std::thread reader([&] { aborted = port.read(buf, 1); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  port.abort_reads();
  reader.join();
  EXPECT_EQ(aborted, 0);
  EXPECT_LT(elapsed_ms(t0), 5000);
  // An abort with no read in progress ends the next one.
  port.purge(kPurgeRxAbort);
  t0 = steady::now();
  EXPECT_EQ(port.read(buf, 1), 0);
  EXPECT_LT(elapsed_ms(t0), 5000);
}

TEST_F(SerialPortPty, WritesReachTheDevice) {
  line_settings s;
  ASSERT_TRUE(port.get_line(s));
  s.binary = true;
  ASSERT_TRUE(port.set_line(s));
  ASSERT_TRUE(port.set_timeouts({0, 0, 0, 10, 1000}));
  EXPECT_EQ(port.write("$PSRF103\r\n", 10), 10);
  EXPECT_EQ(pty.receive(10, 5000), "$PSRF103\r\n");
}

TEST_F(SerialPortPty, SoftwareFlowControlOnlyWhenAsked) {
  // An XOFF the device sent before the port was set up has stopped the
  // line's output (a terminal's settings start with IXON). Without flow
  // control the output goes on at once and 0x11 and 0x13 are data; with it
  // they are eaten, XOFF stops writes and XON lets them go again.
  ASSERT_TRUE(pty.send("\x13"));
  line_settings found;
  ASSERT_TRUE(port.get_line(found));
  EXPECT_TRUE(found.xon_xoff_output);
  // The line takes the XOFF in a moment of its own: once a write no longer
  // goes out, it has.
  ASSERT_TRUE(port.set_timeouts({0, 0, 2000, 0, 50}));
  const steady::time_point t0 = steady::now();
  while (port.write("x", 1) == 1 && elapsed_ms(t0) < 5000) {
  }
  ASSERT_EQ(port.write("x", 1), 0);
  pty.receive(1000, 100);  // what went out before
  struct Case {
    bool output, input;
  };
  for (const Case c : {Case{false, false}, Case{true, true}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << "output " << c.output << " input " << c.input);
    line_settings s = found;
    s.binary = true;
    s.xon_xoff_output = c.output;
    s.xon_xoff_input = c.input;
    ASSERT_TRUE(port.set_line(s));
    line_settings now;
    ASSERT_TRUE(pty.get_slave_line(now));
    EXPECT_EQ(now.xon_xoff_output, c.output);
    EXPECT_EQ(now.xon_xoff_input, c.input);
    ASSERT_TRUE(pty.send("\x11\x13z"));
    char buf[4] = {};
    if (c.output) {
      EXPECT_EQ(port.read(buf, 1), 1);
      EXPECT_EQ(buf[0], 'z');
      ASSERT_TRUE(port.set_timeouts({0, 0, 2000, 0, 300}));
      EXPECT_EQ(port.write("held", 4), 0);  // the XOFF stopped the output
      ASSERT_TRUE(pty.send("\x11"));
      ASSERT_TRUE(port.set_timeouts({0, 0, 2000, 0, 5000}));  // until the XON is taken
      EXPECT_EQ(port.write("gone", 4), 4);
      EXPECT_EQ(pty.receive(4, 2000), "gone");
    } else {
      long n = port.read(buf, 3);
      if (n > 0 && n < 3) n += port.read(buf + n, size_t(3 - n));
      EXPECT_EQ(n, 3);
      EXPECT_EQ(std::string(buf, 3), "\x11\x13z");
      EXPECT_EQ(port.write("free", 4), 4);
      EXPECT_EQ(pty.receive(4, 2000), "free");
    }
  }
  // Restored whole, flow control and all.
  ASSERT_TRUE(port.set_line(found));
  line_settings back;
  ASSERT_TRUE(pty.get_slave_line(back));
  EXPECT_EQ(back.native, found.native);
}

TEST(SerialPort, MissingDevicesAndFilesWithoutLineSettings) {
  serial_port port;
  EXPECT_FALSE(port.open("/nonexistent/ttyS99"));
  EXPECT_NE(port.last_error(), "");
  EXPECT_EQ(port.read(nullptr, 1), -1);
  temp_dir dir;
  ASSERT_TRUE(write_file_atomic(dir.file("plain"), "not a terminal"));
  ASSERT_TRUE(port.open(dir.file("plain")));
  line_settings s;
  EXPECT_FALSE(port.get_line(s));
}

}  // namespace
}  // namespace platform::serial
