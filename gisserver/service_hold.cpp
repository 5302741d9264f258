#include "gisserver/service_hold.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace gisserver {

namespace {

struct armed_hold {
  std::string service, point;
  int64_t limit_ms = 0;
};

struct hold_state {
  std::mutex mu;
  std::condition_variable cv;
  std::vector<armed_hold> armed;
  int32_t waiting = 0;
  uint64_t generation = 0;  // advanced by every release
};

hold_state& state() {
  static hold_state s;
  return s;
}

}  // namespace

void arm_hold(std::string_view service, std::string_view point, int64_t limit_ms) {
  hold_state& s = state();
  std::lock_guard<std::mutex> lock(s.mu);
  s.armed.push_back({std::string(service), std::string(point), limit_ms});
}

void hold_point(std::string_view service, std::string_view point) {
  hold_state& s = state();
  std::unique_lock<std::mutex> lock(s.mu);
  for (auto it = s.armed.begin(); it != s.armed.end(); ++it) {
    if (it->service != service || it->point != point) continue;
    const auto limit = std::chrono::milliseconds(it->limit_ms);
    s.armed.erase(it);
    const uint64_t generation = s.generation;
    ++s.waiting;
    s.cv.wait_for(lock, limit, [&] { return s.generation != generation; });
    --s.waiting;
    return;
  }
}

int32_t held_runs() {
  hold_state& s = state();
  std::lock_guard<std::mutex> lock(s.mu);
  return s.waiting;
}

void release_holds() {
  hold_state& s = state();
  {
    std::lock_guard<std::mutex> lock(s.mu);
    s.armed.clear();
    ++s.generation;
  }
  s.cv.notify_all();
}

}  // namespace gisserver
