// The login road's server openings and the server record texts it builds
// from the user settings (section USER of the program's store):
//   main:   USER/server ";tvv2_server;" USER/proxy ";" USER/port, with the
//           defaults kDefaultServerHost, "" (the resource path) and "8080";
//   raster: USER/SERVER_RASTER, or the main record's address, label and
//           port with the resource path "x/rstsrv/".
// Texts are Windows-1252. No password or settings text is written to any
// log. UI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/login/tarno_login.h"

namespace platform::ui {
class Wnd;
}

namespace velmo {

class map_control;
class server_connection;
class settings_store;

inline constexpr int32_t kMainClientVersion = 23;
inline constexpr int32_t kRasterClientVersion = 1;

std::string main_server_record(const settings_store& settings);
std::string raster_server_record(const settings_store& settings, std::string_view main_record);
// USER/conn, default "tolmviewv2": the application the login dialog shows.
std::string login_application(const settings_store& settings);

// Opens the server of `record` as the session named `server_name` (found
// ignoring case, else added with the buffer folder "TMPDIR") and logs a new
// connection in under `connection_name`, tagged `tag`. Empty on success,
// with `connection` the logged-in connection; else the map control's error
// text, `connection` null and, with `why`, the reason. A session that did
// not open goes again; one that opened stays for the next try. An empty
// record succeeds at once. The exchanges end within the map control's
// reply-wait limit, the map showing its wait prompt meanwhile.
std::string OpenServerConnection(map_control& map, std::string_view server_name,
                                 server_connection*& connection, std::string_view tag,
                                 std::string_view record, const std::string& user,
                                 const std::string& password, std::string_view connection_name,
                                 int32_t version,
                                 std::optional<platform::login::login_failure_kind>* why = nullptr);
bool TryOpenServerConnection(map_control& map, std::string_view server_name,
                             server_connection*& connection, std::string_view tag,
                             std::string_view record, const std::string& user,
                             const std::string& password, std::string_view connection_name,
                             int32_t version);
// The login dialog, then OpenServerConnection with what was entered (client
// version 23); false on cancel or failure. A failure is told in one box of
// the login library (platform/login/tarno_login.h). The password is cleared
// after.
bool LoginAndOpenServerConnection(map_control& map, std::string_view tag, std::string_view record,
                                  std::string_view application, platform::ui::Wnd* parent,
                                  server_connection*& connection, std::string_view server_name);

}  // namespace velmo
