// server_connection: one application's login on a server_session: the
// application name by which requests are addressed (its ELF hash), the
// user, password, tag and client version, the folder of its reply cache
// files and the service catalogue the server returned for it.
//
// Login record (before encipherment with the login key), by the login
// method of the catalogue:
//   1, 2:  u16 n, user; u16 32; u16 512; a 512-byte block holding the
//          32-character lower-case MD5 hex digest, the local date-time as
//          14 digits, then pseudo-random bytes. Digest of (1) the password
//          followed by the challenge, (2) the MD5 hex of the password
//          followed by the challenge. The digest input must fit in the
//          block (below 512 bytes), else the login is not sent.
//   other: u16 n, user; u16 p; u16 p, password (the password length twice)
//   0:     no login exchange.
//
// Owned by its session once registered (by whoever created it before).
// Destroying it deletes the reply cache files of its buffer folder. One
// thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/request_frame.h"
#include "server/service_catalogue.h"
#include "server/service_reply.h"

namespace velmo {

class server_session;

inline constexpr size_t kLargeRequestChunk = 409600;
inline constexpr int kPollAttempts = 15;
inline constexpr int kPollWaitMs = 1000;

class server_connection {
 public:
  server_connection(server_session* session, std::string_view application);
  ~server_connection();
  server_connection(const server_connection&) = delete;
  server_connection& operator=(const server_connection&) = delete;

  std::string name;
  uint32_t name_hash = 0;
  server_session* session = nullptr;
  std::string user = "anonymous";
  std::string password;
  std::string tag;
  int32_t version = 0;

  void set_buffer_path(std::string_view path);
  const std::string& buffer_folder() const { return buffer_folder_; }

  // The connections the server's hello announced for an application (the
  // "conn:" items whose part before the dot is exactly `application`), in
  // name order; empty while the session is not open.
  std::vector<std::string> connections_of(std::string_view application) const;

  // ---- catalogue ----
  const service_catalogue& catalogue() const { return catalogue_; }
  int32_t login_method() const { return catalogue_.login_method; }
  // 0 read, 1 no valid answer, 2 refused with code 1, 3 refused with code 2.
  int load_catalogue();
  service_descriptor* find_service(std::string_view service_name) const;
  std::shared_ptr<service_descriptor> share_service(std::string_view service_name) const;
  const std::string& field_name(uint32_t index) const;
  std::string schema_text(const service_descriptor& service) const;
  std::string source_schema(std::string_view service_name) const;

  // ---- login ----
  // The challenge and login exchange; the login status (1 accepted), 0 on
  // any failure.
  int login_exchange();
  // Request 21: true when both numbers came back (or, without the server's
  // support, at once with a = b = 0).
  bool query_login_state(std::string_view text, int32_t& a, int32_t& b);

  // ---- requests ----
  // Sends an execute request (parameters above 409,600 bytes go through the
  // large-request exchange unless the server does not know it); the request
  // id, 0 when the request was not accepted or could not be sent.
  uint32_t execute_request(std::string_view params, int32_t kind,
                           const service_descriptor* service);
  // The large-request exchange alone; `unknown` is set when the server
  // answered its first frame "nor".
  uint32_t execute_large_request(std::string_view params, int32_t kind,
                                 const service_descriptor* service, bool& unknown);
  // One poll with recovery (up to 15 attempts, 1,000 ms apart except right
  // after a "nat"; a poll that cannot be sent reopens and goes again once);
  // the outcome is the reply's state and payload.
  void poll_reply(service_reply& reply);

  // Deletes the reply cache files of the buffer folder.
  void remove_buffer_files();

  // A frame spec naming this connection (and, for requests, the service).
  frame_spec spec(uint16_t code, std::string payload = {}) const;
  frame_spec request_spec(uint16_t code, int32_t kind, const service_descriptor* service,
                          std::string payload) const;

 private:
  std::string buffer_folder_;
  service_catalogue catalogue_;
};

// The plain login record for a method; empty when the digest input does
// not fit in its block (methods 1 and 2) or the method is 0.
std::string build_login_record(int32_t method, std::string_view user, std::string_view password,
                               std::string_view challenge);

}  // namespace velmo
