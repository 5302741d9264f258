#include "core/gdiplus_startup.h"

#include <mutex>

namespace velmo {
namespace {

struct process_state {
  std::mutex mu;
  int32_t uses = 0;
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
  if (p.uses == 0) {
    if (p.start) p.start();
    started_ = true;
  }
  ++p.uses;
  ++uses_;
}

void InitGDIPlus::release() {
  process_state& p = process();
  std::lock_guard<std::mutex> g(p.mu);
  if (uses_ == 0) return;
  --uses_;
  if (--p.uses == 0 && p.stop) p.stop();
  if (uses_ == 0) started_ = false;
}

int32_t InitGDIPlus::process_uses() {
  process_state& p = process();
  std::lock_guard<std::mutex> g(p.mu);
  return p.uses;
}

void InitGDIPlus::set_hooks(void (*start)(), void (*stop)()) {
  process_state& p = process();
  std::lock_guard<std::mutex> g(p.mu);
  p.start = start;
  p.stop = stop;
}

}  // namespace velmo
