#include "server/pipe_connection.h"

#include <chrono>

#include "core/coding.h"
#include "server/pipe_endpoint.h"

namespace velmo {
namespace {

using namespace std::chrono_literals;

}  // namespace

pipe_connection::pipe_connection(pipe_endpoint* endpoint_in, pipe_endpoint* reply_in,
                                 uint8_t mode_in, pipe_handler handler_in,
                                 int32_t link_value_in)
    : mode(mode_in),
      endpoint(endpoint_in),
      reply_endpoint(reply_in),
      handler(std::move(handler_in)),
      link_value(link_value_in) {
  handler_control.context = this;
  thread_control.connection = this;
}

pipe_connection::~pipe_connection() { stop_thread(); }

void pipe_connection::start() {
  if (thread_.joinable()) return;
  set_owner_state(0);
  endpoint->stop_requested.store(false, std::memory_order_release);
  thread_control.running = 0;
  thread_control.stopping = 0;
  thread_control.stopped = 0;
  thread_ = std::thread([this] { thread_function(); });
  while (!thread_control.running.load(std::memory_order_acquire))
    std::this_thread::sleep_for(1ms);
}

void pipe_connection::stop_thread() {
  if (!thread_.joinable()) return;
  endpoint->wake();
  thread_.join();
  thread_control.stopped = 1;
}

void pipe_connection::set_outgoing(const void* bytes, uint32_t length) {
  std::lock_guard<std::mutex> lock(send_lock_);
  const auto* b = static_cast<const uint8_t*>(bytes);
  outgoing_.assign(b, b + length);
}

int32_t pipe_connection::owner_state() const {
  std::lock_guard<std::mutex> lock(owner_lock_);
  return owner_state_;
}

void pipe_connection::set_owner_state(int32_t value) {
  std::lock_guard<std::mutex> lock(owner_lock_);
  owner_state_ = value;
}

void pipe_connection::thread_function() {
  const std::atomic<bool>* stop = &endpoint->stop_requested;
  endpoint->open();
  thread_control.running.store(1, std::memory_order_release);
  if (!thread_control.stopping && !stop->load()) {
    do {
      if (!endpoint->connect(stop)) {
        if (endpoint->last_error == 0) {
          if (!stop->load()) std::this_thread::sleep_for(100ms);
        } else if (!endpoint->open()) {
          thread_control.stopping = 1;
        }
      } else {
        if (!stop->load()) {
          if (mode == 0)
            send_exchange();
          else
            request_exchange();
        }
        endpoint->disconnect();
      }
      if (stop->load()) thread_control.stopping = 1;
    } while (!thread_control.stopping);
  }
  thread_control.stopping = 0;
}

void pipe_connection::send_exchange() {
  const std::atomic<bool>* stop = &endpoint->stop_requested;
  std::lock_guard<std::mutex> lock(send_lock_);
  uint8_t len[4];
  encode_fixed32(len, uint32_t(outgoing_.size()));
  endpoint->write(len, 4, stop);
  if (!outgoing_.empty()) endpoint->write(outgoing_.data(), uint32_t(outgoing_.size()), stop);
  endpoint->flush();
}

void pipe_connection::request_exchange() {
  const std::atomic<bool>* stop = &endpoint->stop_requested;
  if (!reply_endpoint->open()) return;
  uint8_t word[4];
  encode_fixed32(word, kPipeReadyMarker);
  endpoint->write(word, 4, stop);
  endpoint->flush();

  request_length = 4;
  uint32_t got = reply_endpoint->read(request.data(), 4, stop);
  uint32_t length = got == 4 ? decode_fixed32(request.data()) : 0;
  if (got != 4 || length > kPipeRequestCapacity) {
    // Refused: nothing is read beyond the buffer and no answer goes out.
    request_length = 0;
    reply_endpoint->disconnect();
    return;
  }
  request_length = reply_endpoint->read(request.data(), length, stop);
  if (stop->load()) {
    reply_endpoint->disconnect();
    return;
  }

  response_length = 0;
  handler_control.flag1 = 0;
  handler_control.flag2 = 0;
  handler_control.done = 0;
  if (handler) {
    handler_thread_ = std::thread([this] { handler(handler_control); });
    std::this_thread::yield();
    while (!handler_control.done.load(std::memory_order_acquire))
      std::this_thread::sleep_for(50ms);
    handler_thread_.join();
  }
  uint32_t n = response_length <= kPipeResponseCapacity ? response_length : kPipeResponseCapacity;
  encode_fixed32(word, n);
  endpoint->write(word, 4, stop);
  if (n > 0) endpoint->write(response.data(), n, stop);
  endpoint->flush();
  reply_endpoint->disconnect();
}

}  // namespace velmo
