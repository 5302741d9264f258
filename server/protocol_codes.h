// The client's names for the request codes of the GIS server protocol and
// the tags that begin its answers. The frame layout is documented in
// server/request_frame.h; what each exchange carries, at its caller
// (server_session.cpp, server_connection.cpp). The server keeps its own
// names (gisserver/protocol_codes.h), so the two codecs stay independent.
//
// Plain constants; the numbers and tags are the wire's.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmo {

enum request_code : uint16_t {
  req_open = 1,
  req_close = 2,
  req_execute = 3,
  req_poll = 5,
  req_catalogue = 6,  // capability level 0
  req_login = 7,
  req_login_challenge = 8,
  req_hello_old = 9,
  req_large_begin = 13,
  req_large_chunk = 14,
  req_large_end = 15,
  req_hello = 16,
  req_catalogue_level1 = 17,
  req_catalogue_level2 = 19,
  req_catalogue_level3 = 20,
  req_login_state = 21,
  req_catalogue_level4 = 22,
};

inline constexpr std::string_view kTagAccepted = "tol";
inline constexpr std::string_view kTagNoSession = "nat";     // session id unknown or forgotten
inline constexpr std::string_view kTagUnknownCode = "nor";   // request code unknown
inline constexpr std::string_view kTagVersion = "ver";       // hello: version only
inline constexpr std::string_view kTagVersionText = "vex";   // hello: version and words

}  // namespace velmo
