// The process-wide clock and sleeper, replaceable by tests.
//
// Code that waits or reads the time goes through now_ms(), wall_seconds()
// and sleep_ms() instead of the system calls, so a test can install a
// manual_clock whose sleeps advance time at once and return. The installed
// clock is held in an atomic pointer: installing is safe from any thread,
// but the clock object must outlive its installation (scoped_clock restores
// the previous one). The system clock is always available.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

class clock_source {
 public:
  virtual ~clock_source() = default;
  // Milliseconds on a monotonic scale (for time-outs and pauses).
  virtual int64_t steady_ms() = 0;
  // Seconds since 1970-01-01 UTC (for dates).
  virtual int64_t wall_seconds() = 0;
  virtual void sleep_ms(int64_t ms) = 0;
};

clock_source& system_clock();
// Installs a clock (null restores the system clock); gives the previous one.
clock_source* set_clock(clock_source* clock);
clock_source& current_clock();

inline int64_t now_ms() { return current_clock().steady_ms(); }
inline int64_t wall_seconds() { return current_clock().wall_seconds(); }
inline void sleep_ms(int64_t ms) { current_clock().sleep_ms(ms); }

// A clock that moves only when told or slept on; records every sleep.
// Thread-safe.
class manual_clock : public clock_source {
 public:
  explicit manual_clock(int64_t wall = 1300000000, int64_t steady = 0)
      : wall_ms_(wall * 1000), steady_ms_(steady) {}
  int64_t steady_ms() override;
  int64_t wall_seconds() override;
  void sleep_ms(int64_t ms) override;  // advances both scales by ms
  void advance_ms(int64_t ms);
  void set_wall_seconds(int64_t s);
  std::vector<int64_t> sleeps() const;

 private:
  mutable std::mutex mu_;
  int64_t wall_ms_;
  int64_t steady_ms_;
  std::vector<int64_t> sleeps_;
};

// Installs a clock for the life of the object.
class scoped_clock {
 public:
  explicit scoped_clock(clock_source& c) : previous_(set_clock(&c)) {}
  ~scoped_clock() { set_clock(previous_); }
  scoped_clock(const scoped_clock&) = delete;
  scoped_clock& operator=(const scoped_clock&) = delete;

 private:
  clock_source* previous_;
};

}  // namespace platform
