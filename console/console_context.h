// console_context: what the data console knows of its run, one object of
// the application for the whole run. The login dialog fills the connection
// fields below; the plug-ins read the context they are given and write
// nothing into it.
//
// Narrow texts are Windows-1252. The password stays here for the plug-ins'
// own logins; it is never logged or stored, and the application wipes it
// when the run ends. UI thread only.
#pragma once

#include <cstdint>
#include <string>

namespace velmo {

struct console_context {
  std::string server;  // the logged-in server's address ("" for a server without one)
  int32_t port = 0;
  std::string application;
  std::string connection;  // chosen at login
  std::string user;
  std::string password;
  int32_t session_id = 0;  // the console's logged-in session; 0 for none
  std::string tag;         // "gis"
};

}  // namespace velmo
