#include "client/tolmview_login.h"

#include <array>

#include "client/dialogs/scegli_data.h"
#include "client/dialogs/scegli_lavoro.h"
#include "client/dialogs/service_table.h"
#include "client/entities/entita_request.h"
#include "client/setup/layer_setup.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/user_settings.h"
#include "client/views/main_frame.h"
#include "core/bin_store.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "mapctl/client_entry.h"
#include "mapctl/map_control.h"
#include "mapctl/service_calls.h"
#include "mapctl/unanswered_hold.h"
#include "platform/base/clock.h"
#include "platform/base/secret.h"
#include "platform/login/tarno_login.h"
#include "platform/ui/message_box.h"
#include "server/server_config.h"
#include "server/server_connection.h"
#include "server/server_session.h"

namespace velmo {

namespace ui = platform::ui;
using failure_kind = platform::login::login_failure_kind;

namespace {

constexpr std::string_view kMainServer = "gis";
constexpr std::string_view kRasterServer = "gis_r";
constexpr std::string_view kRasterResource = "x/rstsrv/";
constexpr std::string_view kBufferFolder = "TMPDIR";
constexpr std::string_view kTempLayer = "tmp_ricerca";
constexpr std::string_view kReturnLayer = "returnVal";
constexpr size_t kLoginArea = 100;  // each text of the login dialog, with its end

std::string user_value(const settings_store& s, std::string_view key, std::string_view def) {
  return s.get(key, kUserSection, def);
}

std::string program_key() {
  return std::string(kSettingsKey1) + "\\" + std::string(kSettingsKey2) + "\\" +
         std::string(kSettingsKey3);
}

}  // namespace

std::string main_server_record(const settings_store& settings) {
  return user_value(settings, "server", kDefaultServerHost) + ";tvv2_server;" +
         user_value(settings, "proxy", "") + ";" + user_value(settings, "port", "8080");
}

std::string raster_server_record(const settings_store& settings, std::string_view main_record) {
  std::string text = user_value(settings, "SERVER_RASTER", "");
  if (!text.empty()) return text;
  server_config main;
  parse_server_record(main_record, main);
  main.resource = kRasterResource;
  return server_record_text(main);
}

std::string login_application(const settings_store& settings) {
  return user_value(settings, "conn", kMainApplication);
}

namespace {

// One blocking exchange of the login road: it ends within the map control's
// reply-wait limit, the map showing its wait prompt meanwhile and
// repainting after.
class login_exchange {
 public:
  login_exchange(map_control& map, server_session& session)
      : map_(map), limit_(session, platform::now_ms() + map.reply_wait_limit_ms) {
    show_remote_wait(map);
  }
  ~login_exchange() { map_.invalidate(); }
  login_exchange(const login_exchange&) = delete;
  login_exchange& operator=(const login_exchange&) = delete;

 private:
  map_control& map_;
  session_deadline limit_;
};

// Opens the session and logs a connection in; the reason when that fails,
// with the map control's text in `error` and `opened` telling whether the
// session opened.
std::optional<failure_kind> open_and_log_in(map_control& map, server_session& session,
                                            server_connection*& connection, std::string_view tag,
                                            const std::string& user, const std::string& password,
                                            std::string_view connection_name, int32_t version,
                                            std::string& error, bool& opened) {
  login_exchange wait(map, session);
  opened = session.open() == open_opened;
  if (!opened) {
    error = map.connection_error_message(connection_failure::open, open_not_opened);
    const bool no_server = session.no_answer ||
                           session.open_server_error == open_error_no_connection ||
                           session.open_server_error == open_error_request;
    return no_server ? failure_kind::unreachable : failure_kind::session_refused;
  }
  std::unique_ptr<server_connection> c = session.create_connection(connection_name);
  c->user = user;
  c->password = password;
  c->version = version;
  c->set_buffer_path(kBufferFolder);
  c->tag = tag;
  int32_t state = 0, second = 0;
  if (!c->query_login_state(user, state, second) || state == 1 || state == 2 || second != 0) {
    error = map.connection_error_message(connection_failure::login, 0);
    return session.no_answer ? failure_kind::unreachable : failure_kind::session_refused;
  }
  // A refused connection is destroyed by the session; the session stays
  // for the next try.
  const login_result result = session.login(std::move(c));
  if (result != login_ok) {
    error = map.connection_error_message(connection_failure::login, result);
    if (session.no_answer) return failure_kind::unreachable;
    if (result == login_refused) return failure_kind::refused;
    if (result == login_catalogue_refused_1) return failure_kind::unknown_connection;
    return failure_kind::session_refused;
  }
  connection = session.find_application(connection_name);
  return std::nullopt;
}

platform::login::login_failure unreachable_failure(const server_session& s) {
  platform::login::login_failure f;
  f.kind = failure_kind::unreachable;
  f.address = s.address;
  f.port = s.port;
  return f;
}

}  // namespace

std::string OpenServerConnection(map_control& map, std::string_view server_name,
                                 server_connection*& connection, std::string_view tag,
                                 std::string_view record, const std::string& user,
                                 const std::string& password, std::string_view connection_name,
                                 int32_t version, std::optional<failure_kind>* why) {
  connection = nullptr;
  if (why) why->reset();
  if (record.empty()) return {};
  server_config config;
  parse_server_record(record, config);
  server_session* session = map.find_server(server_name);
  if (session == nullptr) {
    session = map.add_server(config.address, config.port, config.resource);
    session->name = server_name;
    session->set_buffer_path(kBufferFolder);
  }
  std::string error;
  bool opened = false;
  const std::optional<failure_kind> failure = open_and_log_in(
      map, *session, connection, tag, user, password, connection_name, version, error, opened);
  if (why) *why = failure;
  // Nothing of a session that did not open is known to the server: the
  // next try starts afresh.
  if (!opened) map.remove_server(session->server_id);
  return error;
}

bool TryOpenServerConnection(map_control& map, std::string_view server_name,
                             server_connection*& connection, std::string_view tag,
                             std::string_view record, const std::string& user,
                             const std::string& password, std::string_view connection_name,
                             int32_t version) {
  return OpenServerConnection(map, server_name, connection, tag, record, user, password,
                              connection_name, version)
      .empty();
}

bool LoginAndOpenServerConnection(map_control& map, std::string_view tag, std::string_view record,
                                  std::string_view application, ui::Wnd* parent,
                                  server_connection*& connection, std::string_view server_name) {
  std::array<char, kLoginArea> user{}, password{}, name{};
  if (!platform::login::ask_tarno_login(
          std::string(record), std::string(application), kMainClientVersion, user.data(),
          user.size(), password.data(), password.size(), name.data(), name.size(), parent, false))
    return false;
  std::string pass(password.data());
  platform::wipe_secret(password.data(), password.size());
  std::optional<failure_kind> why;
  const std::string error =
      OpenServerConnection(map, server_name, connection, tag, record, user.data(), pass,
                           name.data(), kMainClientVersion, &why);
  platform::wipe_secret(pass);
  if (!why) return true;
  server_config config;
  parse_server_record(record, config);
  platform::login::login_failure f;
  f.kind = *why;
  f.address = config.address;
  f.port = config.port;
  f.connection = name.data();
  // Why the server refused the session is the map control's to say.
  if (*why == failure_kind::session_refused) f.detail = error;
  platform::login::show_login_failure(f, parent);
  return false;
}

namespace {

enum class login_check { alive, lost, unreachable };

// Whether the server still keeps the open session: reopened with its
// record, it must give that very session back.
login_check check_session(map_control& map, server_session* s) {
  if (s == nullptr || s->logins_lost) return login_check::lost;
  login_exchange wait(map, *s);
  if (s->open() == open_opened) return s->logins_lost ? login_check::lost : login_check::alive;
  return s->no_answer ? login_check::unreachable : login_check::lost;
}

}  // namespace

bool CTolmviewV2Doc::Connect() {
  CTolmviewV2App& app = theApp();
  if (main_session != 0) {
    server_session* open = map.find_server_id(main_session);
    switch (check_session(map, open)) {
      case login_check::alive:
        break;
      case login_check::unreachable:
        platform::login::show_login_failure(unreachable_failure(*open), app.main_frame());
        UpdateAllViews(nullptr);
        return false;
      case login_check::lost:
        // The server forgot the logins: a fresh login on the same sessions.
        for (std::string_view name : {kMainServer, kRasterServer})
          if (server_session* s = map.find_server(name)) s->drop_connections();
        main_session = raster_session = 0;
        main_connection = raster_connection = nullptr;
        link.show_message(app.message_catalogue.get("login", "login", ""), 3);
        break;
    }
  }
  if (main_session == 0) {
    platform::login::set_local_db_name(app.work_folder + "tolm.db", "tolm",
                                       platform::login::local_db_credential(program_key()));
    const std::string record = main_server_record(app.user_settings);
    if (LoginAndOpenServerConnection(map, kMainServer, record, login_application(app.user_settings),
                                     app.main_frame(), main_connection, kMainServer)) {
      main_session = main_connection->session->server_id;
      user_name = main_connection->user;
      link.show_message("", 3);
      SetupLayers(map);
      // Only now: refused credentials are never sent to a second server.
      server_connection* raster = nullptr;
      if (TryOpenServerConnection(map, kRasterServer, raster, kRasterServer,
                                  raster_server_record(app.user_settings, record),
                                  main_connection->user, main_connection->password,
                                  user_value(app.user_settings, "CONN_RASTER", "raster"),
                                  kRasterClientVersion)) {
        raster_connection = raster;
        raster_session = raster->session->server_id;
      }
    } else {
      main_session = 0;
      main_connection = nullptr;
    }
  }
  // Once per run, at the first successful login: the client entry and the
  // point picker panel (3), made hidden.
  if (main_session != 0 && map.tools.find_tool(3) == nullptr) {
    client_number =
        map.register_client(main_session, kMainApplication, "caption:Errore server remoto", "");
    map.create_tools();
    if (tarno_ui::basic_tool* picker = map.tools.find_tool(3)) picker->set_visible(false);
    map.invalidate();
  } else if (main_session != 0) {
    // A fresh login may have made the session anew.
    if (client_entry* client = map.find_client(client_number)) client->server_number = main_session;
  }
  UpdateAllViews(nullptr);
  return main_session != 0;
}

int32_t CTolmviewV2Doc::GetIdIndirizzo() {
  make_table_layer(map, kTempLayer, "id_indirizzo int");
  int32_t id = 0;
  const bin_store none(0);
  if (entita_request(map, main_session, 1, "get_id_indirizzo", none, kTempLayer, true) ==
      entita_reply::ok) {
    map_layer* layer = map.find_layer(kTempLayer);
    for (layer->first(); !layer->eof(); layer->next()) id = layer->get_long_at(0);
  }
  map.remove_layer(kTempLayer);
  map.remove_recordset(kTempLayer);
  return id;
}

bool CTolmviewV2Doc::SetRilievoCampo() {
  map.add_layer(kReturnLayer, geometry_kind::none, "singleInt");
  bin_store params = bin_store::init_marked();
  params.put_string(technician_code);
  params.put_string(field_check_date);
  bool ok = entita_request(map, main_session, 3, "set_rilievo_campo", params, kReturnLayer, true) ==
                entita_reply::ok &&
            map.find_layer(kReturnLayer)->count() > 0;
  map.remove_layer(kReturnLayer);
  return ok;
}

void CTolmviewV2Doc::StartRilievoCampo() {
  const settings_store& catalogue = theApp().message_catalogue;
  CScegliData date(catalogue);
  CScegliLavoro technician(&map, main_session, user_name, CScegliLavoro::kTechnicians, catalogue);
  technician.work_list_id = work_list_id;
  if (technician.DoModal() != ui::IDOK || date.DoModal() != ui::IDOK) return;
  technician_code = technician.technician_code;
  field_check_date = date.date_text;
  if (!SetRilievoCampo()) {
    technician_code.clear();
    field_check_date.clear();
  }
}

void CTolmviewV2Doc::Login() {
  CTolmviewV2App& app = theApp();
  const settings_store& catalogue = app.message_catalogue;
  const unanswered_hold hold(map);
  bool lost = false;
  // After each step: the main server that stopped answering is told of
  // once and ends the road; one that forgot the login ends it too, for a
  // fresh login.
  auto stopped = [&] {
    server_session* s = map.find_server_id(main_session);
    if (s && s->no_answer) {
      platform::login::show_login_failure(unreachable_failure(*s), app.main_frame());
      return true;
    }
    lost = s == nullptr || s->logins_lost;
    return lost;
  };
  // False when a server stopped the road.
  auto steps = [&] {
    std::string error;
    id_indirizzo = GetIdIndirizzo();
    if (stopped()) return false;
    CScegliLavoro years(&map, main_session, user_name, CScegliLavoro::kYears, catalogue);
    const int year_answer = years.DoModal();
    if (stopped()) return false;
    if (year_answer != ui::IDOK) {
      error = "noAnno";
    } else {
      campaign_year = years.year;
      LoadOverlayList();
      if (stopped()) return false;
      LoadDecodeTables();
      if (stopped()) return false;
      CreateEntityViews();
      if (stopped()) return false;
      CScegliLavoro lists(&map, main_session, user_name, CScegliLavoro::kWorkLists, catalogue);
      lists.year = campaign_year;
      const int list_answer = lists.DoModal();
      if (stopped()) return false;
      if (list_answer != ui::IDOK) {
        error = "noElLav";
      } else {
        work_list_id = lists.work_list_id;
        reference_province = lists.reference_province;
        app.user_settings.set("PROV_RIF", reference_province, kUserSection);
        // The wine list manager reads it from the registry now, not at exit.
        settings_store province;
        province.set("PROV_RIF", reference_province, kUserSection);
        province.save(kSettingsKey1, kSettingsKey2, kSettingsKey3);
        CScegliLavoro jobs(&map, main_session, user_name, CScegliLavoro::kJobs, catalogue);
        jobs.year = campaign_year;
        const int job_answer = jobs.DoModal();
        if (stopped()) return false;
        if (job_answer == ui::IDOK) job_id = jobs.job_id;
      }
    }
    if (!error.empty())
      ui::MessageBox(nullptr, catalogue.get(error, "login", ""), std::string("Login error"),
                     ui::MB_ICONWARNING | ui::MB_OK);
    return true;
  };
  // A login the server forgot on the way is made afresh, once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!Connect() || steps() || !lost) return;
  }
  platform::login::login_failure f;
  f.kind = failure_kind::session_refused;
  if (server_session* s = map.find_server_id(main_session)) f.address = s->address;
  platform::login::show_login_failure(f, app.main_frame());
}

}  // namespace velmo
