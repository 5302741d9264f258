#include "gisserver/protocol.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <utility>

#include "core/coding.h"
#include "core/hashes.h"
#include "core/text_utils.h"
#include "core/zlib_buffer.h"
#include "gisserver/catalogue_format.h"
#include "gisserver/login_check.h"
#include "gisserver/peoplebook_services.h"
#include "gisserver/protocol_codes.h"
#include "platform/base/clock.h"
#include "platform/base/codepage.h"
#include "server/record_cipher.h"

namespace gisserver {

namespace {

int catalogue_level(uint16_t code) {
  switch (code) {
    case req_catalogue: return 0;
    case req_catalogue_level1: return 1;
    case req_catalogue_level2: return 2;
    case req_catalogue_level3: return 3;
    case req_catalogue_level4: return 4;
    default: return -1;
  }
}

std::string tag(std::string_view t) { return std::string(t); }

}  // namespace

protocol_engine::protocol_engine(gis_database& db, const server_config& config)
    : db_(db), config_(config), catalogue_(db) {
  service_settings settings;
  settings.archive_file_bytes = config_.archive_file_bytes;
  settings.param_bytes = config_.param_bytes;
  pool_.start(
      db_.path(), config_.workers, settings,
      [this](uint32_t id, service_result r) { finished(id, std::move(r)); }, error_);
}

protocol_engine::~protocol_engine() { shutdown(); }

void protocol_engine::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stopping_ = true;
  }
  done_.notify_all();
  // Without the lock: a worker ending its job takes it.
  pool_.stop();
}

std::string protocol_engine::handle(std::string_view frame, transport via,
                                    const std::string& peer) {
  std::unique_lock<std::mutex> lock(mu_);
  expire();
  count(via == transport::http_put ? "put" : via == transport::http_post ? "post" : "socket");
  std::optional<request_frame> f = parse_frame(frame);
  if (!f) {
    count("malformed");
    return {};
  }
  return dispatch(*f, peer, lock);
}

void protocol_engine::finished(uint32_t id, service_result result) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    count(result.status == 1 ? "service_ok" : "service_failed");
    auto it = requests_.find(id);
    if (it == requests_.end()) return;  // expired while it ran
    pending_request& r = it->second;
    r.ready = true;
    r.status = result.status;
    r.payload = std::move(result.payload);
    r.head = result.head;
    r.since_ms = platform::now_ms();
    r.held = r.payload.size();
    held_[r.session_id].bytes += r.held;
    held_bytes_ += r.held;
  }
  done_.notify_all();
}

void protocol_engine::expire() {
  const int64_t now = platform::now_ms();
  if (now < next_expiry_ms_) return;
  next_expiry_ms_ = now + 1000;
  if (size_t n = sessions_.expire(int64_t(config_.session_seconds) * 1000))
    counters_["sessions_expired"] += n;
  const int64_t oldest = now - int64_t(config_.request_seconds) * 1000;
  for (auto it = requests_.begin(); it != requests_.end();) {
    auto next = std::next(it);
    if (it->second.since_ms < oldest) {
      drop_request(it);
      count("requests_expired");
    }
    it = next;
  }
  std::erase_if(peers_, [now](const auto& e) {
    return e.second.blocked_until_ms < now && e.second.minute_ms < now - 60000;
  });
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (it->second.since_ms >= oldest) {
      ++it;
      continue;
    }
    large_held_ -= it->second.data.size();
    it = transfers_.erase(it);
    count("transfers_expired");
  }
}

void protocol_engine::drop_request(std::map<uint32_t, pending_request>::iterator it) {
  auto h = held_.find(it->second.session_id);
  if (h != held_.end()) {
    h->second.bytes -= it->second.held;
    if (--h->second.requests == 0) held_.erase(h);
  }
  held_bytes_ -= it->second.held;
  requests_.erase(it);
}

void protocol_engine::drop_session(uint32_t id, const char* why) {
  sessions_.close(id);
  count(why);
  for (auto it = requests_.begin(); it != requests_.end();) {
    auto next = std::next(it);
    if (it->second.session_id == id) drop_request(it);
    it = next;
  }
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (it->second.session_id != id) {
      ++it;
      continue;
    }
    large_held_ -= it->second.data.size();
    it = transfers_.erase(it);
  }
}

// Beyond the caps the oldest idle session goes: of all, and of `user`'s
// when one is named; never `keep`, the one just opened or logged in.
void protocol_engine::cap_sessions(uint32_t keep, const std::string& user) {
  auto is_users = [&user](const session_state& s) {
    for (const auto& [h, c] : s.connections)
      if (c.logged_in && c.user == user) return true;
    return false;
  };
  for (;;) {
    size_t n = 0;
    const session_state* oldest = nullptr;
    for (const auto& [id, s] : sessions_.all()) {
      if (!user.empty() && !is_users(s)) continue;
      ++n;
      if (id != keep && (oldest == nullptr || s.last_used_ms < oldest->last_used_ms)) oldest = &s;
    }
    const size_t cap = static_cast<size_t>(
        std::max(1, user.empty() ? config_.max_sessions : config_.user_sessions));
    if (n <= cap || oldest == nullptr) return;
    drop_session(oldest->id, user.empty() ? "sessions_capped" : "user_sessions_capped");
  }
}

bool protocol_engine::peer_blocked(const std::string& peer, bool unknown) {
  const int64_t now = platform::now_ms();
  // Addresses are few on a loopback server: past this many, the new ones
  // share one count, so a flood of addresses neither grows the table nor
  // lifts the blocks already made.
  constexpr size_t kMaxPeers = 65536;
  auto it = peers_.find(peer);
  if (it == peers_.end() && peers_.size() >= kMaxPeers) it = peers_.find("*");
  if (it == peers_.end()) {
    if (!unknown) return false;
    it = peers_.emplace(peers_.size() < kMaxPeers ? peer : std::string("*"), peer_state{}).first;
  }
  peer_state& p = it->second;
  if (p.blocked_until_ms > now) return true;
  if (!unknown) return false;
  if (now - p.minute_ms >= 60000) {
    p.minute_ms = now;
    p.unknown = 0;
  }
  if (++p.unknown > config_.unknown_session_limit) {
    p.blocked_until_ms = now + int64_t(config_.unknown_session_block) * 1000;
    count("peers_blocked");
    return true;
  }
  return false;
}

bool protocol_engine::fresh_frame(session_state& s, const request_frame& f) {
  const int64_t now = platform::wall_seconds();
  const int64_t at = now + static_cast<int32_t>(f.time - static_cast<uint32_t>(now));
  const int64_t window = config_.frame_window_seconds;
  if (at < now - window || at > now + window) {
    count("frame_outside_window");
    return false;
  }
  auto& seen = s.seen_frames;
  while (!seen.empty() && seen.begin()->first < now - window) seen.erase(seen.begin());
  // A frame older than the noise kept cannot be told from a replay.
  if (at <= s.seen_floor || !seen.insert({at, f.noise}).second) {
    count("frame_replayed");
    return false;
  }
  // Memory per session stays bounded; a chatty session then takes no frame
  // older than the oldest it keeps.
  constexpr size_t kMaxSeen = 4096;
  if (seen.size() > kMaxSeen) {
    s.seen_floor = seen.begin()->first;
    seen.erase(seen.begin());
  }
  return true;
}

std::string protocol_engine::dispatch(const request_frame& f, const std::string& peer,
                                      std::unique_lock<std::mutex>& lock) {
  if (f.code == req_hello || f.code == req_hello_old) return hello(f.code);
  if (f.code == req_open) return open(f);
  int level = catalogue_level(f.code);
  bool known = level >= 0 || f.code == req_close || f.code == req_login_challenge ||
               f.code == req_login || f.code == req_login_state || f.code == req_execute ||
               f.code == req_poll || f.code == req_large_begin || f.code == req_large_chunk ||
               f.code == req_large_end;
  if (!known) {
    count("nor");
    return tag(kTagUnknownCode);
  }
  if (peer_blocked(peer, false)) {
    count("nat_blocked");
    return tag(kTagNoSession);
  }
  session_state* s = sessions_.find(f.session_id);
  if (s == nullptr) {
    count("nat");
    peer_blocked(peer, true);
    return tag(kTagNoSession);
  }
  if (!fresh_frame(*s, f)) {
    count("nat");
    return tag(kTagNoSession);
  }
  if (level >= 0) return catalogue(*s, f, level);
  switch (f.code) {
    case req_close:
      drop_session(f.session_id, "close");
      return tag(kTagAccepted) + "bye";
    case req_login_challenge:
      return challenge(*s, f);
    case req_login:
      return login(*s, f);
    case req_execute:
      return execute(*s, f);
    case req_poll:
      return poll(*s, f, lock);
    case req_large_begin:
    case req_large_chunk:
    case req_large_end:
      return large(*s, f);
    default:
      return login_state(*s, f);
  }
}

std::string protocol_engine::hello(uint16_t code) {
  if (code == req_hello && config_.old_hello) {
    count("nor");
    return tag(kTagUnknownCode);
  }
  count("hello" + std::to_string(code));
  std::string words = platform::utf8_to_cp1252(config_.hello_words);
  for (const auto& [group, application] : db_.announcements())
    words +=
        (words.empty() ? "" : ";") + platform::utf8_to_cp1252("conn:" + group + "." + application);
  if (words.empty()) return answer_writer(kTagVersion).u32(config_.version).str();
  if (words.size() > 4095) words.resize(4095);
  answer_writer w(kTagVersionText);
  w.u32(config_.version).u16(static_cast<uint16_t>(words.size())).raw(words);
  return w.str();
}

std::string protocol_engine::open(const request_frame& f) {
  payload_reader r(f.payload);
  std::string record;
  uint32_t client_time;
  if (!r.counted_text(record) || !r.u32(client_time)) {
    count("open_malformed");
    return answer_writer(kTagAccepted).u32(0).u32(0).str();
  }
  open_kind how;
  session_state& s = sessions_.open(velmo::rc4_crypt(velmo::session_key(), record), how);
  if (how == open_kind::restored) {
    // The forgotten session's requests go on under its new id.
    for (auto& [rid, r] : requests_) {
      if (r.session_id != s.restored_from) continue;
      r.session_id = s.id;
      held_replies& from = held_[s.restored_from];
      held_replies& to = held_[s.id];
      from.bytes -= r.held, --from.requests;
      to.bytes += r.held, ++to.requests;
    }
    held_.erase(s.restored_from);
    for (auto& [tid, t] : transfers_)
      if (t.session_id == s.restored_from) t.session_id = s.id;
  }
  const uint32_t opened = s.id;
  cap_sessions(opened, "");
  count(how == open_kind::resumed          ? "open_resumed"
        : how == open_kind::restored       ? "open_restored"
        : how == open_kind::default_record ? "open_default"
                                           : "open_fresh");
  int64_t offset = platform::wall_seconds() - static_cast<int64_t>(client_time);
  answer_writer w(kTagAccepted);
  w.u32(s.id).u32(4 + 2 + static_cast<uint32_t>(s.token.size()));
  w.u32(static_cast<uint32_t>(static_cast<int32_t>(offset))).counted_text(s.token);
  return w.str();
}

std::string protocol_engine::catalogue(session_state& s, const request_frame& f, int level) {
  payload_reader version(f.payload);
  uint32_t client_version = 0;
  if (version.u32(client_version)) count("client_version_" + std::to_string(client_version));
  if (forced_refusal_ != 0) {
    const uint32_t code = std::exchange(forced_refusal_, 0u);
    count("catalogue_refused_forced");
    return answer_writer(kTagAccepted).u32(0).u32(code).str();
  }
  const application_row* app = catalogue_.application(f.app_hash);
  if (app == nullptr) {
    count("catalogue_refused1");
    return answer_writer(kTagAccepted).u32(0).u32(1).str();
  }
  if (level < app->level) {
    count("catalogue_refused2");
    return answer_writer(kTagAccepted).u32(0).u32(2).str();
  }
  catalogue_input in;
  const std::shared_ptr<const application_catalogue> held = catalogue_.of(app->name);
  for (const auto& row : held->services) in.services.push_back(*row);
  in.groups = held->groups;
  in.login_method = app->login_method;
  in.texts = {"gisserver", app->name};
  std::string plain;
  std::vector<uint8_t> packed;
  if (!encode_catalogue(in, level, plain) ||
      velmo::zlib_deflate_buffer(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(),
                                 packed, velmo::kZlibFastestLevel) != 0 ||
      packed.size() < 4) {
    count("catalogue_failed");
    return answer_writer(kTagAccepted).u32(0).u32(1).str();
  }
  connection_state& c = s.connections[f.app_hash];
  c.application = app->name;
  c.login_method = app->login_method;
  c.catalogue_sent = true;
  if (app->login_method == 0) c.logged_in = true;
  count("catalogue " + app->name);
  count("catalogue" + std::to_string(level));
  std::string_view stream(reinterpret_cast<const char*>(packed.data()) + 4, packed.size() - 4);
  return answer_writer(kTagAccepted).u32(static_cast<uint32_t>(stream.size())).raw(stream).str();
}

std::string protocol_engine::challenge(session_state& s, const request_frame& f) {
  auto it = s.connections.find(f.app_hash);
  if (it == s.connections.end()) return answer_writer(kTagAccepted).u8(0).str();
  it->second.challenge = sessions_.random_challenge();
  count("challenge");
  answer_writer w(kTagAccepted);
  w.u8(1).u16(static_cast<uint16_t>(it->second.challenge.size())).raw(it->second.challenge);
  return w.str();
}

std::string protocol_engine::login(session_state& s, const request_frame& f) {
  auto it = s.connections.find(f.app_hash);
  payload_reader r(f.payload);
  std::string enciphered;
  uint8_t status = 0;
  if (it != s.connections.end() && r.counted_text(enciphered)) {
    connection_state& c = it->second;
    std::string record = velmo::rc4_crypt(velmo::login_key(), enciphered);
    std::optional<login_claim> claim = parse_login_record(record, c.login_method);
    // A digest without a fresh challenge could be replayed: methods 1 and 2
    // need the challenge of this connection's last request 8.
    const bool digest = c.login_method == 1 || c.login_method == 2;
    if (claim && (!digest || !c.challenge.empty())) {
      std::optional<user_row> user = db_.find_user(platform::cp1252_to_utf8(claim->user));
      if (user && login_matches(*claim, *user, c.login_method, c.challenge)) {
        c.logged_in = true;
        c.user = user->name;
        c.rights = user->rights;
        status = 1;
      }
    }
    // A challenge answers one login only.
    c.challenge.clear();
    count("login " + c.application + (status == 1 ? " ok" : " refused"));
    if (status == 1) cap_sessions(s.id, c.user);
  }
  count(status == 1 ? "login_ok" : "login_refused");
  return answer_writer(kTagAccepted).u8(status).str();
}

std::string protocol_engine::login_state(session_state& s, const request_frame& f) {
  payload_reader r(f.payload);
  std::string name;
  if (!r.counted_text(name)) return answer_writer(kTagAccepted).u8(0).str();
  if (auto set = login_states_.find(name); set != login_states_.end()) {
    count("login_state");
    answer_writer w(kTagAccepted);
    w.u8(1).counted_text(velmo::int_to_string(set->second.first));
    w.counted_text(velmo::int_to_string(set->second.second));
    return w.str();
  }
  // Only a logged-in connection may ask, and about its own user unless it
  // administers users.
  const connection_state* me = logged_in(s, f.app_hash);
  if (me == nullptr) return answer_writer(kTagAccepted).u8(0).str();
  std::optional<user_row> user = db_.find_user(platform::cp1252_to_utf8(name));
  if (!user) return answer_writer(kTagAccepted).u8(0).str();
  if (user->name != me->user && (me->rights & kRightRegistry) == 0) {
    count("login_state_refused");
    return answer_writer(kTagAccepted).u8(0).str();
  }
  uint32_t logged = 0;
  for (const auto& [id, s] : sessions_.all())
    for (const auto& [h, c] : s.connections)
      if (c.logged_in && c.user == user->name) ++logged;
  count("login_state");
  answer_writer w(kTagAccepted);
  w.u8(1).counted_text(velmo::int_to_string(user->rights));
  w.counted_text(velmo::ulong_to_string(logged));
  return w.str();
}

connection_state* protocol_engine::logged_in(session_state& s, uint32_t app_hash) {
  auto it = s.connections.find(app_hash);
  return it != s.connections.end() && it->second.logged_in ? &it->second : nullptr;
}

uint32_t protocol_engine::start_request(uint32_t session_id, const connection_state& c,
                                        uint32_t service_hash, int32_t kind, std::string params) {
  held_replies& held = held_[session_id];
  if (held.requests >= kMaxHeldRequests) {
    count("execute_refused_held");
    return 0;
  }
  const std::shared_ptr<const application_catalogue> catalogue = catalogue_.of(c.application);
  auto found = catalogue->by_hash.find(service_hash);
  const bool known = found != catalogue->by_hash.end();
  log_.add(known ? std::string_view(found->second->name) : std::string_view("?"), kind, params);
  uint32_t id;
  do {
    id = sessions_.random_id();
  } while (requests_.count(id) != 0);
  pending_request& r = requests_[id];
  r.session_id = session_id;
  ++held.requests;
  r.since_ms = platform::now_ms();
  const auto share = [](int64_t v) { return static_cast<size_t>(std::max<int64_t>(0, v)); };
  if (known && (held.bytes >= share(config_.session_reply_bytes) ||
                held_bytes_ >= share(config_.reply_bytes))) {
    // Refused with a reason the client shows; the refusal itself is small.
    r.ready = true;
    r.status = 2;
    r.payload = status_block(kRepliesHeld,
                             "Troppe risposte non ritirate: il server non accetta altre richieste "
                             "finch\xC3\xA9 non sono lette o scadute");
    count("execute_refused_replies");
    return id;
  }
  if (!known) {
    r.ready = true;
    r.status = 5;
    r.payload = std::string(1, '\xFF');  // no text: the client shows its own
    count("unknown_service");
    return id;
  }
  r.slow_polls = found->second->delay_polls;
  // Entered before it is queued: a worker may end it at once.
  if (stopping_ || !pool_.submit({id, found->second, kind, std::move(params), c.user, c.rights})) {
    drop_request(requests_.find(id));
    count("execute_refused");
    return 0;
  }
  return id;
}

std::string protocol_engine::execute(session_state& s, const request_frame& f) {
  count("execute");
  connection_state* c = logged_in(s, f.app_hash);
  if (c == nullptr) return answer_writer(kTagAccepted).u32(0).str();
  uint32_t id =
      start_request(s.id, *c, f.service_hash, static_cast<int32_t>(f.kind), std::string(f.payload));
  return answer_writer(kTagAccepted).u32(id).str();
}

std::string protocol_engine::large(session_state& s, const request_frame& f) {
  constexpr size_t kMaxLarge = 256u << 20;
  payload_reader r(f.payload);
  if (f.code == req_large_begin) {
    if (config_.no_large) {
      count("nor");
      return tag(kTagUnknownCode);
    }
    count("large_begin");
    if (logged_in(s, f.app_hash) == nullptr) return answer_writer(kTagAccepted).u32(0).str();
    uint32_t id;
    do {
      id = sessions_.random_id();
    } while (transfers_.count(id) != 0);
    transfers_[id] = {s.id, f.app_hash, f.service_hash, static_cast<int32_t>(f.kind), {},
                      platform::now_ms()};
    return answer_writer(kTagAccepted).u32(id).str();
  }
  uint32_t id = 0;
  r.u32(id);
  auto it = transfers_.find(id);
  bool mine = it != transfers_.end() && it->second.session_id == s.id &&
              it->second.app_hash == f.app_hash;
  if (f.code == req_large_chunk) {
    count("large_chunk");
    uint32_t n = 0;
    std::string_view chunk;
    if (!mine || !r.u32(n) || !r.bytes(n, chunk) || it->second.data.size() + n > kMaxLarge)
      return answer_writer(kTagAccepted).u32(0).str();
    if (large_held_ + n > static_cast<uint64_t>(std::max<int64_t>(0, config_.large_bytes))) {
      count("large_refused");
      return answer_writer(kTagAccepted).u32(0).str();
    }
    it->second.data.append(chunk);
    it->second.since_ms = platform::now_ms();
    large_held_ += n;
    return answer_writer(kTagAccepted).u32(n).str();
  }
  count("large_end");
  connection_state* c = logged_in(s, f.app_hash);
  if (!mine || c == nullptr) return answer_writer(kTagAccepted).u32(0).str();
  large_transfer t = std::move(it->second);
  transfers_.erase(it);
  large_held_ -= t.data.size();
  uint32_t rid = start_request(s.id, *c, t.service_hash, t.kind, std::move(t.data));
  return answer_writer(kTagAccepted).u32(rid).str();
}

std::string protocol_engine::poll(session_state& s, const request_frame& f,
                                  std::unique_lock<std::mutex>& lock) {
  count("poll");
  if (forced_nat_ > 0) {
    --forced_nat_;
    sessions_.forget(s.id);
    count("nat");
    return tag(kTagNoSession);
  }
  payload_reader r(f.payload);
  uint32_t id = 0;
  auto it = r.u32(id) ? requests_.find(id) : requests_.end();
  // Another session's request is as unknown as none: it stays its maker's.
  if (it != requests_.end() && it->second.session_id != s.id) {
    count("poll_foreign");
    it = requests_.end();
  }
  if (it == requests_.end()) return answer_writer(kTagAccepted).u8(4).u32(0).str();
  if (!it->second.ready && config_.poll_wait_ms > 0) {
    // The lock goes while the poll waits: sessions and requests may change.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(config_.poll_wait_ms);
    const uint32_t mine = s.id;
    done_.wait_until(lock, until, [&] {
      it = requests_.find(id);
      return stopping_ || it == requests_.end() || it->second.ready;
    });
    it = requests_.find(id);
    if (it == requests_.end() || it->second.session_id != mine)
      return answer_writer(kTagAccepted).u8(4).u32(0).str();
  }
  pending_request& p = it->second;
  p.since_ms = platform::now_ms();
  if (!p.ready) return answer_writer(kTagAccepted).u8(3).u32(0).str();
  if (p.slow_polls > 0) {
    --p.slow_polls;
    return answer_writer(kTagAccepted).u8(3).u32(0).str();
  }
  const size_t n = p.payload.size() - p.head;
  std::string answer;
  if (p.head >= kAnswerHead && n <= 0xFFFFFFFFu) {
    // The reply was packed behind room for this head: sent without a copy.
    answer = std::move(p.payload);
    if (p.head > kAnswerHead) answer.erase(0, p.head - kAnswerHead);
    std::memcpy(answer.data(), kTagAccepted.data(), 3);
    answer[3] = static_cast<char>(p.status);
    velmo::encode_fixed32(answer.data() + 4, static_cast<uint32_t>(n));
  } else {
    answer_writer w(kTagAccepted);
    w.u8(p.status).u32(static_cast<uint32_t>(n)).raw(std::string_view(p.payload).substr(p.head));
    answer = w.str();
  }
  drop_request(it);
  return answer;
}

void protocol_engine::force_nat_polls(uint32_t n) {
  std::lock_guard<std::mutex> lock(mu_);
  forced_nat_ = n;
}

void protocol_engine::force_catalogue_refusal(uint32_t code) {
  std::lock_guard<std::mutex> lock(mu_);
  forced_refusal_ = code;
}

void protocol_engine::set_login_state(const std::string& user, int32_t a, int32_t b) {
  std::lock_guard<std::mutex> lock(mu_);
  login_states_[user] = {a, b};
}

size_t protocol_engine::forget(uint32_t id) {
  std::lock_guard<std::mutex> lock(mu_);
  return sessions_.forget(id);
}

std::string protocol_engine::requests(bool clear) {
  std::lock_guard<std::mutex> lock(mu_);
  std::string out = log_.text();
  if (clear) log_.clear();
  return out;
}

std::string protocol_engine::stats() {
  std::lock_guard<std::mutex> lock(mu_);
  std::ostringstream out;
  out << "sessions=" << sessions_.size() << "\n";
  out << "forgotten=" << sessions_.forgotten_size() << "\n";
  out << "requests=" << requests_.size() << "\n";
  out << "services_queued=" << pool_.queued() << "\n";
  out << "services_running=" << pool_.running() << "\n";
  out << "catalogue_reads=" << catalogue_.reads() << "\n";
  out << "transfers=" << transfers_.size() << "\n";
  out << "large_held=" << large_held_ << "\n";
  out << "replies_held=" << held_bytes_ << "\n";
  for (const auto& [k, v] : counters_) out << k << "=" << v << "\n";
  return out.str();
}

}  // namespace gisserver
