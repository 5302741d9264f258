// wine_session: the wine list programs' one link to the GIS server. It owns
// a window-less map control used only as a service-call engine, with the
// newer session opener (console/repository/session_opener.h): connect opens
// a session on the configured server for the user ("session_path=TMPDIR",
// the user as a field), login logs it in to the application with
// "tag=gis;version=23" and the user and password as fields, and the calls
// below run the windows' services on that session, each waiting for its
// reply under the program's caption (the map control shows each server
// error in a box titled with it).
//
// Login results: 2 logged in; 0 "Errore in fase di connessione al server
// remoto", 1 "Nome utente/password errato", 100 "Il server non riconosce il
// servizio richiesto", 101 "Server troppo recente per il client corrente,
// e' necessario aggiornare il software", any other an empty text; every
// failure closes the session. A login without an open session sends
// nothing and fails with "Impossibile aprire una connessione con il
// server".
//
// The calls that look at the service catalogue need the connection tagged
// "gis" that only a login makes; without it they send nothing and fail.
//
// A server that stops answering or forgets the session (a restart) ends
// the call that met it with one warning box naming the server, and no box
// of the map control's; the session counts as lost until the next call,
// which first logs in again through `relogin` (the program's login
// dialog) and sends nothing when that does not succeed. A refusal for want
// of the right (server code 13) is told as "Utente non autorizzato".
// Texts are Windows-1252. UI thread only; every call blocks until answered.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/server_config.h"

namespace velmo {

class bin_store;
class map_control;
class map_layer;
class session_table;

// What the login dialog hands to wine_session::configure: 1 server
// address, 2 port (decimal text), 3 not used, 4 resource, 5 application,
// 6 user, 7 not used, 8 password (index = number - 1).
struct login_params {
  std::array<std::string, 8> texts;
  std::string& operator[](int number) { return texts[size_t(number - 1)]; }
  const std::string& operator[](int number) const { return texts[size_t(number - 1)]; }
  void wipe_password();
};

// The program a wine session serves: its title (message boxes) and the
// caption text of its waits ("Caption:" + title of the server boxes).
struct wine_program {
  std::string title;
  std::string caption;
};
// The program's identity; the program sets it before its first window.
wine_program& current_wine_program();
const std::string& program_caption();

using text_rows = std::vector<std::vector<std::string>>;

// The message of a login result (see above); "" for 2 and unknown codes.
std::string wine_login_text(uint8_t code);

class wine_session {
 public:
  wine_session();
  ~wine_session();
  wine_session(const wine_session&) = delete;
  wine_session& operator=(const wine_session&) = delete;

  // A new engine in place of the old one (its servers shut down).
  bool create_map_control();
  void release_map_control();
  void configure(const login_params& params);
  bool connect();
  bool login();
  void close();

  bool execute_only(const std::string& service, const bin_store& params, const std::string& caption,
                    int32_t kind);
  bool execute_to_layer(const std::string& service, const bin_store& params,
                        const std::string& caption);
  // The reply layer "svc:gis:" + service, or null (nothing sent for a
  // service the catalogue does not list).
  map_layer* run_service_layer(const std::string& service, const bin_store& params,
                               const std::string& caption);
  // The upper-cased output columns of the catalogue's service (trimmed,
  // any case), in catalogue order.
  std::vector<std::string> service_columns(const std::string& service) const;
  // One row of trimmed texts per reply record, in catalogue column order;
  // the layer is emptied after. False (rows empty) when none came.
  bool read_rows(text_rows& rows, const std::string& service, const bin_store& params,
                 const std::string& caption);
  // The only value of a reply of one record and one column, trimmed; "".
  std::string read_value(const std::string& service, const bin_store& params,
                         const std::string& caption);

  // The user of the open session (the connection text's), "" for none.
  std::string session_user() const;

  // Set by the program: its login dialog again, which makes the session
  // afresh; true when it logged in.
  std::function<bool()> relogin;
  // The last call met a server that does not answer or forgot the session.
  bool server_lost = false;

  map_control* engine() const { return map_.get(); }
  bool configured = false;
  server_config server;
  int32_t server_id = -1;
  std::string application;
  std::string user;
  std::string password;
  std::string error_text;
  bool connected = false;
  bool logged_in = false;

 private:
  // Before a call: false when the session is lost and no new login came.
  bool ready();
  // After a failed call: tells a lost server or session once.
  void note_loss();
  // The replies' wait; the server's errors in boxes titled from the
  // caption, a refusal for want of the right as "Utente non autorizzato"
  // (the map control's error_box_text).
  bool wait_replies(const std::string& caption);

  std::unique_ptr<map_control> map_;
  std::unique_ptr<session_table> sessions_;
};

// The program's one session.
wine_session& the_wine_session();

}  // namespace velmo
