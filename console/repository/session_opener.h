// The session opener: the programs' server sessions by session id, over the
// server table of a map control (add_server; the session id is the map
// control's server number). Ids count from 1 and are never reused: the
// opener never removes a session, and closing one keeps its entry.
//
// Each session has the opener's connection (find_session): the user
// ("anonymous" until an open says otherwise), session path and tag that
// the open set, on the map control's session for the address, port and
// name. A login makes a second, logged-in connection of the session for
// the named server-side connection (the map control finds it by tag);
// what the login text and fields leave unsaid it takes from the opener's
// connection, the session path included, so reply caches never land in
// the current folder.
//
// Texts and fields. Fixed texts ("session_path=TMPDIR") are parsed by the
// opener's grammar; what the user typed goes in a connection_settings
// field (server/server_session.h), applied after the text, so a ";" or "="
// in a typed user or password is part of it and adds no key.
//
// Open-text grammar, by the table's variant:
//   items: split at ";", tab and line ends, empty items skipped;
//   items_split: each item split at "=", empty pieces skipped: key (any
//     case) and value, further pieces ignored; an item without a value
//     changes nothing. Keys user, session_path, tag.
//   settings_text: settings_store::parse (core/settings_store.h): the value
//     is the rest after the first "=" (or ":"), "user=" sets an empty user.
//     Keys USER, SESSION_PATH, TAG.
// A later item of a key wins. A session path of TMPDIR (any case) is the
// user's private temporary folder (server_session::set_buffer_path), made
// of TEMP, else TMP.
//
// Login text: USER, PASS, TAG, VERSION, BUFFER_PATH (parse_connection_
// settings, server/server_session.h). Results: 0 no catalogue answer (also
// an unknown or unopened session), 1 wrong user name or password, 2 logged
// in, 100 the server does not know the connection, 101 the server wants a
// newer client (server/server_session.h, login_result).
//
// The table borrows its map control, which must outlive it, and owns the
// opener's connections. One thread (the UI thread); no locks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "server/server_session.h"

namespace velmo {

class map_control;
class server_connection;

enum class opener_variant {
  items_split,    // the data console and the step plug-ins
  settings_text,  // the wine programs and the configuration tool
};

class session_table {
 public:
  explicit session_table(map_control& map, opener_variant variant = opener_variant::items_split);
  ~session_table();
  session_table(const session_table&) = delete;
  session_table& operator=(const session_table&) = delete;

  map_control& map() const { return map_; }
  opener_variant variant() const { return variant_; }

 private:
  friend int32_t create_session(session_table&, std::string_view, int32_t, std::string_view);
  friend server_connection* find_session(const session_table&, int32_t);

  map_control& map_;
  opener_variant variant_;
  std::map<int32_t, std::unique_ptr<server_connection>> connections_;
};

// The fields an open text sets, by the variant's grammar.
connection_settings parse_open_text(opener_variant variant, std::string_view text);

// A new, unopened session for the address and port (no resource: requests
// go to the server's root path) named `name`; its id.
int32_t create_session(session_table& table, std::string_view address, int32_t port,
                       std::string_view name = {});
// The opener's connection of the session, or null.
server_connection* find_session(const session_table& table, int32_t id);
// Sets the user to "anonymous", applies the text and then the fields given
// (user, session path, tag), and opens the session; true when it opened.
bool open_session(session_table& table, int32_t id, std::string_view connection_text,
                  const connection_settings& fields = {});
// Logs in to `connection_name` with the text and then the fields given.
uint8_t login_session(session_table& table, int32_t id, std::string_view login_text,
                      std::string_view connection_name, const connection_settings& fields = {});
// Closes the session with the server; its entry stays.
void close_session(session_table& table, int32_t id);

// What a failed login result tells the user (Windows-1252): 0, 1, 100 and
// 101; "" for a login and for any other result.
std::string login_result_text(uint8_t result);

}  // namespace velmo
