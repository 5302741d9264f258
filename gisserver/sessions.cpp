#include "gisserver/sessions.h"

#include "platform/base/clock.h"

namespace gisserver {

namespace {

bool all_digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

}  // namespace

session_table::session_table() {
  std::random_device rd;
  std::seed_seq seq{rd(), rd(), rd(), rd()};
  rng_.seed(seq);
}

session_state& session_table::open(std::string_view record, open_kind& how) {
  if (record.size() >= 23 && all_digits(record.substr(0, 9))) {
    uint32_t id = static_cast<uint32_t>(std::stoul(std::string(record.substr(0, 9))));
    auto it = sessions_.find(id);
    if (it != sessions_.end() && it->second.token == record.substr(9, 14)) {
      how = open_kind::resumed;
      it->second.last_used_ms = platform::now_ms();
      return it->second;
    }
    auto old = forgotten_.find(id);
    if (old != forgotten_.end() && old->second.token == record.substr(9, 14)) {
      how = open_kind::restored;
      session_state& s = fresh_session();
      s.connections = std::move(old->second.connections);
      s.restored_from = id;
      forgotten_.erase(old);
      return s;
    }
    how = record.substr(0, 23) == "00000000000000000000000" ? open_kind::default_record
                                                             : open_kind::fresh;
  } else {
    how = open_kind::fresh;
  }
  return fresh_session();
}

session_state& session_table::fresh_session() {
  std::uniform_int_distribution<uint32_t> ids(1, 999999999);
  uint32_t id;
  do {
    id = ids(rng_);
  } while (sessions_.count(id) != 0 || forgotten_.count(id) != 0);
  session_state& s = sessions_[id];
  s.id = id;
  s.last_used_ms = platform::now_ms();
  std::uniform_int_distribution<int> digit(0, 9);
  for (int i = 0; i < 14; ++i) s.token += static_cast<char>('0' + digit(rng_));
  return s;
}

session_state* session_table::find(uint32_t id) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return nullptr;
  it->second.last_used_ms = platform::now_ms();
  return &it->second;
}

size_t session_table::expire(int64_t idle_ms) {
  const int64_t oldest = platform::now_ms() - idle_ms;
  size_t n = 0;
  for (auto* table : {&sessions_, &forgotten_})
    n += std::erase_if(*table, [oldest](const auto& e) { return e.second.last_used_ms < oldest; });
  return n;
}

void session_table::close(uint32_t id) { sessions_.erase(id); }

size_t session_table::forget(uint32_t id) {
  size_t n = 0;
  for (auto it = sessions_.begin(); it != sessions_.end();) {
    if (id != 0 && it->first != id) {
      ++it;
      continue;
    }
    session_state& gone = forgotten_[it->first] = std::move(it->second);
    gone.last_used_ms = platform::now_ms();
    it = sessions_.erase(it);
    ++n;
  }
  return n;
}

uint32_t session_table::random_id() {
  std::uniform_int_distribution<uint32_t> d(1, 0xFFFFFFFFu);
  return d(rng_);
}

std::string session_table::random_challenge() {
  static const char* hex = "0123456789abcdef";
  std::uniform_int_distribution<int> d(0, 15);
  std::string c;
  for (int i = 0; i < 16; ++i) c += hex[d(rng_)];
  return c;
}

}  // namespace gisserver
