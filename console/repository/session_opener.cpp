#include "console/repository/session_opener.h"

#include "console/repository/tag_readers.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/base/secret.h"
#include "server/server_connection.h"

namespace velmo {

namespace {

constexpr std::string_view kItemSeparators = ";\t\n\r";

connection_settings parse_items(std::string_view text) {
  connection_settings out;
  out.user = "anonymous";
  for (const std::string& item : split(text, kItemSeparators)) {
    const std::vector<std::string> pieces = split(item, "=");
    if (pieces.size() < 2) continue;
    const std::string& key = pieces[0];
    if (equals_nocase(key, "user")) out.user = pieces[1];
    else if (equals_nocase(key, "session_path")) out.buffer_path = pieces[1];
    else if (equals_nocase(key, "tag")) out.tag = pieces[1];
  }
  return out;
}

connection_settings parse_settings_text(std::string_view text) {
  settings_store s;
  s.parse(text, kItemSeparators, kGlobalSection);
  connection_settings out;
  out.user = s.has("USER", kGlobalSection) ? s.get("USER", kGlobalSection, "") : "anonymous";
  if (s.has("SESSION_PATH", kGlobalSection))
    out.buffer_path = s.get("SESSION_PATH", kGlobalSection, "");
  if (s.has("TAG", kGlobalSection)) out.tag = s.get("TAG", kGlobalSection, "");
  return out;
}

// Each field `over` gives replaces the one of `base`.
void apply(const connection_settings& over, connection_settings& base) {
  if (over.buffer_path) base.buffer_path = over.buffer_path;
  if (over.user) base.user = over.user;
  if (over.password) base.password = over.password;
  if (over.tag) base.tag = over.tag;
  if (over.version) base.version = over.version;
}

}  // namespace

session_table::session_table(map_control& map, opener_variant variant)
    : map_(map), variant_(variant) {}

session_table::~session_table() = default;

connection_settings parse_open_text(opener_variant variant, std::string_view text) {
  return variant == opener_variant::items_split ? parse_items(text) : parse_settings_text(text);
}

int32_t create_session(session_table& table, std::string_view address, int32_t port,
                       std::string_view name) {
  server_session* session = table.map_.add_server(address, port, "");
  session->name = name;
  table.connections_[session->server_id] = session->create_connection("");
  return session->server_id;
}

server_connection* find_session(const session_table& table, int32_t id) {
  auto it = table.connections_.find(id);
  return it == table.connections_.end() ? nullptr : it->second.get();
}

bool open_session(session_table& table, int32_t id, std::string_view connection_text,
                  const connection_settings& fields) {
  server_connection* c = find_session(table, id);
  if (c == nullptr) return false;
  connection_settings s = parse_open_text(table.variant(), connection_text);
  apply(fields, s);
  c->user = *s.user;
  if (s.tag) c->tag = *s.tag;
  if (s.buffer_path) {
    c->set_buffer_path(*s.buffer_path);
    c->session->set_buffer_path(c->buffer_folder());
  }
  return c->session->open() == open_opened;
}

uint8_t login_session(session_table& table, int32_t id, std::string_view login_text,
                      std::string_view connection_name, const connection_settings& fields) {
  server_connection* c = find_session(table, id);
  if (c == nullptr) return login_no_catalogue;
  connection_settings s;
  s.buffer_path = c->buffer_folder();
  s.user = c->user;
  s.tag = c->tag;
  s.version = c->version;
  connection_settings text = parse_connection_settings(login_text);
  apply(text, s);
  apply(fields, s);
  const login_result result = c->session->load_settings(connection_name, s);
  if (text.password) platform::wipe_secret(*text.password);
  if (s.password) platform::wipe_secret(*s.password);
  return static_cast<uint8_t>(result);
}

void close_session(session_table& table, int32_t id) {
  if (find_session(table, id) != nullptr) table.map().close_server_connection(id);
}

std::string login_result_text(uint8_t result) {
  switch (result) {
    case login_no_catalogue:
      return "Errore in fase di connessione al server remoto";
    case login_refused:
      return "Nome utente/password errato";
    case login_catalogue_refused_1:
      return "Il server non riconosce il servizio richiesto";
    case login_catalogue_refused_2:
      return "Il server \xE8 troppo 'recente' per il client corrente, \xE8 necessario aggiornare "
             "il software.";
    default:
      return {};
  }
}

}  // namespace velmo
