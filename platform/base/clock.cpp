#include "platform/base/clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

class real_clock final : public clock_source {
 public:
  int64_t steady_ms() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  int64_t wall_seconds() override {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  }
  void sleep_ms(int64_t ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

std::atomic<clock_source*> installed{nullptr};

}  // namespace

clock_source& system_clock() {
  static real_clock c;
  return c;
}

clock_source* set_clock(clock_source* clock) {
  return installed.exchange(clock);
}

clock_source& current_clock() {
  clock_source* c = installed.load();
  return c ? *c : system_clock();
}

int64_t manual_clock::steady_ms() {
  std::lock_guard<std::mutex> g(mu_);
  return steady_ms_;
}

int64_t manual_clock::wall_seconds() {
  std::lock_guard<std::mutex> g(mu_);
  return wall_ms_ / 1000;
}

void manual_clock::sleep_ms(int64_t ms) {
  std::lock_guard<std::mutex> g(mu_);
  sleeps_.push_back(ms);
  if (ms > 0) {
    steady_ms_ += ms;
    wall_ms_ += ms;
  }
}

void manual_clock::advance_ms(int64_t ms) {
  std::lock_guard<std::mutex> g(mu_);
  steady_ms_ += ms;
  wall_ms_ += ms;
}

void manual_clock::set_wall_seconds(int64_t s) {
  std::lock_guard<std::mutex> g(mu_);
  wall_ms_ = s * 1000;
}

std::vector<int64_t> manual_clock::sleeps() const {
  std::lock_guard<std::mutex> g(mu_);
  return sleeps_;
}

}  // namespace platform
