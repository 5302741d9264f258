// The server's sessions: ids given at open, the token that a valid session
// record must carry to resume its id, and per application the login state
// of the session's connections.
//
// A session record (deciphered) is the 9-digit session id, the 14-character
// token the server gave with that id, then the client's own text. A record
// naming a live session with its token resumes that session. A record
// naming a session the server forgot (with its token) gets a new session
// id that keeps the forgotten session's logins. Any other record (the
// default one of a first open, garbage) gets a new, empty session. Ids are random in 1..999,999,999 and tokens 14 random
// digits, so neither can be guessed from another. A session unused (found
// or opened) for longer than the expiry, and a forgotten one that long after
// it was forgotten, goes for good at the next expire(); times come from the
// platform clock.
//
// Not thread-safe: the protocol engine holds its lock around every call.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace gisserver {

struct connection_state {
  std::string application;  // UTF-8 name from the database
  int32_t login_method = 0;
  bool catalogue_sent = false;
  std::string challenge;    // of the last login challenge, "" when none
  bool logged_in = false;
  std::string user;         // the acting user (UTF-8), "" until logged in
  int32_t rights = 0;
};

struct session_state {
  uint32_t id = 0;
  std::string token;
  std::map<uint32_t, connection_state> connections;  // by application hash
  int64_t last_used_ms = 0;  // live: last found or opened; forgotten: when forgotten
  uint32_t restored_from = 0;  // the forgotten id whose logins it took, 0 when none
  // (time in seconds, noise) of the frames taken within the time window,
  // so that a frame sent again is known.
  std::set<std::pair<int64_t, uint32_t>> seen_frames;
  // Frames timed at or before this are no longer told apart from replays.
  int64_t seen_floor = std::numeric_limits<int64_t>::min();
};

enum class open_kind { default_record, resumed, restored, fresh };

class session_table {
 public:
  session_table();
  // Opens a session for a deciphered record; tells how it was found.
  session_state& open(std::string_view plain_record, open_kind& how);
  // The live session of an id (now counted as used), or null.
  session_state* find(uint32_t id);
  void close(uint32_t id);
  // Forgets one session (id != 0) or all of them (id == 0); the count forgotten.
  size_t forget(uint32_t id);
  // Drops the live and forgotten sessions idle for more than idle_ms; the
  // count dropped.
  size_t expire(int64_t idle_ms);
  size_t size() const { return sessions_.size(); }
  size_t forgotten_size() const { return forgotten_.size(); }
  const std::map<uint32_t, session_state>& all() const { return sessions_; }
  // 16 random hexadecimal digits, for login challenges.
  std::string random_challenge();
  // A random non-zero number (request and transfer ids).
  uint32_t random_id();

 private:
  session_state& fresh_session();

  std::mt19937_64 rng_;
  std::map<uint32_t, session_state> sessions_;
  std::map<uint32_t, session_state> forgotten_;
};

}  // namespace gisserver
