// server_error: the record of one service request that failed, kept until
// it is shown, with its seven-line display text.
//
// Standard texts come from the reply's message table, section "net", keys
// "err_net", "err_service", "err_generic", "err_no_reply" and
// "req_not_exists"; a missing table or key gives the default texts
// "Network layer error", "Service doesn't exists on server", "Unexpected
// error", "No response from server" and "Server doesn't recognize your
// request". Plain data; making one never fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings_store.h"

namespace velmo {

class server_connection;
struct service_descriptor;
struct service_reply;

// The standard text of a key of section "net".
std::string standard_error_text(const settings_store* messages, std::string_view key);

struct server_error {
  std::string server;      // the connection's tag
  std::string connection;  // the application name
  std::string service;
  std::string tag;
  int32_t internal_error = 0;  // 2 no request id, 1 failed reply, 0 otherwise
  int32_t error_code = 0;
  std::string error_text;

  // A request that got no request id.
  void set_no_reply(const service_descriptor& service, std::string_view tag_text,
                    std::string_view text);
  // The same for a request without a service.
  void set_internal(const server_connection& connection, std::string_view tag_text,
                    std::string_view text);
  void from_reply(const service_reply& reply);
  static std::string code_name(const service_reply& reply);
  std::string format_text() const;
};

}  // namespace velmo
