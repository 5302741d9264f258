#include "core/worker_thread.h"

#include "platform/base/clock.h"
#include "platform/base/threads.h"

namespace velmo {

worker_thread::worker_thread() : state_(std::make_shared<worker_state>()) {}

worker_thread::~worker_thread() { platform::join_thread(thread_); }

bool worker_thread::start() {
  if (!proc_) return false;
  platform::join_thread(thread_);
  state_->run = false;
  state_->running = false;
  state_->finished = false;
  worker_proc proc = proc_;
  std::shared_ptr<worker_state> state = state_;
  return platform::start_thread(thread_, [proc, state] { proc(state.get()); });
}

void worker_thread::wait() {
  while (state_->running.load()) platform::sleep_ms(100);
  state_->finished = true;
}

}  // namespace velmo
