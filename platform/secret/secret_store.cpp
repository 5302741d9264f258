#include "platform/secret/secret_store.h"

#include <libsecret/secret.h>

#include "platform/base/codepage.h"
#include "platform/base/secret.h"

namespace platform {

namespace {

secret_service* hook = nullptr;

const SecretSchema* schema() {
  static const SecretSchema s = {"org.velmo.ServerPassword",
                                 SECRET_SCHEMA_NONE,
                                 {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"port", SECRET_SCHEMA_ATTRIBUTE_INTEGER},
                                  {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr};
  return &s;
}

// Attribute values are UTF-8 on the bus.
struct utf8_key {
  explicit utf8_key(const secret_key& k)
      : server(cp1252_to_utf8(k.server)), port(k.port), user(cp1252_to_utf8(k.user)) {}
  std::string server;
  int port;
  std::string user;
};

bool failed(GError* error) {
  if (!error) return false;
  g_error_free(error);
  return true;
}

class libsecret_store : public secret_service {
 public:
  bool available() override {
    GError* error = nullptr;
    // A search for a key nobody files: an answer of any kind proves the
    // service is there.
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "server", "", "port", 0,
                                               "user", "", nullptr);
    if (found) secret_password_free(found);
    return !failed(error);
  }

  bool store(const secret_key& key, const std::string& password) override {
    const utf8_key k(key);
    const std::string label = "Velmo: " + k.user + "@" + k.server + ":" + std::to_string(k.port);
    std::string utf8 = cp1252_to_utf8(password);
    GError* error = nullptr;
    const gboolean ok = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), utf8.c_str(), nullptr, &error, "server",
        k.server.c_str(), "port", k.port, "user", k.user.c_str(), nullptr);
    wipe_secret(utf8);
    return !failed(error) && ok;
  }

  std::optional<std::string> lookup(const secret_key& key) override {
    const utf8_key k(key);
    GError* error = nullptr;
    gchar* found =
        secret_password_lookup_sync(schema(), nullptr, &error, "server", k.server.c_str(), "port",
                                    k.port, "user", k.user.c_str(), nullptr);
    if (failed(error) || !found) return std::nullopt;
    std::string password = utf8_to_cp1252(found);
    secret_password_free(found);
    return password;
  }

  bool forget(const secret_key& key) override {
    const utf8_key k(key);
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "server", k.server.c_str(), "port",
                               k.port, "user", k.user.c_str(), nullptr);
    return !failed(error);
  }
};

std::tuple<std::string, int32_t, std::string> tuple_of(const secret_key& k) {
  return {k.server, k.port, k.user};
}

}  // namespace

secret_service& desktop_secret_store() {
  static libsecret_store store;
  return store;
}

secret_service& secret_store() { return hook ? *hook : desktop_secret_store(); }

void set_secret_store_hook(secret_service* store) { hook = store; }

bool memory_secret_store::store(const secret_key& key, const std::string& password) {
  if (!present) return false;
  secrets[tuple_of(key)] = password;
  return true;
}

std::optional<std::string> memory_secret_store::lookup(const secret_key& key) {
  if (!present) return std::nullopt;
  auto it = secrets.find(tuple_of(key));
  if (it == secrets.end()) return std::nullopt;
  return it->second;
}

bool memory_secret_store::forget(const secret_key& key) {
  if (!present) return false;
  secrets.erase(tuple_of(key));
  return true;
}

}  // namespace platform
