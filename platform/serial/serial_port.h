// Serial ports over termios: open a device exclusively, read and change its
// line settings, time-outs, purging, byte reads and writes.
//
// Line settings are read whole (every termios field, kept in `native`) and
// written back whole: set_line applies only the fields that differ from what
// `native` holds, so the settings read from a port and written back unchanged
// restore it exactly. Time-outs follow the classic serial model: a read of n
// bytes ends after read_total_multiplier_ms * n + read_total_constant_ms (0
// and 0: no total limit), or when read_interval_ms pass between two bytes
// once one has come (0: no interval limit); an interval of kNoWait with both
// totals 0 returns at once with what is there. Writes likewise.
//
// One thread uses a port at a time, except abort_reads, which any thread may
// call while the object lives (it is how another thread ends a wait).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::serial {

struct line_settings {
  uint32_t baud = 0;  // bits per second; 0 for a speed outside the known table
  uint8_t data_bits = 8;
  char parity = 'N';  // 'N', 'E' or 'O'
  uint8_t stop_bits = 1;
  bool parity_check = false;  // input parity checking
  // Raw bytes both ways: no line editing, echo, signal keys or CR/LF
  // translation, reading on whatever the modem lines say.
  bool binary = false;
  // Software flow control: output stops at an XOFF (0x13) from the device
  // and goes on at XON (0x11), both eaten (IXON; turning it off also drops
  // IXANY and restarts output an XOFF stopped); the driver sends XOFF and
  // XON itself as its input fills and drains (IXOFF). A port for a device
  // that talks plain bytes has both off, so those two bytes are data.
  bool xon_xoff_output = false;
  bool xon_xoff_input = false;
  std::array<unsigned char, 64> native{};  // the device's settings as read
};

struct comm_timeouts {
  uint32_t read_interval_ms = 0;
  uint32_t read_total_multiplier_ms = 0;
  uint32_t read_total_constant_ms = 0;
  uint32_t write_total_multiplier_ms = 0;
  uint32_t write_total_constant_ms = 0;
};
inline constexpr uint32_t kNoWait = 0xFFFFFFFFu;

enum purge_flags : uint32_t {
  kPurgeTxAbort = 1,
  kPurgeRxAbort = 2,
  kPurgeTxClear = 4,
  kPurgeRxClear = 8,
};

class serial_port {
 public:
  serial_port();
  ~serial_port();
  serial_port(const serial_port&) = delete;
  serial_port& operator=(const serial_port&) = delete;

  // Opens an existing device for reading and writing, refusing other opens
  // while it is held. False (with last_error) when it cannot.
  bool open(const std::string& path);
  void close();
  bool is_open() const { return fd_ >= 0; }
  const std::string& last_error() const { return error_; }

  // False when the device has no line settings (not a terminal).
  bool get_line(line_settings& out);
  // False for a speed the system does not offer or a device that refuses.
  bool set_line(const line_settings& settings);

  comm_timeouts timeouts() const { return timeouts_; }
  bool set_timeouts(const comm_timeouts& t);

  // kPurge... bits: the clears discard what the driver holds; a read abort
  // ends the read in progress (see abort_reads); writes are synchronous, so a
  // write abort has nothing to end.
  bool purge(uint32_t flags);

  // Bytes read (0 when the time-outs passed or the read was aborted), -1 on
  // failure (the device is gone).
  long read(void* buffer, size_t size);
  // Bytes written before the time-outs passed, -1 on failure.
  long write(const void* data, size_t size);

  // Ends the read in progress at once, or the next read when none is.
  void abort_reads();

 private:
  int fd_ = -1;
  int abort_fd_ = -1;  // eventfd, alive with the object
  comm_timeouts timeouts_;
  std::string error_;
};

}  // namespace platform::serial
