#include "winelists/common/wine_session.h"

#include "console/repository/session_opener.h"
#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/map_layer.h"
#include "mapctl/unanswered_hold.h"
#include "platform/base/secret.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"
#include "winelists/common/wine_utils.h"

namespace velmo {

namespace {

constexpr std::string_view kOpenText = "session_path=TMPDIR";
constexpr std::string_view kLoginText = "tag=gis;version=23";
constexpr std::string_view kTag = "gis";

}  // namespace

void login_params::wipe_password() { platform::wipe_secret(texts[7]); }

wine_program& current_wine_program() {
  static wine_program program{"Vinework", "Caption:Vinework"};
  return program;
}

const std::string& program_caption() { return current_wine_program().caption; }

std::string wine_login_text(uint8_t code) {
  switch (code) {
    case 0:
      return "Errore in fase di connessione al server remoto";
    case 1:
      return "Nome utente/password errato";
    case 100:
      return "Il server non riconosce il servizio richiesto";
    case 101:
      return "Server troppo recente per il client corrente, e' necessario aggiornare il software";
    default:
      return "";
  }
}

wine_session::wine_session() = default;

wine_session::~wine_session() {
  release_map_control();
  platform::wipe_secret(password);
}

bool wine_session::create_map_control() {
  release_map_control();
  map_ = std::make_unique<map_control>();
  sessions_ = std::make_unique<session_table>(*map_, opener_variant::settings_text);
  return true;
}

void wine_session::release_map_control() {
  sessions_.reset();
  map_.reset();
  configured = false;
  server_id = -1;
  connected = logged_in = false;
}

void wine_session::configure(const login_params& p) {
  server.address = p[1];
  server.port = string_to_int(p[2]);
  server.resource = p[4];
  application = p[5];
  user = p[6];
  platform::wipe_secret(password);
  password = p[8];
  configured = true;
}

bool wine_session::connect() {
  connected = logged_in = false;
  if (!sessions_) return false;
  server_id = create_session(*sessions_, server.address, server.port, server.resource);
  if (server_connection* c = find_session(*sessions_, server_id))
    c->session->resource = server.resource;
  connection_settings fields;
  fields.user = user;
  connected = open_session(*sessions_, server_id, kOpenText, fields);
  return connected;
}

bool wine_session::login() {
  logged_in = false;
  error_text.clear();
  if (!connected || !sessions_) {
    error_text = "Impossibile aprire una connessione con il server";
    close();
    return false;
  }
  connection_settings fields;
  fields.user = user;
  fields.password = password;
  const uint8_t code = login_session(*sessions_, server_id, kLoginText, application, fields);
  platform::wipe_secret(*fields.password);
  if (code == login_ok) {
    logged_in = true;
    return true;
  }
  error_text = wine_login_text(code);
  close();
  return false;
}

void wine_session::close() {
  if (configured && map_ && sessions_ && server_id >= 0) {
    close_session(*sessions_, server_id);
    server_id = -1;
    configured = false;
  }
  connected = false;
}

bool wine_session::ready() {
  if (!server_lost) return map_ != nullptr;
  if (!relogin || !relogin() || !logged_in || !map_) return false;
  server_lost = false;
  return true;
}

void wine_session::note_loss() {
  const server_connection* c = sessions_ ? find_session(*sessions_, server_id) : nullptr;
  const server_session* s = c ? c->session : nullptr;
  if (!s || (!s->no_answer && !s->logins_lost)) return;
  const std::string where = "Il server " + server.address;
  const std::string text =
      s->no_answer ? where + " non risponde sulla porta " + std::to_string(server.port) + "."
                   : "La sessione con il server " + server.address +
                         " \xE8 terminata: alla prossima operazione si rif\xE0 il login.";
  server_lost = true;
  logged_in = false;
  message_box(text, kBoxWarning);
}

bool wine_session::wait_replies(const std::string& caption) {
  map_->default_wait_caption = caption;
  return map_->wait_replies_default_caption();
}

bool wine_session::execute_only(const std::string& service, const bin_store& params,
                                const std::string& caption, int32_t kind) {
  if (!ready()) return false;
  const unanswered_hold hold(*map_);
  service_reply* reply = map_->execute_service(kind, server_id, application, service, &params, "");
  bool ok = false;
  if (reply) {
    reply->set_handling("execute_service", false);
    ok = wait_replies(caption);
  }
  if (!ok) note_loss();
  return ok;
}

bool wine_session::execute_to_layer(const std::string& service, const bin_store& params,
                                    const std::string& caption) {
  if (!ready()) return false;
  const unanswered_hold hold(*map_);
  service_reply* reply = map_->execute_service(1, server_id, application, service, &params, "");
  bool ok = false;
  if (reply) {
    reply->set_handling("svc:layer", true);
    ok = wait_replies(caption);
  }
  if (!ok) note_loss();
  return ok;
}

map_layer* wine_session::run_service_layer(const std::string& service, const bin_store& params,
                                           const std::string& caption) {
  if (!ready()) return nullptr;
  const server_connection* c = map_->find_connection(kTag);
  if (!c || !c->find_service(service)) return nullptr;
  if (!execute_to_layer(service, params, caption)) return nullptr;
  return map_->find_layer(service_layer_name(kTag, service));
}

std::vector<std::string> wine_session::service_columns(const std::string& service) const {
  std::vector<std::string> out;
  const server_connection* c = map_ ? map_->find_connection(kTag) : nullptr;
  if (!c) return out;
  const std::string wanted = to_upper(trim(service));
  for (const auto& [name, d] : c->catalogue().services) {
    if (to_upper(trim(name)) != wanted) continue;
    for (const typed_value& col : d->columns)
      out.push_back(to_upper(c->field_name(col.name_index)));
  }
  return out;
}

bool wine_session::read_rows(text_rows& rows, const std::string& service, const bin_store& params,
                             const std::string& caption) {
  rows.clear();
  if (!execute_to_layer(service, params, caption)) return false;
  map_layer* layer = map_->find_layer(service_layer_name(kTag, service));
  if (!layer) return false;
  const std::vector<std::string> columns = service_columns(service);
  for (layer->first(); !layer->eof(); layer->next()) {
    std::vector<std::string> row;
    for (const std::string& column : columns) row.push_back(trim(layer->get_text(column)));
    rows.push_back(std::move(row));
  }
  layer->clear();
  return !rows.empty();
}

std::string wine_session::read_value(const std::string& service, const bin_store& params,
                                     const std::string& caption) {
  std::string result;
  if (!execute_to_layer(service, params, caption)) return result;
  map_layer* layer = map_->find_layer(service_layer_name(kTag, service));
  if (!layer) return result;
  const std::vector<std::string> columns = service_columns(service);
  if (columns.size() == 1 && layer->count() == 1) {
    layer->first();
    result = trim(layer->get_text(columns[0]));
  }
  layer->clear();
  return result;
}

std::string wine_session::session_user() const {
  const server_connection* c = sessions_ ? find_session(*sessions_, server_id) : nullptr;
  return c ? c->user : std::string();
}

wine_session& the_wine_session() {
  static wine_session session;
  return session;
}

}  // namespace velmo
