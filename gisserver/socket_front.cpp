#include "gisserver/socket_front.h"

#include <algorithm>
#include <cstring>

#include "gisserver/wire.h"

namespace gisserver {

namespace {
constexpr int kPollMs = 100;
constexpr int kStallMs = 30000;
// How far a frame's buffer may run ahead of the bytes received.
constexpr size_t kGrowStep = 256u << 10;
}  // namespace

socket_front::~socket_front() { stop(); }

bool socket_front::start(const server_config& config, frame_handler& handler) {
  if (!listener_.listen(config.address, config.socket_port)) return false;
  handler_ = &handler;
  idle_ms_ = int64_t(std::max(1, config.idle_seconds)) * 1000;
  max_connections_ = static_cast<size_t>(std::max(1, config.max_connections));
  stopping_ = false;
  acceptor_ = std::thread([this] { accept_loop(); });
  return true;
}

void socket_front::stop() {
  stopping_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  std::list<worker> ws;
  {
    std::lock_guard<std::mutex> l(mu_);
    ws.swap(workers_);
  }
  for (auto& w : ws) w.thread.join();
  listener_.close();
}

void socket_front::accept_loop() {
  while (!stopping_) {
    platform::net::tcp_socket s = listener_.accept(kPollMs);
    if (!s.is_open()) continue;
    std::lock_guard<std::mutex> l(mu_);
    reap_locked();
    if (workers_.size() >= max_connections_) continue;  // s closes as it goes
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread t([this, done, sock = std::move(s)]() mutable {
      serve(std::move(sock));
      *done = true;
    });
    workers_.push_back({std::move(t), std::move(done)});
  }
}

void socket_front::reap_locked() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (*it->done) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

size_t socket_front::worker_count() {
  std::lock_guard<std::mutex> l(mu_);
  return workers_.size();
}

void socket_front::serve(platform::net::tcp_socket sock) {
  // Reads exactly n bytes, giving up when the server stops, the peer
  // stalls mid-frame or stays idle between frames.
  auto read = [&](uint8_t* p, size_t n, bool frame_start) {
    size_t got = 0;
    int64_t idle = 0;
    while (got < n) {
      if (stopping_) return false;
      int w = sock.wait_readable(kPollMs);
      if (w == platform::net::wait_error) return false;
      if (w == platform::net::wait_timeout) {
        idle += kPollMs;
        if (idle >= (frame_start && got == 0 ? idle_ms_ : int64_t(kStallMs))) return false;
        continue;
      }
      idle = 0;
      long r = sock.recv_some(p + got, n - got);
      if (r <= 0) return false;
      got += static_cast<size_t>(r);
    }
    return true;
  };
  std::string frame;
  const std::string peer = sock.peer_address();
  while (!stopping_) {
    frame.assign(kFramePrefix, '\0');
    if (!read(reinterpret_cast<uint8_t*>(frame.data()), kFramePrefix, true)) return;
    size_t field = length_field_size(frame);
    if (field == kBadFrame) return;
    size_t have = frame.size();
    frame.resize(have + field);
    if (!read(reinterpret_cast<uint8_t*>(frame.data()) + have, field, false)) return;
    size_t total = frame_size(frame);
    if (total == kBadFrame || total > kMaxFrame) return;
    while (frame.size() < total) {
      have = frame.size();
      frame.resize(std::min(total, have + kGrowStep));
      if (!read(reinterpret_cast<uint8_t*>(frame.data()) + have, frame.size() - have, false))
        return;
    }
    std::string answer = handler_->handle(frame, transport::socket, peer);
    // A big frame's buffer is not kept for the next, maybe small, one.
    if (frame.capacity() > kGrowStep) std::string().swap(frame);
    if (answer.empty()) return;
    if (!sock.send_all(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), kStallMs))
      return;
  }
}

}  // namespace gisserver
