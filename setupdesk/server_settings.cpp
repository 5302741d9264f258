#include "setupdesk/server_settings.h"

#include "core/files.h"
#include "core/settings_store.h"
#include "platform/base/fs.h"

namespace velmo {

namespace {

constexpr application_row kApplications[] = {
    {1017, u"Rilascio Controlli Oggettivi", "lpis_rilascio", "Software", "VELMO"},
    {1018, u"Copia LPIS", "copia_gis", "Software", "VELMO"},
    {1019, u"Tolm Client BO", "tolmviewut", "Software", "VELMO\\TolmviewUT\\USER"},
    {1020, u"Quillo LT", "quillo_lt", "Software", "VELMO"},
    {1023, u"VONK Manager", "vonk_manager", "Software", "VELMO"},
    {1025, u"Tolm Client V2", "tolmviewv2", "Software", "VELMO\\TolmviewV2\\USER"},
};

// The value names of one profile kind of an application.
struct value_names {
  std::string address, port, connection, user, resource;  // connection "" = none
};

value_names names_of(std::string_view app, int kind) {
  if (is_client_application(app)) return {"SERVER", "PORT", "", "USERNAME", "PROXY"};
  const std::string prefix = app == "vonk_manager" ? "" : kind == 0 ? "PROD_" : "LPIS_";
  return {prefix + "INDIRIZZO", prefix + "PORTA", prefix + "CONN", prefix + "UTENTE",
          prefix + "PROXY"};
}

// The third part of the key: empty for the client applications, whose
// maker path names their USER key.
std::string_view third_part(const application_key& key) {
  return is_client_application(key.chosen_app) ? std::string_view() : key.chosen_app;
}

bool load(const application_key& key, settings_store& store) {
  return store.load(registry_root::current_user, key.registry_root, key.registry_maker_path,
                    third_part(key));
}

bool save(const application_key& key, const settings_store& store) {
  return store.save(key.registry_root, key.registry_maker_path, third_part(key));
}

}  // namespace

std::span<const application_row> applications() { return kApplications; }

application_key key_of(const application_row& row) {
  return {row.registry_root, row.registry_maker_path, row.chosen_app};
}

bool is_client_application(std::string_view app) {
  return app == "tolmviewut" || app == "tolmviewv2";
}

bool read_server_profile(const application_key& key, int kind, server_profile& profile) {
  settings_store store;
  if (!load(key, store)) return false;
  const value_names n = names_of(key.chosen_app, kind);
  auto get = [&](const std::string& name) { return store.get(name, kGlobalSection, ""); };
  profile.address = get(n.address);
  profile.port = get(n.port);
  profile.resource = get(n.resource);
  if (!n.connection.empty()) profile.connection = get(n.connection);
  profile.user = get(n.user);
  return true;
}

bool write_server_profile(const application_key& key, int kind, const server_profile& profile) {
  const value_names n = names_of(key.chosen_app, kind);
  settings_store store;
  store.set(n.address, profile.address, kGlobalSection);
  store.set(n.port, profile.port, kGlobalSection);
  if (!n.connection.empty()) store.set(n.connection, profile.connection, kGlobalSection);
  store.set(n.user, profile.user, kGlobalSection);
  store.set(n.resource, profile.resource, kGlobalSection);
  return save(key, store);
}

std::string read_work_folder(const application_key& key) {
  settings_store store;
  if (!load(key, store)) return {};
  return store.get("TEMP_FOLDER", kGlobalSection, "");
}

bool write_work_folder(const std::string& folder, const application_key& key) {
  settings_store store;
  store.set("TEMP_FOLDER", folder, kGlobalSection);
  return save(key, store);
}

std::string check_server_profile(const server_profile& p) {
  if (p.address.empty()) return "Indirizzo IP nullo";
  if (p.port.empty()) return "Numero porta nullo";
  if (p.connection.empty()) return "Stringa di connessione nulla";
  if (p.user.empty()) return "Nome utente nullo";
  return {};
}

bool register_tool() {
  settings_store store;
  store.load(registry_root::current_user, "Software", "VELMO", "Setupdesk");
  store.set("VERSION", "1.1", kGlobalSection);
  store.set("PATH", add_trailing_backslash(platform::program_folder()), kGlobalSection);
  return store.save("Software", "VELMO", "Setupdesk");
}

}  // namespace velmo
