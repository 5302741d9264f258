// The settings of the server protocol shared by every program and by our
// GIS server: cipher keys, HTTP time-outs and the reply wait limit.
//
// A setting is read from its environment variable when that is set and not
// empty, else from the value of that name under the registry key
// kNetSettingsKey ("software\velmo\GisServer"), else it takes its default.
// Read at every call; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

inline constexpr std::string_view kNetSettingsKey = "software\\velmo\\GisServer";

std::string net_setting(std::string_view name, std::string_view env_name,
                        std::string_view fallback);

// HTTP time-outs in seconds: "HttpConnectTimeout" (VELMO_HTTP_CONNECT_TIMEOUT)
// and "HttpIdleTimeout" (VELMO_HTTP_IDLE_TIMEOUT), both 60 by default; a
// value below 1 takes the default.
int32_t http_connect_timeout_s();
int32_t http_idle_timeout_s();

// The overall limit of one wait for server replies, in seconds:
// "ReplyWaitLimit" (VELMO_REPLY_WAIT_LIMIT), 120 by default; a value below
// 1 takes the default.
int32_t reply_wait_limit_s();

// The limit of the first exchanges with a server (hello, open, catalogue
// and login), in seconds: "OpenWaitLimit" (VELMO_OPEN_WAIT_LIMIT), 10 by
// default; a value below 1 takes the default. A server that accepts and
// never answers is told of this soon, not after the reply-wait limit.
int32_t open_wait_limit_s();

}  // namespace velmo
