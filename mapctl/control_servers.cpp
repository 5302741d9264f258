// Servers of the control: sessions by number, connections by tag, client
// entries, connection error texts and server status.

#include <algorithm>

#include "core/text_utils.h"
#include "mapctl/client_entry.h"
#include "mapctl/map_control.h"
#include "server/server_connection.h"
#include "server/server_session.h"

namespace velmo {

server_session* map_control::add_server(std::string_view address, int32_t port,
                                        std::string_view resource) {
  auto session = std::make_unique<server_session>();
  session->address = address;
  session->port = port;
  session->resource = resource;
  session->server_id = servers_.empty() ? 1 : servers_.rbegin()->first + 1;
  int32_t entry = -1;
  for (const auto& [id, s] : servers_) entry = std::max(entry, s->entry_number);
  session->entry_number = entry + 1;
  server_session* result = session.get();
  servers_.emplace(result->server_id, std::move(session));
  return result;
}

void map_control::remove_server(int32_t server_id) {
  auto it = servers_.find(server_id);
  if (it == servers_.end()) return;
  // Replies of the session would point at its connections.
  for (auto r = replies_.begin(); r != replies_.end();) {
    const server_connection* c = r->second->connection;
    if (c && c->session == it->second.get()) {
      r = replies_.erase(r);
      --pending_requests;
    } else {
      ++r;
    }
  }
  it->second->shutdown();
  servers_.erase(it);
}

server_session* map_control::find_server_id(int32_t server_id) const {
  auto it = servers_.find(server_id);
  return it == servers_.end() ? nullptr : it->second.get();
}

server_session* map_control::find_server(std::string_view name) const {
  for (const auto& [id, s] : servers_)
    if (compare_nocase(s->name, name) == 0) return s.get();
  return nullptr;
}

server_connection* map_control::find_connection(std::string_view tag) const {
  for (const auto& [id, s] : servers_)
    if (server_connection* c = s->find_connection(tag)) return c;
  return nullptr;
}

int32_t map_control::register_client(int32_t server_number, std::string_view application,
                                     std::string_view options_text, std::string_view extra) {
  auto entry = std::make_unique<client_entry>();
  entry->options = options_text;
  entry->extra = extra;
  entry->server_number = server_number;
  entry->application = application;
  const int32_t number = ++last_client_number_;
  clients_.emplace(number, std::move(entry));
  return number;
}

client_entry* map_control::find_client(int32_t number) const {
  auto it = clients_.find(number);
  return it == clients_.end() ? nullptr : it->second.get();
}

std::u16string map_control::connection_error_text(connection_failure kind, int32_t code) const {
  struct row {
    connection_failure kind;
    int32_t code;
    std::string_view section, key;
  };
  static constexpr row kRows[] = {
      {connection_failure::login, 0, "connection.error", "err_conn"},
      {connection_failure::login, 1, "connection.error", "err_user"},
      {connection_failure::login, 100, "connection.error", "err_no_conn"},
      {connection_failure::login, 101, "connection.error", "err_ver"},
      {connection_failure::open, 0, "server.error", "err_srv"},
  };
  for (const row& r : kRows)
    if (r.kind == kind && r.code == code) return message_table.get_wstring(r.key, u"Error", r.section);
  return u"Error";
}

std::string map_control::connection_error_message(connection_failure kind, int32_t code) const {
  std::string text = to_narrow(connection_error_text(kind, code));
  return text.empty() ? std::string("Error") : text;
}

std::string map_control::server_status(int32_t server_id, std::string_view query_text) const {
  server_session* session = find_server_id(server_id);
  if (!session) return std::string();
  const std::string query = trim(query_text);
  if (compare_nocase(query, "compatible_server") == 0) return session->compatible_server ? "y" : "n";
  if (compare_nocase(query, "open_server_error") == 0) return int_to_string(session->open_server_error);
  if (starts_with(query, "connection_exists")) {
    std::vector<std::string> parts = split(query, ":=");
    if (parts.size() < 2) return std::string();
    return session->find_application(trim(parts[1])) ? "y" : "n";
  }
  return std::string();
}

}  // namespace velmo
