// A handle for one short-lived background thread at a time.
//
// The procedure receives the state block, which the thread shares with its
// owner (shared ownership: the block lives as long as either side needs
// it). A procedure that wants wait() to wait for it sets `running` while it
// works and clears it when it ends. The owner's destructor, and a new
// start(), join the thread that is still running first, so nothing the
// thread uses is freed under it. The flags are atomics; the user value is
// set before start() and read by the thread. One owner thread uses the
// handle; do not call into it from the worker itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace velmo {

struct worker_state {
  // Pointer-sized, so the programs can pass an object's address.
  std::intptr_t user_value = 0;
  std::atomic<bool> run{false};
  std::atomic<bool> running{false};
  std::atomic<bool> finished{false};
};

using worker_proc = void (*)(worker_state* state);

class worker_thread {
 public:
  worker_thread();
  ~worker_thread();
  worker_thread(const worker_thread&) = delete;
  worker_thread& operator=(const worker_thread&) = delete;

  void set_proc(worker_proc proc) { proc_ = proc; }
  void set_param(std::intptr_t value) { state_->user_value = value; }

  // Clears the three flags and starts the procedure on a new thread. False
  // without a procedure or when the system refuses the thread.
  bool start();
  // While `running` is set, sleeps 100 ms (platform clock) and looks again;
  // then sets `finished`.
  void wait();
  bool is_finished() const { return state_->finished.load(); }

  worker_state& state() { return *state_; }

 private:
  worker_proc proc_ = nullptr;
  std::shared_ptr<worker_state> state_;
  std::thread thread_;
};

}  // namespace velmo
