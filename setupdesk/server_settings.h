// The server connection settings Setupdesk writes for the other programs,
// under the current user's registry store (settings_store, section
// "GLOBAL": the values of the application's key itself).
//
// The key of an application is registry_root\registry_maker_path\chosen_app
// (application_key); for the two client applications the maker path holds
// their USER key and the application part is empty. Value names:
//
//   lpis_rilascio, copia_gis, quillo_lt  prefix + INDIRIZZO, PORTA, CONN,
//                                        UTENTE, PROXY; prefix "PROD_" for
//                                        profile kind 0, "LPIS_" for kind 1
//   vonk_manager                         INDIRIZZO, PORTA, CONN, UTENTE,
//                                        PROXY, whatever the kind
//   tolmviewut, tolmviewv2               SERVER, PORT, USERNAME, PROXY; no
//                                        connection
//
// PROXY holds the server's resource. Only the values of the kind written
// change; a password is never written. TEMP_FOLDER (lpis_rilascio,
// quillo_lt) is the work folder, which the main dialog gives with a final
// "/". The tool's own key
// Software\VELMO\Setupdesk holds VERSION "1.1" and PATH, the program's
// folder with a final "/".
//
// Plain functions over the registry store; one thread at a time.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmo {

// The applications the tool configures, one radio button of the chooser
// each, with the key their settings live under.
struct application_row {
  int32_t button;
  const char16_t* caption;
  const char* chosen_app;
  const char* registry_root;
  const char* registry_maker_path;
};
std::span<const application_row> applications();

// The tool's working record of one server setting.
struct server_profile {
  std::string address;      // INDIRIZZO / SERVER
  std::string port;         // PORTA / PORT, decimal text
  std::string server_name;  // not stored
  std::string resource;     // PROXY
  std::string connection;   // CONN (not for the client applications)
  std::string user;         // UTENTE / USERNAME
  std::string password;     // not stored; only for the connection test
};

// Where an application's settings live (the chooser sets it).
struct application_key {
  std::string registry_root;        // "Software"
  std::string registry_maker_path;  // "VELMO" or "VELMO\TolmviewV2\USER" ...
  std::string chosen_app;           // "lpis_rilascio" ...
};

// The key of an application row.
application_key key_of(const application_row& row);

// The two client applications, whose settings sit in their USER key.
bool is_client_application(std::string_view chosen_app);

// Fields 0, 1, 3, 4 and 5 from the key (a missing value gives ""; the
// connection stays as it is for the client applications); false, the
// profile untouched, when the key cannot be loaded.
bool read_server_profile(const application_key& key, int profile_kind, server_profile& profile);
// Writes address, port, connection, user and resource (the client
// applications: address, port, user, resource); true when saved.
bool write_server_profile(const application_key& key, int profile_kind,
                          const server_profile& profile);

std::string read_work_folder(const application_key& key);
bool write_work_folder(const std::string& folder, const application_key& key);

// The first empty field's message: address, port, connection, user; "" when
// none is empty.
std::string check_server_profile(const server_profile& profile);

// VERSION and PATH under the tool's own key, at every start.
bool register_tool();

}  // namespace velmo
