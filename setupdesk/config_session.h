// config_session: Setupdesk's one link to the GIS servers of the
// repository. The server list is read once, when the program starts; the
// engine (a window-less map control with the newer session opener) lives
// from the opening of the server dialog to its closing.
//
// A connection is open only while a server change lists the connections
// the server offers, and during a connection test: connect opens a new
// session on the chosen server (its address, port and resource) with the
// session's user, login logs it in to the chosen connection with the user
// and password as fields (tag "tarno", client version 1), and the test
// closes it again. The password is wiped once a test is over.
//
// Login results: 2 logged in; 0 "Errore in fase di connessione al server
// remoto", 1 "Nome utente/password errato", 100 "Il server non riconosce il
// servizio richiesto", 101 (the server wants a newer client; the catalogue
// was refused before any password check) "Il server è troppo 'recente' per
// il client corrente, è necessario aggiornare il software."; a session that
// could not be opened "Impossibile aprire una connessione con il server".
//
// UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/server_config.h"

namespace velmo {

class map_control;
class session_table;

struct server_entry {
  std::string name;
  std::string address;
  std::string resource;
  int32_t port = 0;
  std::string connection;
};

class config_session {
 public:
  // Reads the repository's server list (repository_folder()).
  config_session();
  // Takes the given list instead.
  explicit config_session(std::vector<server_config> servers);
  ~config_session();
  config_session(const config_session&) = delete;
  config_session& operator=(const config_session&) = delete;

  // A new engine, nothing chosen; false when it cannot be made.
  bool create_engine();
  // Closes any connection and drops the engine; nothing chosen.
  void delete_engine();
  bool has_engine() const { return map_ != nullptr; }

  // The entries anew from the server list, with the current connection.
  void load_servers();
  // Opens a session on the chosen server; true when it opened.
  bool connect();
  // Logs the open session in; the error text, "" when logged in. A failed
  // login closes the session.
  std::string login();
  // connect, login and, logged in, close again; true when logged in.
  bool test_login();
  // The connections the open session's server offered for the application
  // when it was opened (none without an open session), kept in
  // connection_names.
  void list_connections(const std::string& application);
  // Closes the open session, if any.
  void close();

  // The chosen entry, by index into the server list; -1 for none.
  int32_t chosen_index = -1;
  std::vector<server_config> server_list;
  server_config chosen_server;
  std::vector<server_entry> server_entries;
  std::vector<std::string> connection_names;
  int32_t connection_id = 0;  // the open session, 0 for none
  std::string connection_name;
  std::string user;
  std::string password;
  std::string error_text;
  bool connected = false;
  bool logged_in = false;

  map_control* engine() const { return map_.get(); }

 private:
  std::unique_ptr<map_control> map_;
  std::unique_ptr<session_table> sessions_;
};

}  // namespace velmo
