// request_log: what the server was asked, for tests (the test hook
// /velmo-test/requests): each service request's name, kind and parameter
// bytes, expanded when they came compressed (as they arrived when they do
// not expand), oldest first. It keeps the last kMaxEntries requests and at
// most kMaxBytes of parameters in all, dropping the oldest first, so a
// long-running server holds a bounded log.
//
// Not thread-safe: the protocol engine calls it under its lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace gisserver {

class request_log {
 public:
  static constexpr size_t kMaxEntries = 4096;
  static constexpr size_t kMaxBytes = 64u << 20;

  void add(std::string_view service, int32_t kind, std::string_view params);
  // One line per request: "SERVICE KIND HEX" (upper-case hex of the
  // parameters; nothing after the blank for none).
  std::string text() const;

 private:
  struct entry {
    std::string service;
    int32_t kind = 0;
    std::string params;
  };
  std::deque<entry> entries_;
  size_t bytes_ = 0;
};

}  // namespace gisserver
