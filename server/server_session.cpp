#include "server/server_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/bin_store.h"
#include "core/coding.h"
#include "core/hashes.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "platform/base/clock.h"
#include "platform/base/folders.h"
#include "platform/base/fs.h"
#include "platform/base/process.h"
#include "server/net_settings.h"
#include "server/protocol_codes.h"
#include "server/record_cipher.h"
#include "server/server_connection.h"

namespace velmo {

namespace {

constexpr int kSendWaitMs = 5000;
constexpr int kReadWaitMs = 10000;
constexpr size_t kMaxRecordFile = 1280;
constexpr size_t kMaxServerText = 256;
constexpr size_t kMaxHelloText = 4095;

std::string counted_text(std::string_view t) {
  bin_store s(0);
  s.put_chars(t.data(), static_cast<uint32_t>(t.size()));
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

}  // namespace

std::string resolve_buffer_path(std::string_view path) {
  std::string p(path);
  if (compare_nocase(p, "TMPDIR") == 0) p = platform::private_temp_folder();
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

connection_settings parse_connection_settings(std::string_view text) {
  settings_store s;
  s.parse(text, ";\t\n\r", kGlobalSection);
  connection_settings out;
  auto take = [&](const char* key, std::optional<std::string>& field) {
    if (s.has(key, kGlobalSection)) field = s.get(key, kGlobalSection, "");
  };
  take("BUFFER_PATH", out.buffer_path);
  take("USER", out.user);
  take("PASS", out.password);
  take("TAG", out.tag);
  if (s.has("VERSION", kGlobalSection)) out.version = s.get_int("VERSION", kGlobalSection);
  return out;
}

server_session::server_session() {
  http.connect_timeout_s = http_connect_timeout_s();
  http.idle_timeout_s = http_idle_timeout_s();
}

server_session::~server_session() { shutdown(); }

void server_session::set_buffer_path(std::string_view path) {
  buffer_folder_ = resolve_buffer_path(path);
}

uint32_t server_session::request_time() const {
  return static_cast<uint32_t>(static_cast<int64_t>(time_offset) + platform::wall_seconds());
}

// ---------------------------------------------------------------- transport

platform::net::connect_result server_session::connect_socket() {
  if (http_mode) return platform::net::connect_ok;
  return socket_.connect(address, port);
}

bool server_session::apply_deadline() {
  http.try_timeout_ms = 0;
  if (deadline_ms == 0) return true;
  const int64_t left = deadline_ms - platform::now_ms();
  if (left <= 0) return false;
  // The channel tries a failed send twice.
  http.try_timeout_ms = std::max<long>(1, static_cast<long>(left / 2));
  return true;
}

int32_t server_session::send_buffer(std::string_view frame) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(frame.data());
  // A block a held payload gave back takes the next answer.
  if (http_mode) spare_->refill(answer_);
  if (http_mode && exchange) {
    std::string answer;
    const bool ok = exchange(frame, answer);
    answer_.begin_answer();
    answer_.append(reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
    read_position_ = 0;
    no_answer = !ok;
    return ok ? static_cast<int32_t>(frame.size()) : 0;
  }
  if (http_mode) {
    read_position_ = 0;
    if (!apply_deadline()) {
      answer_.length = 0;
      no_answer = true;
      return 0;
    }
    platform::net::send_result rc = http.send_request(bytes, frame.size(), answer_);
    read_position_ = 0;
    // An error status is the server's answer: it refused, it is not gone.
    no_answer = rc != platform::net::send_ok && http.http_status() == 0;
    return rc != platform::net::send_ok ? 0 : static_cast<int32_t>(frame.size());
  }
  no_answer = true;  // until the frame is out
  if (!socket_.is_open() || socket_.wait_writable(kSendWaitMs) != platform::net::wait_ready)
    return 0;
  size_t sent = 0;
  bool reconnected = false;
  while (sent < frame.size()) {
    long r = socket_.send_some(bytes + sent, frame.size() - sent);
    if (r > 0) {
      sent += static_cast<size_t>(r);
      continue;
    }
    // A peer that lost the stream cannot take the rest of a frame: the
    // whole frame goes again on the new connection, once.
    if (reconnected || connect_socket() != platform::net::connect_ok) {
      session_id = 0;
      return 0;
    }
    reconnected = true;
    sent = 0;
    if (socket_.wait_writable(kSendWaitMs) != platform::net::wait_ready) return 0;
  }
  no_answer = false;
  return static_cast<int32_t>(frame.size());
}

int32_t server_session::receive(void* buffer, int32_t n) {
  if (n <= 0) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  if (http_mode) {
    uint32_t left = answer_.length > read_position_ ? answer_.length - read_position_ : 0;
    uint32_t take = std::min<uint32_t>(left, static_cast<uint32_t>(n));
    if (take > 0) std::memcpy(out, answer_.data.get() + read_position_, take);
    read_position_ += take;
    return static_cast<int32_t>(take);
  }
  no_answer = true;  // until the bytes are in
  if (!socket_.is_open()) return 0;
  if (socket_.wait_readable(kReadWaitMs) != platform::net::wait_ready) {
    socket_.close();
    return 0;
  }
  size_t got = 0;
  while (got < static_cast<size_t>(n)) {
    if (got > 0 && socket_.wait_readable(kReadWaitMs) != platform::net::wait_ready) {
      socket_.close();
      return 0;
    }
    long r = socket_.recv_some(out + got, static_cast<size_t>(n) - got);
    if (r <= 0) {
      std::printf("Connection error: %d\n", r == 0 ? 0 : socket_.last_error());
      std::fflush(stdout);
      return 0;
    }
    got += static_cast<size_t>(r);
  }
  no_answer = false;
  return n;
}

bool server_session::send_frame(const frame_spec& spec) {
  std::string frame = build_frame(spec, session_id, request_time());
  return send_buffer(frame) > 0;
}

bool server_session::read_exact(void* buffer, size_t n) {
  if (n == 0) return true;
  return receive(buffer, static_cast<int32_t>(n)) == static_cast<int32_t>(n);
}

bool server_session::read_tag(std::string& tag) {
  tag.assign(3, '\0');
  if (read_exact(tag.data(), 3)) return true;
  tag.clear();
  return false;
}

bool server_session::read_u8(uint8_t& v) { return read_exact(&v, 1); }

bool server_session::read_u16(uint16_t& v) {
  uint8_t b[2];
  if (!read_exact(b, 2)) return false;
  v = decode_fixed16(b);
  return true;
}

bool server_session::read_u32(uint32_t& v) {
  uint8_t b[4];
  if (!read_exact(b, 4)) return false;
  v = decode_fixed32(b);
  return true;
}

bool server_session::read_bytes(size_t n, std::string& text) {
  // In HTTP mode the answer is all there: nothing is allocated for a length
  // the answer does not hold.
  if (http_mode && n > answer_.length - std::min(read_position_, answer_.length)) {
    read_position_ = answer_.length;
    return false;
  }
  if (http_mode) {
    text.assign(n, '\0');
    return read_exact(text.data(), n);
  }
  // On the socket the buffer grows only with the bytes that really came.
  constexpr size_t kPiece = 1u << 20;
  text.clear();
  while (text.size() < n) {
    size_t at = text.size();
    size_t piece = std::min(kPiece, n - at);
    text.resize(at + piece);
    if (!read_exact(text.data() + at, piece)) {
      text.resize(at);
      return false;
    }
  }
  return true;
}

std::shared_ptr<held_answer> server_session::hold_bytes(size_t n) {
  if (!http_mode) return nullptr;
  const uint32_t at = std::min(read_position_, answer_.length);
  if (n > answer_.length - at) {
    read_position_ = answer_.length;
    return nullptr;
  }
  auto held = std::make_shared<held_answer>(std::move(answer_), at, n, spare_);
  answer_ = {};
  read_position_ = 0;
  return held;
}

// ---------------------------------------------------------------- recovery

bool server_session::send_with_recovery(const frame_spec& spec, server_connection* connection) {
  if (send_frame(spec)) return true;
  if (open() != open_opened) return false;
  if (connection != nullptr && connection->load_catalogue() != 0) {
    close();
    return false;
  }
  return send_frame(spec);
}

open_result server_session::open_after_nat() {
  const open_result r = open();
  if (r != open_opened && !no_answer) logins_lost = true;
  return r;
}

std::string server_session::receive_answer_tag(const frame_spec& spec,
                                               server_connection* connection) {
  std::string tag;
  if (!read_tag(tag)) return tag;
  if (tag != kTagNoSession) return tag;
  if (open_after_nat() != open_opened) return tag;
  if (connection == nullptr || connection->load_catalogue() != 0) {
    close();
    return tag;
  }
  std::string again;
  if (send_frame(spec)) read_tag(again);
  return again;
}

// ---------------------------------------------------------------- hello

void server_session::apply_hello_words(std::string_view text) {
  for (const std::string& item : split(text, ";")) {
    if (item == "put") {
      http.use_put = true;
      http.reset_session();
    } else if (item == "msc") {
      swap_large_kinds = true;
    } else if (item == "ust") {
      login_state_supported = true;
    } else if (item.size() == 5 && starts_with(item, "capv") && item[4] >= '2' && item[4] <= '5') {
      capability_level = std::max(capability_level, item[4] - '1');
    } else if (starts_with(item, "conn:")) {
      std::string rest = item.substr(5);
      size_t dot = rest.find('.');
      if (dot != std::string::npos) announced_connections[rest.substr(dot + 1)] = rest.substr(0, dot);
      else announced_connections[""] = rest;
    }
  }
}

uint32_t server_session::handshake() {
  announced_connections.clear();
  frame_spec spec;
  spec.code = req_hello;
  std::string tag;
  if (!send_frame(spec) || !read_tag(tag)) return 0;
  if (tag == kTagUnknownCode) {
    spec.code = req_hello_old;
    if (!send_frame(spec) || !read_tag(tag)) return 0;
  }
  if (tag != kTagVersion && tag != kTagVersionText) return 0;
  uint32_t version;
  if (!read_u32(version)) return 0;
  server_version = version;
  if (tag == kTagVersionText) {
    uint16_t n;
    std::string text;
    if (read_u16(n) && read_bytes(n, text)) {
      // The hello text is kept to 4,095 bytes; the words are read from all of it.
      hello_text = text.substr(0, std::min(text.size(), kMaxHelloText));
      apply_hello_words(text);
    }
  }
  return version;
}

// ---------------------------------------------------------------- open, close

std::string server_session::default_record() const {
  return "000000000" "00000000000000" + record_text;
}

namespace {

// The session id a record names: its first 9 digits once deciphered (0 for
// the default record and anything else).
uint32_t record_session_id(std::string_view enciphered) {
  const std::string plain = rc4_crypt(session_key(), enciphered);
  if (plain.size() < 9) return 0;
  uint32_t id = 0;
  for (size_t i = 0; i < 9; ++i) {
    if (plain[i] < '0' || plain[i] > '9') return 0;
    id = id * 10 + static_cast<uint32_t>(plain[i] - '0');
  }
  return id;
}

}  // namespace

std::string server_session::read_record_file() {
  if (buffer_folder_.empty()) return {};
  std::string bytes;
  if (!platform::read_file(record_path, bytes) || bytes.size() < 4 ||
      bytes.size() > kMaxRecordFile)
    return {};
  uint32_t n = decode_fixed32(bytes.data());
  if (n == 0 || bytes.size() - 4 < n) return {};
  return bytes.substr(4, n);
}

bool server_session::write_record_file(std::string_view server_text) {
  std::string id = std::to_string(session_id);
  std::string plain = std::string(9 - std::min<size_t>(9, id.size()), '0') + id +
                      std::string(server_text) + record_text;
  std::string enciphered = rc4_crypt(session_key(), plain);
  if (enciphered.size() + 4 > kMaxRecordFile) return false;
  return platform::write_file_atomic(
      record_path, fixed32_bytes(static_cast<uint32_t>(enciphered.size())) + enciphered);
}

namespace {

// The first exchanges end within the open-wait limit, or sooner when the
// caller's deadline is nearer.
int64_t open_deadline(int64_t deadline_ms) {
  const int64_t limit = platform::now_ms() + int64_t(open_wait_limit_s()) * 1000;
  return deadline_ms != 0 && deadline_ms < limit ? deadline_ms : limit;
}

}  // namespace

open_result server_session::open() {
  session_deadline limit(*this, open_deadline(deadline_ms));
  open_error_text.clear();
  address_hash = elf_hash_string(address);
  // The process id keeps two programs of one account on one server apart:
  // a shared file let the second present, rewrite and at its exit delete the
  // first one's session.
  record_path = buffer_folder_ + ulong_to_string(address_hash) + int_to_string(port) +
                int_to_string(entry_number) + "-" + std::to_string(platform::current_process_id()) +
                ".server";
  if (http_mode) {
    http.reset_session();
    open_server_error = http.set_target(address, port, resource, true);
    if (open_server_error != open_error_none) {
      open_error_text = http.error_text();
      return open_not_opened;
    }
  } else if (!socket_.is_open() && connect_socket() != platform::net::connect_ok) {
    return open_not_opened;
  }
  uint32_t version = handshake();
  if (version == 0) {
    open_server_error = open_error_no_hello;
    if (http_mode) open_error_text = http.error_text();
    return open_not_opened;
  }
  if (version < 5) {
    compatible_server = false;
    return open_not_opened;
  }
  std::string record = read_record_file();
  if (record.empty()) record = rc4_crypt(session_key(), default_record());
  frame_spec spec;
  spec.code = req_open;
  spec.payload = counted_text(record) +
                 fixed32_bytes(static_cast<uint32_t>(platform::wall_seconds()));
  std::string tag;
  uint32_t id = 0, rest = 0;
  if (!send_frame(spec) || !read_tag(tag) || tag != kTagAccepted || !read_u32(id)) {
    session_id = 0;
    return open_not_opened;
  }
  session_id = id;
  // Another session than the record's was given: the server does not know
  // the old one, nor the logins made on it.
  if (!connections_by_name_.empty() && (id == 0 || id != record_session_id(record)))
    logins_lost = true;
  // A rest of 1 to 3 bytes cannot hold the time offset: nothing more is read.
  bool recorded = false;
  if (read_u32(rest) && rest >= 4) {
    uint32_t offset;
    std::string tail;
    if (read_u32(offset)) {
      time_offset = static_cast<int32_t>(offset);
      if (rest - 4 <= kMaxServerText + 2 && read_bytes(rest - 4, tail) && session_id != 0 &&
          !buffer_folder_.empty() && tail.size() >= 2) {
        size_t n = decode_fixed16(tail.data());
        // An empty server text is a record too: the file must name this
        // session, not one of an earlier open.
        if (n <= tail.size() - 2) recorded = write_record_file(tail.substr(2, n));
      }
    }
  }
  // No record of this session could be kept: an older file would present an
  // older session id at the next open.
  if (session_id != 0 && !recorded && !buffer_folder_.empty() && platform::path_exists(record_path))
    platform::remove_file(record_path);
  return session_id != 0 ? open_opened : open_not_opened;
}

bool server_session::close() {
  // A server that stopped answering is not waited for again to say goodbye,
  // and one that stops now is waited for within the reply-wait limit.
  if (session_id != 0 && !no_answer) {
    session_deadline limit(*this, deadline_ms != 0
                                      ? deadline_ms
                                      : platform::now_ms() + int64_t(reply_wait_limit_s()) * 1000);
    frame_spec spec;
    spec.code = req_close;
    std::string tag, rest;
    if (send_frame(spec) && read_tag(tag) && tag == kTagAccepted) read_bytes(3, rest);
  }
  session_id = 0;
  if (!buffer_folder_.empty() && !record_path.empty() && platform::path_exists(record_path))
    platform::remove_file(record_path);
  return true;
}

void server_session::drop_connections() {
  connections_by_tag_.clear();
  connections_by_name_.clear();
  logins_lost = false;
}

void server_session::shutdown() {
  close();
  connections_by_tag_.clear();
  connections_by_name_.clear();
  http.close();
  socket_.close();
}

// ---------------------------------------------------------------- connections

std::unique_ptr<server_connection> server_session::create_connection(std::string_view application) {
  return std::make_unique<server_connection>(this, application);
}

login_result server_session::login(std::unique_ptr<server_connection> c) {
  session_deadline limit(*this, open_deadline(deadline_ms));
  switch (c->load_catalogue()) {
    case 0: break;
    case 2: return login_catalogue_refused_1;
    case 3: return login_catalogue_refused_2;
    default: return login_no_catalogue;
  }
  if (c->login_method() != 0 && c->login_exchange() != 1) return login_refused;
  uint32_t key = c->name_hash;
  server_connection* raw = c.get();
  if (connections_by_name_.count(key) != 0) return login_ok;  // the first one stays registered
  connections_by_name_.emplace(key, std::move(c));
  if (!raw->tag.empty()) connections_by_tag_.emplace(elf_hash_string(raw->tag), raw);
  return login_ok;
}

login_result server_session::load_settings(std::string_view application,
                                           const connection_settings& settings) {
  std::unique_ptr<server_connection> c = create_connection(application);
  if (settings.buffer_path) c->set_buffer_path(*settings.buffer_path);
  if (settings.user) c->user = *settings.user;
  if (settings.password) c->password = *settings.password;
  if (settings.tag) c->tag = *settings.tag;
  if (settings.version) c->version = *settings.version;
  return login(std::move(c));
}

login_result server_session::load_settings(std::string_view application, std::string_view text) {
  return load_settings(application, parse_connection_settings(text));
}

server_connection* server_session::find_application(std::string_view application) {
  auto it = connections_by_name_.find(elf_hash_string(application));
  return it == connections_by_name_.end() ? nullptr : it->second.get();
}

server_connection* server_session::find_connection(std::string_view tag) {
  auto it = connections_by_tag_.find(elf_hash_string(tag));
  return it == connections_by_tag_.end() ? nullptr : it->second;
}

}  // namespace velmo
