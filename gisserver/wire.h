// The server's reading of request frames and its writing of answers. This
// codec is written apart from the client's frame builder, from the format
// alone, so that a fault cannot hide by being the same on both sides.
//
// Request frame (little-endian):
//   0   3  "tol"
//   3   4  four bytes of noise
//   7   4  u32 ELF hash of the four noise bytes (signed bytes)
//   11  4  u32 request time
//   15  1  length code: 0 none, 1 u8, 2 u16, 3 u32 length field follows
//   16  f  length: bytes after the session id field
//      2  u16 request code
//      4  u32 session id
//      [4 u32 kind]          codes 3, 13, 14, 15
//      [4 u32 app hash]      codes 3, 13, 14, 15, 6, 17, 19, 20, 22, 8, 7, 21
//      [4 u32 service hash]  codes 3, 13, 14, 15
//      payload
// Which optional fields a frame holds follows from its code. A frame whose
// tag or noise hash is wrong, whose length code is above 3, whose length is
// not the bytes that follow, or whose optional fields do not fit in its
// length is malformed.
//
// Answers begin with a three-letter tag: "tol", "nat", "nor", "ver", "vex".
// The codes and tags have names in gisserver/protocol_codes.h.
// Pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bin_store.h"

namespace gisserver {

inline constexpr size_t kFramePrefix = 16;       // up to the length code
inline constexpr size_t kBadFrame = SIZE_MAX;
inline constexpr size_t kMaxFrame = 64u << 20;   // longest frame we accept

// Size of the length field given the first kFramePrefix bytes; kBadFrame
// when the tag or the length code is wrong.
size_t length_field_size(std::string_view prefix);
// Whole frame size given the prefix and the length field; kBadFrame when it
// cannot be told or exceeds kMaxFrame.
size_t frame_size(std::string_view head);

enum class frame_shape { session, connection, extended };
frame_shape shape_of(uint16_t code);

struct request_frame {
  uint32_t noise = 0;  // the four noise bytes, little-endian
  uint32_t time = 0;
  uint16_t code = 0;
  uint32_t session_id = 0;
  uint32_t kind = 99;
  uint32_t app_hash = 0;
  uint32_t service_hash = 0;
  std::string_view payload;  // points into the frame text
};

// Parses a whole frame; nullopt when it is malformed.
std::optional<request_frame> parse_frame(std::string_view frame);

// A reader over a payload: little-endian numbers and counted texts, each
// reporting whether it was there whole.
class payload_reader {
 public:
  explicit payload_reader(std::string_view p) : p_(p) {}
  bool u8(uint8_t& v);
  bool u16(uint16_t& v);
  bool u32(uint32_t& v);
  bool bytes(size_t n, std::string_view& out);
  bool counted_text(std::string& out);  // u16 length + bytes
  size_t left() const { return p_.size() - pos_; }

 private:
  std::string_view p_;
  size_t pos_ = 0;
};

// Answer writer over a bin_store without markers.
class answer_writer {
 public:
  answer_writer() : store_(0) {}
  explicit answer_writer(std::string_view tag) : store_(0) { raw(tag); }
  answer_writer& u8(uint8_t v) { store_.put_byte(v); return *this; }
  answer_writer& u16(uint16_t v) { store_.put_short(v); return *this; }
  answer_writer& u32(uint32_t v) { store_.put_int(static_cast<int32_t>(v)); return *this; }
  answer_writer& raw(std::string_view b) {
    store_.put_bytes(b.data(), static_cast<uint32_t>(b.size()));
    return *this;
  }
  // u16 length + bytes (cut at 65,535 bytes).
  answer_writer& counted_text(std::string_view t) {
    store_.put_chars(t.data(), static_cast<uint32_t>(std::min<size_t>(t.size(), 65535)));
    return *this;
  }
  size_t size() const { return store_.size(); }
  std::string str() const {
    return std::string(reinterpret_cast<const char*>(store_.data()), store_.size());
  }

 private:
  velmo::bin_store store_;
};

}  // namespace gisserver
