#include "server/server_connection.h"

#include <cstdlib>

#include "core/bin_store.h"
#include "core/date_text.h"
#include "core/hashes.h"
#include "core/text_utils.h"
#include "core/zlib_buffer.h"
#include "platform/base/clock.h"
#include "platform/base/fs.h"
#include "server/protocol_codes.h"
#include "server/record_cipher.h"
#include "server/server_session.h"

namespace velmo {

namespace {

constexpr size_t kLoginBlock = 512;
// A catalogue answer longer than this is not a catalogue.
constexpr uint32_t kMaxCatalogue = 64u << 20;

request_code catalogue_code(int32_t level) {
  switch (level) {
    case 1: return req_catalogue_level1;
    case 2: return req_catalogue_level2;
    case 3: return req_catalogue_level3;
    case 4: return req_catalogue_level4;
    default: return req_catalogue;
  }
}

std::string bytes_of(const bin_store& s) {
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

}  // namespace

server_connection::server_connection(server_session* s, std::string_view application)
    : name(application), name_hash(elf_hash_string(application)), session(s) {}

server_connection::~server_connection() { remove_buffer_files(); }

void server_connection::set_buffer_path(std::string_view path) {
  buffer_folder_ = resolve_buffer_path(path);
}

std::vector<std::string> server_connection::connections_of(std::string_view application) const {
  std::vector<std::string> out;
  if (session == nullptr || session->session_id == 0) return out;
  for (const auto& [connection, owner] : session->announced_connections)
    if (!connection.empty() && owner == application) out.push_back(connection);
  return out;
}

void server_connection::remove_buffer_files() {
  if (buffer_folder_.empty()) return;
  for (const auto& e : platform::list_folder(buffer_folder_)) {
    if (e.is_dir || e.name.empty() || e.name[0] == '.') continue;
    if (platform::wildcard_match(e.name, "*.buf")) platform::remove_file(buffer_folder_ + e.name);
  }
}

frame_spec server_connection::spec(uint16_t code, std::string payload) const {
  frame_spec s;
  s.code = code;
  s.names_connection = true;
  s.app_hash = name_hash;
  s.payload = std::move(payload);
  return s;
}

// ---------------------------------------------------------------- catalogue

int server_connection::load_catalogue() {
  const int32_t level = session->capability_level;
  bin_store p(0);
  p.put_int(version);
  std::string tag;
  uint32_t length;
  if (!session->send_frame(spec(catalogue_code(level), bytes_of(p))) ||
      !session->read_tag(tag) || tag != kTagAccepted || !session->read_u32(length))
    return 1;
  if (length == 0) {
    uint32_t refusal;
    if (!session->read_u32(refusal)) return 1;
    return refusal == 1 ? 2 : refusal == 2 ? 3 : 1;
  }
  std::string packed;
  if (length > kMaxCatalogue || !session->read_bytes(length, packed)) return 1;
  std::vector<uint8_t> plain;
  // A stream that does not inflate whole is no catalogue: the old one stays.
  if (zlib_inflate_buffer(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), plain) !=
      0)
    return 1;
  service_catalogue fresh;
  if (!decode_catalogue(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()),
                        level, this, fresh))
    return 1;
  catalogue_ = std::move(fresh);
  return 0;
}

service_descriptor* server_connection::find_service(std::string_view service_name) const {
  auto it = catalogue_.services.find(std::string(service_name));
  return it == catalogue_.services.end() ? nullptr : it->second.get();
}

std::shared_ptr<service_descriptor> server_connection::share_service(
    std::string_view service_name) const {
  auto it = catalogue_.services.find(std::string(service_name));
  return it == catalogue_.services.end() ? nullptr : it->second;
}

const std::string& server_connection::field_name(uint32_t index) const {
  static const std::string none;
  return index < catalogue_.field_names.size() ? catalogue_.field_names[index] : none;
}

std::string server_connection::schema_text(const service_descriptor& service) const {
  return velmo::schema_text(service, catalogue_.field_names);
}

std::string server_connection::source_schema(std::string_view service_name) const {
  const service_descriptor* d = find_service(service_name);
  return d ? schema_text(*d) : std::string();
}

// ---------------------------------------------------------------- requests

frame_spec server_connection::request_spec(uint16_t code, int32_t kind,
                                           const service_descriptor* service,
                                           std::string payload) const {
  frame_spec s = spec(code, std::move(payload));
  s.names_service = true;
  s.service_hash = service ? service->name_hash : 0;
  s.kind = kind;
  return s;
}

uint32_t server_connection::execute_large_request(std::string_view params, int32_t kind,
                                                  const service_descriptor* service,
                                                  bool& unknown) {
  unknown = false;
  frame_spec begin = request_spec(req_large_begin, kind, service, {});
  if (!session->send_with_recovery(begin, this)) return 0;
  std::string tag = session->receive_answer_tag(begin, this);
  if (tag == kTagUnknownCode) {
    unknown = true;
    return 0;
  }
  uint32_t transfer = 0;
  if (tag != kTagAccepted || !session->read_u32(transfer) || transfer == 0) return 0;
  size_t accepted_total = 0;
  for (size_t at = 0; at < params.size(); at += kLargeRequestChunk) {
    std::string_view chunk = params.substr(at, kLargeRequestChunk);
    bin_store p(0);
    p.put_int(static_cast<int32_t>(transfer));
    p.put_int(static_cast<int32_t>(chunk.size()));
    p.put_bytes(chunk.data(), static_cast<uint32_t>(chunk.size()));
    uint32_t accepted = 0;
    if (!session->send_frame(request_spec(req_large_chunk, kind, service, bytes_of(p))) ||
        !session->read_tag(tag) || tag != kTagAccepted || !session->read_u32(accepted) ||
        accepted != chunk.size())
      break;
    accepted_total += accepted;
  }
  if (accepted_total != params.size()) return 0;
  bin_store p(0);
  p.put_int(static_cast<int32_t>(transfer));
  uint32_t id = 0;
  if (!session->send_frame(request_spec(req_large_end, kind, service, bytes_of(p))) ||
      !session->read_tag(tag) || tag != kTagAccepted || !session->read_u32(id))
    return 0;
  return id;
}

uint32_t server_connection::execute_request(std::string_view params, int32_t kind,
                                            const service_descriptor* service) {
  if (params.size() > kLargeRequestChunk) {
    bool unknown = false;
    uint32_t id = execute_large_request(params, kind, service, unknown);
    if (!unknown) return id;
  }
  frame_spec exec = request_spec(req_execute, kind, service, std::string(params));
  if (!session->send_with_recovery(exec, this)) return 0;
  uint32_t id = 0;
  if (session->receive_answer_tag(exec, this) != kTagAccepted || !session->read_u32(id)) return 0;
  return id;
}

void server_connection::poll_reply(service_reply& reply) {
  bin_store p(0);
  p.put_int(static_cast<int32_t>(reply.request_id));
  frame_spec poll;
  poll.code = req_poll;
  poll.payload = bytes_of(p);
  bool after_nat = false, resent = false;
  for (int attempt = 0; attempt < kPollAttempts; ++attempt) {
    if (attempt > 0 && !after_nat) platform::sleep_ms(kPollWaitMs);
    after_nat = false;
    reply.state = reply_no_answer;
    if (!session->send_frame(poll)) {
      // One reopen and resend: a server that takes the reopen but not the
      // poll is not tried again.
      if (resent || session->open() != open_opened) return;
      resent = true;
      continue;
    }
    std::string tag;
    if (!session->read_tag(tag)) return;
    if (tag == kTagNoSession) {
      if (session->open_after_nat() != open_opened) return;
      after_nat = true;
      continue;
    }
    if (tag != kTagAccepted) return;
    uint8_t status;
    uint32_t n;
    if (!session->read_u8(status)) return;
    reply.state = status;
    if (!session->read_u32(n)) {
      reply.state = reply_no_answer;
      return;
    }
    reply.payload_length = n;
    if (n == 0) return;
    // Over HTTP the payload stays in the buffer it arrived in.
    if (std::shared_ptr<held_answer> held = session->hold_bytes(n)) {
      reply.set_payload(std::move(held));
    } else {
      std::string bytes;
      if (session->http_mode || !session->read_bytes(n, bytes)) {
        reply.state = reply_no_answer;
        reply.payload_length = 0;
        return;
      }
      reply.set_payload(std::move(bytes));
    }
    if (reply.service && (reply.service->flags & 1) != 0 && status == reply_complete &&
        write_cache_file(reply))
      reply.cached = true;
    return;
  }
  reply.state = reply_no_answer;
}

// ---------------------------------------------------------------- login

std::string build_login_record(int32_t method, std::string_view user, std::string_view password,
                               std::string_view challenge) {
  if (method == 0) return {};
  bin_store r(0);
  r.put_chars(user.data(), static_cast<uint32_t>(user.size()));
  if (method == 1 || method == 2) {
    std::string input = (method == 1 ? std::string(password) : md5_hex(password)) +
                        std::string(challenge);
    if (input.size() >= kLoginBlock) return {};
    std::string block = md5_hex(input) + current_datetime_text();
    while (block.size() < kLoginBlock) block += static_cast<char>(std::rand() & 0xFF);
    r.put_short(32);
    r.put_short(static_cast<uint16_t>(kLoginBlock));
    r.put_bytes(block.data(), static_cast<uint32_t>(kLoginBlock));
  } else {
    r.put_short(static_cast<uint16_t>(password.size()));
    r.put_chars(password.data(), static_cast<uint32_t>(password.size()));
  }
  return bytes_of(r);
}

int server_connection::login_exchange() {
  std::string tag, challenge;
  if (!session->send_frame(spec(req_login_challenge)) || !session->read_tag(tag)) return 0;
  if (tag == kTagAccepted) {
    uint8_t flag;
    uint16_t n;
    if (session->read_u8(flag) && flag == 1 && session->read_u16(n)) {
      // A negative length is no challenge.
      int16_t len = static_cast<int16_t>(n);
      if (len > 0 && !session->read_bytes(static_cast<size_t>(len), challenge)) challenge.clear();
    }
  }
  std::string record = build_login_record(login_method(), user, password, challenge);
  if (record.empty() || record.size() > 65535) return 0;
  std::string enciphered = rc4_crypt(login_key(), record);
  bin_store p(0);
  p.put_chars(enciphered.data(), static_cast<uint32_t>(enciphered.size()));
  uint8_t status;
  if (!session->send_frame(spec(req_login, bytes_of(p))) || !session->read_tag(tag) ||
      tag != kTagAccepted ||
      !session->read_u8(status))
    return 0;
  return status;
}

bool server_connection::query_login_state(std::string_view text, int32_t& a, int32_t& b) {
  a = b = 0;
  if (!session->login_state_supported) return true;
  bin_store p(0);
  p.put_chars(text.data(), static_cast<uint32_t>(std::min<size_t>(text.size(), 65535)));
  std::string tag, ta, tb;
  uint8_t flag;
  uint16_t n;
  if (!session->send_frame(spec(req_login_state, bytes_of(p))) || !session->read_tag(tag) ||
      tag != kTagAccepted ||
      !session->read_u8(flag) || flag != 1)
    return false;
  if (!session->read_u16(n) || !session->read_bytes(n, ta)) return false;
  if (!session->read_u16(n) || !session->read_bytes(n, tb)) return false;
  a = string_to_int(ta);
  b = string_to_int(tb);
  return !ta.empty() && !tb.empty();
}

}  // namespace velmo
