#include "gisserver/wire.h"

#include <cstring>

#include "core/hashes.h"
#include "gisserver/protocol_codes.h"

namespace gisserver {

namespace {

uint32_t le(std::string_view s, size_t at, size_t n) {
  uint32_t v = 0;
  for (size_t i = 0; i < n; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}

constexpr size_t kFieldSize[4] = {0, 1, 2, 4};

}  // namespace

size_t length_field_size(std::string_view prefix) {
  if (prefix.size() < kFramePrefix || prefix.substr(0, 3) != "tol") return kBadFrame;
  uint8_t code = static_cast<uint8_t>(prefix[15]);
  return code <= 3 ? kFieldSize[code] : kBadFrame;
}

size_t frame_size(std::string_view head) {
  size_t f = length_field_size(head);
  if (f == kBadFrame || head.size() < kFramePrefix + f) return kBadFrame;
  size_t length = f == 0 ? 0 : le(head, kFramePrefix, f);
  size_t total = kFramePrefix + f + 6 + length;
  return total > kMaxFrame ? kBadFrame : total;
}

frame_shape shape_of(uint16_t code) {
  switch (code) {
    case req_execute: case req_large_begin: case req_large_chunk: case req_large_end:
      return frame_shape::extended;
    case req_catalogue: case req_catalogue_level1: case req_catalogue_level2:
    case req_catalogue_level3: case req_catalogue_level4:
    case req_login_challenge: case req_login: case req_login_state:
      return frame_shape::connection;
    default:
      return frame_shape::session;
  }
}

std::optional<request_frame> parse_frame(std::string_view frame) {
  size_t total = frame_size(frame);
  if (total == kBadFrame || total != frame.size()) return std::nullopt;
  const auto* noise = reinterpret_cast<const uint8_t*>(frame.data() + 3);
  if (velmo::elf_hash(noise, 4) != le(frame, 7, 4)) return std::nullopt;
  request_frame r;
  r.noise = le(frame, 3, 4);
  r.time = le(frame, 11, 4);
  size_t at = kFramePrefix + length_field_size(frame);
  r.code = static_cast<uint16_t>(le(frame, at, 2));
  r.session_id = le(frame, at + 2, 4);
  at += 6;
  size_t length = frame.size() - at;
  switch (shape_of(r.code)) {
    case frame_shape::extended:
      if (length < 12) return std::nullopt;
      r.kind = le(frame, at, 4);
      r.app_hash = le(frame, at + 4, 4);
      r.service_hash = le(frame, at + 8, 4);
      at += 12;
      break;
    case frame_shape::connection:
      if (length < 4) return std::nullopt;
      r.app_hash = le(frame, at, 4);
      at += 4;
      break;
    case frame_shape::session:
      break;
  }
  r.payload = frame.substr(at);
  return r;
}

bool payload_reader::u8(uint8_t& v) {
  if (left() < 1) return false;
  v = static_cast<uint8_t>(p_[pos_++]);
  return true;
}

bool payload_reader::u16(uint16_t& v) {
  if (left() < 2) return false;
  v = static_cast<uint16_t>(le(p_, pos_, 2));
  pos_ += 2;
  return true;
}

bool payload_reader::u32(uint32_t& v) {
  if (left() < 4) return false;
  v = le(p_, pos_, 4);
  pos_ += 4;
  return true;
}

bool payload_reader::bytes(size_t n, std::string_view& out) {
  if (left() < n) return false;
  out = p_.substr(pos_, n);
  pos_ += n;
  return true;
}

bool payload_reader::counted_text(std::string& out) {
  uint16_t n;
  std::string_view b;
  if (!u16(n) || !bytes(n, b)) return false;
  out.assign(b);
  return true;
}

}  // namespace gisserver
