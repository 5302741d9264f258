#include "setupdesk/config_session.h"

#include "console/repository/server_repository.h"
#include "console/repository/session_opener.h"
#include "mapctl/map_control.h"
#include "platform/base/secret.h"
#include "server/server_connection.h"

namespace velmo {

namespace {

constexpr std::string_view kOpenText = "session_path=TMPDIR";
constexpr std::string_view kLoginText = "tag=tarno;version=1";

}  // namespace

config_session::config_session() : config_session(server_repository().servers()) {}

config_session::config_session(std::vector<server_config> servers)
    : server_list(std::move(servers)) {}

config_session::~config_session() {
  delete_engine();
  platform::wipe_secret(password);
}

bool config_session::create_engine() {
  delete_engine();
  map_ = std::make_unique<map_control>();
  sessions_ = std::make_unique<session_table>(*map_, opener_variant::settings_text);
  chosen_index = -1;
  return true;
}

void config_session::delete_engine() {
  close();
  sessions_.reset();
  map_.reset();
  chosen_index = -1;
  connected = logged_in = false;
}

void config_session::load_servers() {
  server_entries.clear();
  for (const server_config& s : server_list)
    server_entries.push_back({s.name, s.address, s.resource, s.port, connection_name});
}

bool config_session::connect() {
  connected = logged_in = false;
  if (!sessions_) return false;
  close();
  connection_id =
      create_session(*sessions_, chosen_server.address, chosen_server.port, chosen_server.name);
  find_session(*sessions_, connection_id)->session->resource = chosen_server.resource;
  // The user goes as a field, so nothing typed in it adds a key.
  connection_settings fields;
  fields.user = user;
  connected = open_session(*sessions_, connection_id, kOpenText, fields);
  return connected;
}

std::string config_session::login() {
  error_text.clear();
  logged_in = false;
  if (!connected || !sessions_ || connection_id == 0) {
    error_text = "Impossibile aprire una connessione con il server";
    return error_text;
  }
  connection_settings fields;
  fields.user = user;
  fields.password = password;
  const uint8_t result =
      login_session(*sessions_, connection_id, kLoginText, connection_name, fields);
  platform::wipe_secret(*fields.password);
  // 101 is no login: the server refused the catalogue for the client's
  // version before it looked at the password.
  logged_in = result == login_ok;
  if (!logged_in) {
    error_text = login_result_text(result);
    if (error_text.empty()) error_text = login_result_text(login_no_catalogue);
    close();
  }
  return error_text;
}

bool config_session::test_login() {
  bool ok = false;
  if (connect()) ok = login().empty();
  else error_text = "Impossibile aprire una connessione con il server";
  if (ok) close();
  platform::wipe_secret(password);
  return ok;
}

void config_session::list_connections(const std::string& application) {
  connection_names.clear();
  if (!sessions_ || connection_id == 0) return;
  if (const server_connection* c = find_session(*sessions_, connection_id))
    connection_names = c->connections_of(application);
}

void config_session::close() {
  if (sessions_ && connection_id != 0) close_session(*sessions_, connection_id);
  connection_id = 0;
  connected = false;
}

}  // namespace velmo
