#include "server/server_error.h"

#include "core/text_utils.h"
#include "server/server_connection.h"
#include "server/service_reply.h"

namespace velmo {

std::string standard_error_text(const settings_store* messages, std::string_view key) {
  std::string fallback;
  if (key == "err_net") fallback = "Network layer error";
  else if (key == "err_service") fallback = "Service doesn't exists on server";
  else if (key == "err_generic") fallback = "Unexpected error";
  else if (key == "err_no_reply") fallback = "No response from server";
  else if (key == "req_not_exists") fallback = "Server doesn't recognize your request";
  return messages ? messages->get(key, "net", fallback) : fallback;
}

void server_error::set_internal(const server_connection& c, std::string_view tag_text,
                                std::string_view text) {
  server = c.tag;
  connection = c.name;
  service.clear();
  tag = tag_text;
  internal_error = 2;
  error_code = 0;
  error_text = text;
}

void server_error::set_no_reply(const service_descriptor& s, std::string_view tag_text,
                                std::string_view text) {
  if (s.connection != nullptr) {
    set_internal(*s.connection, tag_text, text);
  } else {
    *this = server_error{};
    tag = tag_text;
    internal_error = 2;
    error_text = text;
  }
  service = s.name;
}

std::string server_error::code_name(const service_reply& r) {
  if (r.has_payload) {
    uint32_t value;
    std::string text;
    int8_t status = read_status_reply(r.data(), value, &text);
    if (status == 0) return {};
    if (text.empty()) {
      if (r.state == reply_unknown) return standard_error_text(r.messages, "err_net");
      if (r.state == reply_no_answer) return standard_error_text(r.messages, "err_service");
      if (r.state == reply_failed) return standard_error_text(r.messages, "err_generic");
    }
    return text;
  }
  switch (r.state) {
    case reply_no_answer: return standard_error_text(r.messages, "err_no_reply");
    case reply_failed: return standard_error_text(r.messages, "err_generic");
    case reply_unknown: return standard_error_text(r.messages, "req_not_exists");
    default: return {};
  }
}

void server_error::from_reply(const service_reply& r) {
  *this = server_error{};
  if (r.connection != nullptr) {
    server = r.connection->tag;
    connection = r.connection->name;
  }
  if (r.service) service = r.service->name;
  tag = r.tag_text;
  internal_error =
      r.state == reply_failed || r.state == reply_unknown || r.state == reply_no_answer ? 1 : 0;
  uint32_t value = 0;
  if (r.has_payload && read_status_reply(r.data(), value) > 0)
    error_code = static_cast<int32_t>(value);
  error_text = code_name(r);
}

std::string server_error::format_text() const {
  return "Server: " + server + "\n" + "Connection: " + connection + "\n" + "Service: " + service +
         "\n" + "Tag: " + tag + "\n" + "Internal error: " + int_to_string(internal_error) + "\n" +
         "Error code: " + int_to_string(error_code) + "\n" + "Error text: " + error_text;
}

}  // namespace velmo
