// Request frames of the GIS server protocol, as the client builds them.
//
// Layout (little-endian):
//   header       11  "tol", four pseudo-random bytes, u32 ELF hash of them
//                    (bin_store::put_request_header)
//   time          4  u32 time offset + seconds since 1970 (low 32 bits)
//   length code   1  0: length 0, no field; 1: u8; 2: u16; 3: u32 follows
//   length    0/1/2/4  bytes after the session id field
//   code          2  u16 request code (request_code, server/protocol_codes.h)
//   session id    4  u32
//   kind          4  extended frames only
//   app hash      4  frames that name a connection
//   service hash  4  extended frames only (0 when no service is named)
//   payload
// A frame is extended when it names a service, or names a connection with
// a kind other than 99 (no kind). Length codes: 0 for 0, 1 for 1..255, 2
// for 256..65,535, 3 above.
//
// A frame_spec is what a request means; it is turned into bytes at every
// send, so a resend after a session reopen carries the session id and time
// then in force. Plain values; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

inline constexpr int32_t kNoKind = 99;

struct frame_spec {
  uint16_t code = 0;
  bool names_connection = false;
  uint32_t app_hash = 0;
  bool names_service = false;
  uint32_t service_hash = 0;
  int32_t kind = kNoKind;
  std::string payload;
};

// The length code for a length.
uint8_t length_code(uint32_t length);

// The frame bytes of a spec for a session id and request time.
std::string build_frame(const frame_spec& spec, uint32_t session_id, uint32_t request_time);

}  // namespace velmo
