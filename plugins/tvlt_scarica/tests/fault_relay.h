// A loopback relay in front of a GIS server that spoils the records of the
// next request naming one service (its frame carries the name's hash): the
// server stopping mid-answer (and answering nothing after), an answer cut
// short but framed whole, or an answer of garbage. Other exchanges pass
// unchanged. One thread per connection; the destructor ends them all within
// a second.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/hashes.h"
#include "core/text_utils.h"
#include "platform/net/tcp_socket.h"

namespace velmo::testing {

enum class spoil { stopped, truncated, garbled };

class fault_relay {
 public:
  fault_relay(int32_t upstream, std::string service, spoil how) : upstream_(upstream), how_(how) {
    const uint32_t hash = elf_hash_string(service);
    for (int i = 0; i < 4; ++i) service_ += char((hash >> (8 * i)) & 0xFF);
    EXPECT_TRUE(listener_.listen("127.0.0.1", 0));
    accept_ = std::thread([this] { accept_loop(); });
  }
  ~fault_relay() {
    stop_ = true;
    accept_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::thread& t : links_) t.join();
  }
  int32_t port() const { return listener_.port(); }
  int spoiled() const { return spoiled_; }

 private:
  using socket = platform::net::tcp_socket;

  void accept_loop() {
    while (!stop_) {
      socket client = listener_.accept(100);
      if (!client.is_open()) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      links_.emplace_back([this, c = std::move(client)]() mutable { link(c); });
    }
  }

  // One HTTP message (head and Content-Length body); false on close, error
  // or a stop.
  bool read_message(socket& s, std::string& head, std::string& body) {
    std::string bytes;
    size_t end = std::string::npos;
    while ((end = bytes.find("\r\n\r\n")) == std::string::npos)
      if (!read_some(s, bytes)) return false;
    head = bytes.substr(0, end + 4);
    body = bytes.substr(end + 4);
    size_t length = 0;
    const std::string lower = to_lower(head);
    const size_t at = lower.find("content-length:");
    if (at != std::string::npos) length = std::stoul(head.substr(at + 15));
    while (body.size() < length)
      if (!read_some(s, body)) return false;
    return body.size() == length;
  }
  bool read_some(socket& s, std::string& into) {
    uint8_t buf[8192];
    while (!stop_) {
      if (s.wait_readable(100) <= 0) continue;
      const long n = s.recv_some(buf, sizeof buf);
      if (n <= 0) return false;
      into.append(reinterpret_cast<char*>(buf), size_t(n));
      return true;
    }
    return false;
  }
  static bool send(socket& s, const std::string& bytes) {
    return s.send_all(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 2000);
  }

  void link(socket& client) {
    socket server;
    if (stopped_ || server.connect("127.0.0.1", upstream_) != 0) return;
    std::string head, body, answer_head, answer;
    while (!stopped_ && read_message(client, head, body)) {
      if (!send(server, head + body) || !read_message(server, answer_head, answer)) return;
      // The service's request is answered with the reply's number; the
      // records come with the next exchange.
      if (!armed_.exchange(false)) {
        if (body.find(service_) != std::string::npos) armed_ = true;
        if (!send(client, answer_head + answer)) return;
        continue;
      }
      ++spoiled_;
      const size_t half = answer.size() / 2;
      switch (how_) {
        case spoil::stopped:  // the promised length, half of it sent; then nothing
          stopped_ = true;
          send(client, answer_head + answer.substr(0, half));
          return;
        case spoil::truncated: {
          const std::string lower = to_lower(answer_head);
          const size_t at = lower.find("content-length:");
          const size_t line_end = answer_head.find("\r\n", at);
          std::string h = answer_head.substr(0, at) + "Content-Length: " + std::to_string(half) +
                          answer_head.substr(line_end);
          if (!send(client, h + answer.substr(0, half))) return;
          break;
        }
        case spoil::garbled:
          for (size_t i = 8; i < answer.size(); ++i) answer[i] = char(0xA5 ^ i);
          if (!send(client, answer_head + answer)) return;
          break;
      }
    }
  }

  int32_t upstream_;
  std::string service_;
  spoil how_;
  platform::net::tcp_listener listener_;
  std::atomic<bool> stop_{false};
  std::atomic<int> spoiled_{0};
  std::atomic<bool> armed_{false}, stopped_{false};
  std::mutex mutex_;
  std::vector<std::thread> links_;
  std::thread accept_;
};

}  // namespace velmo::testing
