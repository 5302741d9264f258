// The requests the protocol engine ran, kept for tests (served as
// /velmo-test/requests when test hooks are on): per request the service's
// name ("?" when the catalogue has none for its hash), the kind and the
// parameter bytes as they arrived (still compressed for the compressing
// kinds), oldest first.
//
// Text form: one line per request, "NAME KIND HEX" with the parameters as
// upper-case hex digits (nothing after the blank when there are none).
//
// The log keeps at most kMaxEntries requests and kMaxBytes parameter bytes
// together, dropping the oldest first, so a busy server's memory stays
// bounded. Not thread-safe: the engine calls it under its lock.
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
  static constexpr size_t kMaxBytes = 16u << 20;

  void add(std::string_view service, int32_t kind, std::string_view params);
  // The text form of every kept request.
  std::string text() const;
  void clear();
  size_t size() const { return entries_.size(); }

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
