// A pseudo-terminal pair for tests: the slave side is the "serial port" the
// code under test opens by path; the test plays the device on the master
// side. The helper keeps a descriptor of the slave open for its whole life,
// so the line and its settings survive the port under test closing, and it
// can read and set the slave's line settings itself. Every wait is bounded.
// One thread at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/serial/serial_port.h"

namespace platform::serial {

class pty_pair {
 public:
  pty_pair();
  ~pty_pair();
  pty_pair(const pty_pair&) = delete;
  pty_pair& operator=(const pty_pair&) = delete;

  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  const std::string& slave_path() const { return slave_path_; }

  // Bytes the device sends (the port under test reads them). False when not
  // all went within 5 seconds.
  bool send(std::string_view bytes);
  // What the port under test wrote: returns once `want` bytes came or
  // timeout_ms passed, with what came.
  std::string receive(size_t want, int timeout_ms);

  bool get_slave_line(line_settings& out) const;
  bool set_slave_line(const line_settings& s);
  // Puts the slave in settings no port is opened with (19200 baud, two stop
  // bits, parity checking, line editing) and gives them as read back, to
  // see them restored. (A pseudo-terminal always keeps 8 data bits and no
  // parity, so those two cannot be set here.)
  bool set_distinctive_line(line_settings& now);

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slave_path_;
};

}  // namespace platform::serial
