#include "core/gdiplus_startup.h"

#include <mutex>

namespace velmo {
namespace {

struct process_state {
  std::mutex mu;
  bool marker = false;  // the library is started by some object
  void (*start)() = nullptr;
  void (*stop)() = nullptr;
};

process_state& process() {
  static process_state p;
  return p;
}

}  // namespace

InitGDIPlus::InitGDIPlus(bool release_on_destruction)
    : release_on_destruction_(release_on_destruction) {}

InitGDIPlus::~InitGDIPlus() {
  if (release_on_destruction_) release();
}

void InitGDIPlus::Initialize() {
  process_state& p = process();
  std::lock_guard<std::mutex> g(p.mu);
  if (!started_ && !p.marker) {
    p.marker = true;
    started_ = true;
    if (p.start) p.start();
  }
  ++uses_;
}

void InitGDIPlus::release() {
  process_state& p = process();
  std::lock_guard<std::mutex> g(p.mu);
  if (uses_ == 0) return;
  if (--uses_ > 0 || !started_) return;
  // Only the starter shuts the library down, at the end of its own uses.
  if (p.stop) p.stop();
  p.marker = false;
  started_ = false;
}

bool InitGDIPlus::process_started() {
  process_state& p = process();
  std::lock_guard<std::mutex> g(p.mu);
  return p.marker;
}

void InitGDIPlus::set_hooks(void (*start)(), void (*stop)()) {
  process_state& p = process();
  std::lock_guard<std::mutex> g(p.mu);
  p.start = start;
  p.stop = stop;
}

}  // namespace velmo
