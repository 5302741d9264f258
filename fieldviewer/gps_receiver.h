// CGpsReceiver: a GPS receiver on a serial port.
//
// The constructor opens and configures the port (the requested baud rate,
// 4800 for 0, 8 data bits, no parity, one stop bit, binary, no software
// flow control), writes the receiver set-up sentences when asked, and
// starts a reader thread that assembles NMEA sentences and hands each raw
// sentence and each decoded record to the callbacks. Stop (or the destructor) ends the thread,
// which restores the line settings and time-outs it found and closes the port.
//
// Port names: "COMn:" and the like map to devices as
// platform/serial/port_names.h says; other names are device paths.
//
// Threads: the owner's thread constructs, stops and destroys the receiver.
// The callbacks are given to the constructor, before the thread starts, and
// never change; they run on the reader thread and get their records by
// value, so they must hand results to other threads themselves. The position
// callback comes at most once per position interval, measured on the
// replaceable clock (platform/base/clock.h). Opening failures are shown
// through show_message (by default a message box) on the owner's thread,
// read-time failures only with show_errors, on the reader thread. A failed
// read ends the thread (the device is gone); a silent line does not.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "fieldviewer/gps_records.h"
#include "fieldviewer/nmea.h"
#include "platform/serial/serial_port.h"

namespace velmo::fieldviewer {

struct GpsCallbacks {
  // (longitude, latitude, satellites, altitude) of a GGA sentence.
  std::function<void(double, double, int32_t, double)> position;
  int32_t position_interval = 0;  // seconds between two position callbacks, at least
  // Every sentence read, from "$" through the line feed.
  std::function<void(const std::u16string&)> sentence;
  std::function<void(GpsFixRecord)> fix;
  std::function<void(GpsCourseRecord)> course;
  std::function<void(GpsDopRecord)> precision;
  // Once per complete GSV cycle.
  std::function<void(GpsSatellitesRecord)> satellites;
  // Shows one of the driver's messages ("GPS_Start failed!!" followed by the
  // port and the reason, ...); unset: a message box.
  std::function<void(const std::string&)> show_message;
  // Read-time failures (a read the device refuses: "ReadFile failed") are
  // shown only when set. They are shown from the reader thread: a message
  // box then waits there for its answer, so an owner that keeps the default
  // box must not stop the receiver while one is open.
  bool show_errors = true;
  // No sentence for silence_ms (since the thread started, or since the last
  // sentence): `silent` once; the next sentence ends the silence. Measured
  // on the replaceable clock, looked at whenever a read returns (at least
  // about once a second).
  std::function<void()> silent;
  int32_t silence_ms = 3000;
  // A read the device refuses means the device is gone (unplugged, the
  // terminal closed): the thread closes the port and ends, then `lost` is
  // called once with the reason in words; a new receiver may open the port
  // again.
  std::function<void(const std::string&)> lost;
};

class CGpsReceiver {
 public:
  enum : int32_t { kStopped = 0, kStarting = 1, kStopRequested = 2, kRunning = 3 };

  CGpsReceiver(std::u16string port_name, int32_t baud, bool send_setup, GpsCallbacks callbacks = {});
  // Stops the thread if running; shows "GPS_Stop failed!!" when the port is
  // open and Stop fails; the thread is joined in every case.
  ~CGpsReceiver();
  CGpsReceiver(const CGpsReceiver&) = delete;
  CGpsReceiver& operator=(const CGpsReceiver&) = delete;

  // Acts only while running: ends the thread (within about a second) and
  // joins it. True when the thread has ended.
  bool Stop();

  // Waits (at most `limit`) while the thread has not yet begun: until then
  // Stop cannot act. True when it has.
  bool wait_started(std::chrono::milliseconds limit);

  bool is_open() const { return port_open_.load(); }
  int32_t state() const { return state_.load(); }

 private:
  bool Open(int32_t baud);
  void run();
  // The next sentence; empty when stopping or when the read failed.
  std::string ReadSentence(bool& failed);
  // Tells the silence once it has lasted silence_ms.
  void watch_silence();
  void dispatch(const std::string& sentence);
  void show(const std::string& text) const;
  void set_state(int32_t s);

  const bool send_setup_;
  const std::u16string port_name_;
  std::string failure_;  // why Open failed, in words for the user
  std::string device_;   // the device the port name led to
  const GpsCallbacks callbacks_;
  platform::serial::serial_port port_;
  platform::serial::line_settings saved_line_;
  platform::serial::comm_timeouts saved_timeouts_;
  std::atomic<bool> port_open_{false};
  std::atomic<int32_t> state_{kStopped};
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::condition_variable changed_;
  std::thread thread_;

  // Reader thread only.
  nmea_assembler assembler_;
  gsv_cycle cycle_;
  std::optional<int64_t> last_position_ms_;
  int64_t last_sentence_ms_ = 0;
  bool silence_told_ = false;
};

}  // namespace velmo::fieldviewer
