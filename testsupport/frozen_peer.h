// A peer on loopback that stands between the client and a server as a
// stopped server process would: until frozen it passes every connection's
// bytes on to the server behind it; once frozen it keeps taking connections
// and bytes but passes nothing on and answers nothing. Without a server
// behind it, it is frozen from the start.
//
// One thread takes connections, one per connection relays; all stop within
// 50 ms of the destructor, which joins them. freeze() may be called from any
// thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/tcp_socket.h"

namespace velmo::testing {

class frozen_peer {
 public:
  // `server_port` 0: no server behind, frozen from the start.
  explicit frozen_peer(int32_t server_port = 0)
      : server_port_(server_port), frozen_(server_port == 0) {
    if (listener_.listen("127.0.0.1", 0)) accepter_ = std::thread([this] { take(); });
  }
  ~frozen_peer() {
    stop_ = true;
    if (accepter_.joinable()) accepter_.join();
    std::lock_guard<std::mutex> lock(mu_);
    for (std::thread& t : relays_) t.join();
  }
  frozen_peer(const frozen_peer&) = delete;
  frozen_peer& operator=(const frozen_peer&) = delete;

  // 0 when the peer could not listen.
  int32_t port() const { return listener_.is_open() ? listener_.port() : 0; }
  void freeze() { frozen_ = true; }
  // Connections taken so far.
  int taken() const { return taken_; }

 private:
  static constexpr int kStepMs = 10;

  void take() {
    while (!stop_) {
      platform::net::tcp_socket client = listener_.accept(50);
      if (!client.is_open()) continue;
      ++taken_;
      auto owned = std::make_shared<platform::net::tcp_socket>(std::move(client));
      std::lock_guard<std::mutex> lock(mu_);
      relays_.emplace_back([this, owned] { relay(*owned); });
    }
  }

  // Moves what one side sent to the other; false when that side closed.
  // Bytes read once frozen go nowhere, though the wait began before.
  bool pass(platform::net::tcp_socket& from, platform::net::tcp_socket& to) {
    if (from.wait_readable(kStepMs) != platform::net::wait_ready) return true;
    uint8_t buffer[8192];
    const long n = from.recv_some(buffer, sizeof buffer);
    if (n > 0 && frozen_) return true;
    return n > 0 && to.send_all(buffer, static_cast<size_t>(n), 5000);
  }

  void relay(platform::net::tcp_socket& client) {
    platform::net::tcp_socket server;
    if (!frozen_ && server.connect("127.0.0.1", server_port_) != platform::net::connect_ok) return;
    while (!stop_) {
      if (frozen_) {
        // Nobody answers.
        if (client.wait_readable(kStepMs) == platform::net::wait_ready) {
          uint8_t b[8192];
          if (client.recv_some(b, sizeof b) <= 0) return;
        }
        continue;
      }
      if (!pass(client, server) || !pass(server, client)) return;
    }
  }

  platform::net::tcp_listener listener_;
  const int32_t server_port_;
  std::atomic<bool> frozen_;
  std::atomic<bool> stop_{false};
  std::atomic<int> taken_{0};
  std::thread accepter_;
  std::mutex mu_;
  std::vector<std::thread> relays_;
};

}  // namespace velmo::testing
