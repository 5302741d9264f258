// The connection of a linked pipe endpoint: one thread that waits for peers
// on `endpoint` and runs one exchange per peer, for ever, until stopped.
//
// mode 0 (send exchange): the thread writes the outgoing message to each
// peer. Any other mode (request exchange): the thread opens `reply_endpoint`,
// writes the ready marker on `endpoint`, reads the peer's request from the
// reply pipe, runs the handler on a thread of its own and writes the handler's
// response on `endpoint` (wire format in pipe_endpoint.h). A request longer
// than kPipeRequestCapacity, or whose length cannot be read, is refused: the
// peer is disconnected without an answer and the handler does not run.
//
// Handler contract: it runs on its own thread, reads `request` and
// `request_length` through `control.context`, writes at most
// kPipeResponseCapacity bytes into `response` and their count into
// `response_length`, and then sets `control.done` to 1. The connection waits
// for `done` without a time limit.
//
// Ownership: the connection belongs to its endpoint; `endpoint` and
// `reply_endpoint` are not owned and must outlive it. stop_thread (also run
// by the destructor) joins the connection thread, and the handler's thread is
// joined before each answer, so nothing a thread uses is freed under it.
//
// Thread-safety: `outgoing` is guarded by `send_lock` (use set_outgoing),
// `owner_state` by `owner_lock`; the control flags are atomics. Everything
// else belongs to the connection thread while it runs.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmo {

struct pipe_endpoint;
class pipe_connection;

inline constexpr uint32_t kPipeRequestCapacity = 1027;
inline constexpr uint32_t kPipeResponseCapacity = 1024;

struct pipe_handler_control {
  pipe_connection* context = nullptr;
  // The first two flags belong to the owner's handler; the channel only clears them.
  std::atomic<uint8_t> flag1{0};
  std::atomic<uint8_t> flag2{0};
  std::atomic<uint8_t> done{0};
};

struct pipe_thread_control {
  pipe_connection* connection = nullptr;
  std::atomic<uint8_t> running{0};
  std::atomic<uint8_t> stopping{0};
  std::atomic<uint8_t> stopped{0};
};

using pipe_handler = std::function<void(pipe_handler_control&)>;

class pipe_connection {
 public:
  pipe_connection(pipe_endpoint* endpoint, pipe_endpoint* reply_endpoint, uint8_t mode,
                  pipe_handler handler, int32_t link_value);
  ~pipe_connection();  // stop_thread
  pipe_connection(const pipe_connection&) = delete;
  pipe_connection& operator=(const pipe_connection&) = delete;

  // Starts the connection thread and returns once it runs: true then;
  // false when the thread could not be made or did not report its start
  // within `limit` (it is then asked to stop, and stop_thread joins it).
  bool start(std::chrono::milliseconds limit = std::chrono::milliseconds::max());
  // Asks the thread to end, wakes a connect that waits, and joins the thread.
  // Safe to call more than once.
  void stop_thread();

  // Replaces the message of the send exchange (copied), under send_lock.
  void set_outgoing(const void* bytes, uint32_t length);

  int32_t owner_state() const;
  void set_owner_state(int32_t value);

  uint8_t mode;
  std::array<uint8_t, kPipeRequestCapacity> request{};
  uint32_t request_length = 0;
  std::array<uint8_t, kPipeResponseCapacity> response{};
  uint32_t response_length = 0;
  pipe_endpoint* const endpoint;
  pipe_endpoint* const reply_endpoint;
  const pipe_handler handler;
  pipe_handler_control handler_control;
  pipe_thread_control thread_control;
  const int32_t link_value;

 private:
  void thread_function();
  void send_exchange();
  void request_exchange();

  mutable std::mutex owner_lock_;
  int32_t owner_state_ = 0;
  std::mutex send_lock_;
  std::vector<uint8_t> outgoing_;
  std::thread handler_thread_;
  std::thread thread_;
};

}  // namespace velmo
