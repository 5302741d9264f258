// plugin_connection: the one server session of a step plug-in, opened
// through the console's session opener (console/repository/session_opener.h)
// and logged in with the tag "dich". The user and password go as fields,
// never into the login text, and the password is wiped after the login;
// buffer files go to the user's temporary folder. A failed open or login
// leaves no session (id 0). The session is closed by disconnect, by the
// next connect and by the destructor.
//
// Borrows the map control, which must outlive it; the console's UI thread
// only.
#pragma once

#include <cstdint>
#include <string>

#include "console/repository/session_opener.h"

namespace velmo {

class plugin_connection {
 public:
  explicit plugin_connection(map_control& map) : sessions_(map) {}
  ~plugin_connection() { disconnect(); }
  plugin_connection(const plugin_connection&) = delete;
  plugin_connection& operator=(const plugin_connection&) = delete;

  // True when the session is open and logged in.
  bool connect(const std::string& address, int32_t port, const std::string& connection,
               const std::string& user, const std::string& password);
  void disconnect();
  int32_t session_id() const { return session_id_; }

 private:
  session_table sessions_;
  int32_t session_id_ = 0;
};

}  // namespace velmo
