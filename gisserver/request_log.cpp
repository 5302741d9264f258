#include "gisserver/request_log.h"

namespace gisserver {

void request_log::add(std::string_view service, int32_t kind, std::string_view params) {
  // A request larger than the whole budget is kept without its bytes.
  if (params.size() > kMaxBytes) params = {};
  entries_.push_back({std::string(service), kind, std::string(params)});
  bytes_ += params.size();
  while (entries_.size() > kMaxEntries || bytes_ > kMaxBytes) {
    bytes_ -= entries_.front().params.size();
    entries_.pop_front();
  }
}

std::string request_log::text() const {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const entry& e : entries_) {
    out += e.service;
    out += ' ';
    out += std::to_string(e.kind);
    out += ' ';
    for (unsigned char b : e.params) {
      out += kDigits[b >> 4];
      out += kDigits[b & 15];
    }
    out += '\n';
  }
  return out;
}

void request_log::clear() {
  entries_.clear();
  bytes_ = 0;
}

}  // namespace gisserver
