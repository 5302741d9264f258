// profile_context: what every window of the registry program works
// through. It owns the window-less map control that carries the server
// session and the "gis" connection of the login, the registry settings of
// software\velmo\VONK, the message catalogue, the caption of the service
// error boxes ("Caption:Peoplebook" when they are on, else empty) and the
// log "<data>/Peoplebook/log.txt", which after its session header receives
// errors only.
//
// The service helpers name the service first in every log entry ("NAME: "
// and the catalogue text); they never show a box themselves: the server's
// own errors reach boxes only through the caption. Reply layers they give
// belong to the map control and are replaced by the next call of the same
// service.
//
// A server that stops answering or forgets the session (a restart) ends
// the call that met it with one warning box naming the server, and no box
// of the map control's; the session counts as lost until the next call,
// which first logs in again through `relogin` (the login dialog) and sends
// nothing when that does not succeed.
//
// Made once by the start-up, destroyed after the main dialog: the map
// control goes last. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings_store.h"
#include "registry/base_logger.h"
#include "server/server_error.h"

namespace velmo {

class bin_store;
class map_control;
class map_layer;
class server_connection;
class server_session;
struct service_descriptor;

inline constexpr const char* kProgramTitle = "Peoplebook";
inline constexpr const char* kProgramVersion = "3";
inline constexpr const char* kServiceTag = "gis";
inline constexpr const char* kRegistryKey = "software\\velmo\\VONK";
// The key shared with the suite's other programs: the server, the CSV folder.
inline constexpr const char* kConfRegistryKey = "Software\\VELMO\\CONF";

class profile_context {
 public:
  // Fills the catalogue, makes the user folder, writes the log's session
  // header and the program's PATH and VERSION.
  profile_context();
  ~profile_context();
  profile_context(const profile_context&) = delete;
  profile_context& operator=(const profile_context&) = delete;

  // ---- service calls ----
  std::shared_ptr<service_descriptor> find_service(const std::string& name);
  // Kind 1; the reply layer "svc:gis:NAME", or null.
  map_layer* query_service(const std::string& name, const bin_store* params);
  // Kind 4 when bulk, else 2. Without a caption the server's errors go
  // into `errors` (when given), also on success.
  bool run_service(const std::string& name, const bin_store* params, bool bulk,
                   std::vector<server_error>* errors = nullptr);
  // The output parameters' names, upper-cased, of every service whose
  // trimmed name equals `name` without regard to case.
  std::vector<std::string> service_output_names(const std::string& name);
  void log_error(const std::string& text);

  // ---- messages ----
  std::string message_text(const std::string& key) const;
  // The key's text (the key itself when it has none) in a box titled
  // "Peoplebook"; true only when the answer was Yes.
  bool show_message(const std::string& key, uint32_t flags);

  // Set by the start-up: the login again, on the same map session; true
  // when it logged in.
  std::function<bool()> relogin;
  // The last call met a server that does not answer or forgot the session.
  bool session_lost = false;

  map_control& map() { return *map_; }
  // The user name of the login session ("" before the login).
  std::string user() const;

  std::unique_ptr<map_control> map_;  // first made, last gone
  server_session* session = nullptr;
  server_connection* connection = nullptr;
  map_layer* password_rules = nullptr;
  std::string session_user;  // the logged-in user
  std::string user_folder;   // "<data>/Peoplebook/"
  settings_store registry;
  settings_store catalogue;
  std::string caption;
  FileLogger log;

 private:
  // Before a call: false when the session is lost and no new login came.
  bool ready();
  // After a failed call: tells a lost server or session once.
  void note_loss();
};

// "svc:gis:NAME", the layer of a service's reply.
std::string reply_layer_name(const std::string& service);

}  // namespace velmo
