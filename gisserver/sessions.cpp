#include "gisserver/sessions.h"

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
      return it->second;
    }
    auto old = forgotten_.find(id);
    if (old != forgotten_.end() && old->second.token == record.substr(9, 14)) {
      how = open_kind::restored;
      session_state& s = fresh_session();
      s.connections = std::move(old->second.connections);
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
  std::uniform_int_distribution<int> digit(0, 9);
  for (int i = 0; i < 14; ++i) s.token += static_cast<char>('0' + digit(rng_));
  return s;
}

session_state* session_table::find(uint32_t id) {
  auto it = sessions_.find(id);
  return it == sessions_.end() ? nullptr : &it->second;
}

void session_table::close(uint32_t id) { sessions_.erase(id); }

size_t session_table::forget(uint32_t id) {
  size_t n = 0;
  for (auto it = sessions_.begin(); it != sessions_.end();) {
    if (id != 0 && it->first != id) {
      ++it;
      continue;
    }
    forgotten_[it->first] = std::move(it->second);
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
