// server_session: one GIS server endpoint as a program knows it (address,
// port, resource, transport, the session id of the last open, what the
// hello announced) and the logged-in connections made on it.
//
// Transports: HTTP (default; one frame per request, the whole response body
// is the answer, read sequentially) or a TCP socket (http_mode false; 5 s
// to send, 10 s for each wait of a read). A send that fails on the socket
// reconnects and sends the whole frame again on the new connection.
//
// Session record file "<buffer folder><ELF hash of address><port><entry
// number>-<process id>.server", one per process so that two programs of one
// account never present or delete each other's session: u32 n, then n
// bytes, the session record enciphered with
// the session key. Plain record: the session id as 9 digits, the server's
// text of the last open answer (14 zeros in the default record) and
// record_text. Read and presented at every open (a missing, short or
// over-long file counts as absent), rewritten from the open answer, deleted
// by close(). Files are private to the user (0600).
//
// Recovery: a request whose answer is "nat", or whose send failed, reopens
// the session, reloads the connection's catalogue and is sent again, built
// afresh with the session id and time then in force; a resend that fails
// too ends the call.
//
// What the exchanges tell the program: no_answer (the server could not be
// reached or did not answer) and logins_lost (the server forgot or refused
// this session, so the logins made on it are gone and a program logs in
// afresh). A deadline bounds every HTTP exchange of a call; open() and
// login() end within the open-wait limit (net_settings.h) at the latest.
//
// Ownership: the session owns its registered connections and its answer
// buffer. One thread at a time (the user-interface thread); one exchange at
// a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/http_channel.h"
#include "platform/net/tcp_socket.h"
#include "server/held_answer.h"
#include "server/request_frame.h"

namespace velmo {

class server_connection;

// What a new connection is given before it logs in. Each field given
// replaces the connection's default; none is read from the others, so a
// ";" or "=" inside a password stays in the password.
struct connection_settings {
  std::optional<std::string> buffer_path;
  std::optional<std::string> user;
  std::optional<std::string> password;
  std::optional<std::string> tag;
  std::optional<int32_t> version;
};

// A settings text ("BUFFER_PATH=...;USER=...;PASS=...;TAG=...;VERSION=n",
// keys in any case, entries split at ";", tabs and line ends) as its fields.
connection_settings parse_connection_settings(std::string_view text);

// Results of server_session::open.
enum open_result : int { open_not_opened = 0, open_opened = 1 };

// Why an open failed, in server_session::open_server_error: the HTTP
// channel's open result, or no valid hello answer.
enum open_error : int32_t {
  open_error_none = 0,
  open_error_no_connection = platform::net::open_no_connection,
  open_error_request = platform::net::open_failed,
  open_error_no_hello = 3,
};

// Results of server_session::login and load_settings.
enum login_result : int {
  login_no_catalogue = 0,  // no catalogue answer
  login_refused = 1,
  login_ok = 2,            // the session owns the connection
  login_catalogue_refused_1 = 100,  // the server refused the catalogue with code 1
  login_catalogue_refused_2 = 101,  // ... with code 2
};

class server_session {
 public:
  server_session();
  ~server_session();
  server_session(const server_session&) = delete;
  server_session& operator=(const server_session&) = delete;

  // ---- settings ----
  std::string address;
  std::string resource;
  int32_t port = 80;
  int32_t entry_number = 0;
  int32_t server_id = 0;
  bool http_mode = true;
  std::string record_text;
  std::string name;
  // The folder of the session record file. "TMPDIR" (any case) names the
  // private temporary folder of this user; a final "/" is added; "" means
  // no record file.
  void set_buffer_path(std::string_view path);
  const std::string& buffer_folder() const { return buffer_folder_; }

  // ---- state (read by tests and the map control) ----
  std::string record_path;
  uint32_t address_hash = 0;
  uint32_t session_id = 0;
  int32_t time_offset = 0;
  bool swap_large_kinds = false;
  int32_t capability_level = 0;
  bool login_state_supported = false;
  bool compatible_server = true;
  int32_t open_server_error = open_error_none;  // an open_error
  // More on the last failed open when there is more to say (the HTTP
  // channel's own words); "" otherwise.
  std::string open_error_text;
  std::string hello_text;  // at most 4,095 bytes
  uint32_t server_version = 0;
  std::map<std::string, std::string> announced_connections;
  // True when the last exchange got no whole answer (nothing reached the
  // server, it did not answer in time, or it broke off); an exchange that
  // gets an answer clears it.
  bool no_answer = false;
  // Set when an open with connections registered got another session than
  // its record named, or the server refused to open one again after it
  // answered "nat": the logins are gone. drop_connections clears it.
  bool logins_lost = false;
  // Not 0: the time (platform/base/clock.h, ms) by which HTTP exchanges
  // end. Each try of the channel gets at most half of the time left; past
  // it an exchange fails at once without sending. session_deadline sets it
  // for a block.
  int64_t deadline_ms = 0;
  platform::net::http_channel http;
  // When set, HTTP-mode exchanges go here instead of the channel: it gets
  // the frame and gives the whole answer, false failing the send. Lets
  // tests and fuzz targets read answers from memory.
  std::function<bool(std::string_view frame, std::string& answer)> exchange;

  // ---- protocol ----
  // open_opened when the server gave a session id (cause of a failure in
  // open_server_error, open_error_text or compatible_server).
  open_result open();
  // Always true: the session id becomes 0 and the record file is deleted.
  // The server is told unless its last exchange got no answer, within the
  // deadline or else the reply-wait limit (net_settings.h).
  bool close();
  // The hello; the server version, 0 without a valid answer.
  uint32_t handshake();

  // A new, unregistered connection of this session.
  std::unique_ptr<server_connection> create_connection(std::string_view application);
  // Loads the catalogue and logs the connection in. Any result but login_ok
  // destroys it.
  login_result login(std::unique_ptr<server_connection> connection);
  // Creates a connection, applies the settings and logs it in; the login
  // result. The text form parses with parse_connection_settings.
  login_result load_settings(std::string_view application, const connection_settings& settings);
  login_result load_settings(std::string_view application, std::string_view settings_text);
  server_connection* find_application(std::string_view application);
  server_connection* find_connection(std::string_view tag);
  // Forgets every connection, the session staying: the server forgot their
  // logins. Clears logins_lost.
  void drop_connections();
  // The destructor's work: close, drop the connections, close the channel.
  void shutdown();

  // ---- transport primitives ----
  // Sends a whole frame: a positive number when all was sent, 0 on failure.
  int32_t send_buffer(std::string_view frame);
  // Reads up to n answer bytes: n when all arrived (HTTP: fewer when the
  // answer holds fewer), 0 on failure.
  int32_t receive(void* buffer, int32_t n);
  // Socket mode: the socket's connect result; connect_ok at once in HTTP
  // mode.
  platform::net::connect_result connect_socket();

  // ---- exchanges used by connections ----
  // Builds and sends a frame with the session id and time in force.
  bool send_frame(const frame_spec& spec);
  // Reads exactly n bytes; false when they did not all arrive.
  bool read_exact(void* buffer, size_t n);
  bool read_tag(std::string& tag);
  bool read_u8(uint8_t& v);
  bool read_u16(uint16_t& v);
  bool read_u32(uint32_t& v);
  // Reads n bytes into text; false when they did not all arrive.
  bool read_bytes(size_t n, std::string& text);
  // HTTP mode: the next n answer bytes left where they arrived, the answer
  // buffer handed over whole (held_answer.h), so a large payload is not
  // copied; null when they are not all there (as read_bytes) or on a socket.
  std::shared_ptr<held_answer> hold_bytes(size_t n);
  // Send with recovery: a frame that cannot be sent reopens the session,
  // reloads the connection's catalogue (a failed reload closes the session)
  // and is sent again.
  bool send_with_recovery(const frame_spec& spec, server_connection* connection);
  // The answer tag with recovery from "nat" (reopen, reload, resend).
  std::string receive_answer_tag(const frame_spec& spec, server_connection* connection);
  // The request time of the next frame.
  uint32_t request_time() const;
  // Reopens after the server answered "nat"; a server that answers but
  // opens no session marks the logins lost.
  open_result open_after_nat();

 private:
  void apply_hello_words(std::string_view text);
  // Fits the channel's time-outs to the deadline; false when it has passed.
  bool apply_deadline();
  std::string read_record_file();
  // False when the file could not be written.
  bool write_record_file(std::string_view server_text);
  std::string default_record() const;

  std::string buffer_folder_;
  std::map<uint32_t, std::unique_ptr<server_connection>> connections_by_name_;
  std::map<uint32_t, server_connection*> connections_by_tag_;
  platform::net::answer_buffer answer_;
  // The answer buffer a held payload gives back.
  std::shared_ptr<answer_spare> spare_ = std::make_shared<answer_spare>();
  uint32_t read_position_ = 0;
  platform::net::tcp_socket socket_;
};

// Sets a session's deadline for the life of the object, then restores the
// one before. The session must outlive it.
class session_deadline {
 public:
  session_deadline(server_session& session, int64_t at_ms)
      : session_(session), saved_(session.deadline_ms) {
    session.deadline_ms = at_ms;
  }
  ~session_deadline() { session_.deadline_ms = saved_; }
  session_deadline(const session_deadline&) = delete;
  session_deadline& operator=(const session_deadline&) = delete;

 private:
  server_session& session_;
  int64_t saved_;
};

// "TMPDIR" (any case) -> the private temporary folder; a final "/" added to
// a non-empty folder. Shared by sessions and connections.
std::string resolve_buffer_path(std::string_view path);

}  // namespace velmo
