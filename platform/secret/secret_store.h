// The desktop's secret store: passwords kept by the session's secret
// service (the freedesktop Secret Service, through libsecret), never in a
// settings file. A secret is filed under its server address, port and user
// name (texts in Windows-1252) and the store's schema, so one program's
// passwords do not mix with another's.
//
// secret_store() is the service of the desktop, or the store a test set
// with set_secret_store_hook (memory_secret_store keeps them in memory).
// Without a secret service (no session bus, no keyring daemon) available()
// is false and every call fails. Calls block until the service answered.
// UI thread only; the hook is set and cleared between calls.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace platform {

struct secret_key {
  std::string server;
  int32_t port = 0;
  std::string user;
};

class secret_service {
 public:
  virtual ~secret_service() = default;
  // Whether a secret service answers now.
  virtual bool available() = 0;
  // Keeps the password, replacing the one of that key; true when kept.
  virtual bool store(const secret_key& key, const std::string& password) = 0;
  // The password of that key; nullopt when none is kept or on failure.
  virtual std::optional<std::string> lookup(const secret_key& key) = 0;
  // Forgets the key's password; true when none is kept afterwards.
  virtual bool forget(const secret_key& key) = 0;
};

// The secret service calls go to: the hook when set, else the desktop's.
secret_service& secret_store();
// A test's store in place of the desktop's; null puts the desktop's back.
// The caller keeps it alive while it is set.
void set_secret_store_hook(secret_service* store);

// The desktop's service whatever the hook says (its own tests).
secret_service& desktop_secret_store();

// Secrets in memory, for tests; `present` false plays a desktop without a
// secret service.
class memory_secret_store : public secret_service {
 public:
  bool available() override { return present; }
  bool store(const secret_key& key, const std::string& password) override;
  std::optional<std::string> lookup(const secret_key& key) override;
  bool forget(const secret_key& key) override;

  bool present = true;
  std::map<std::tuple<std::string, int32_t, std::string>, std::string> secrets;
};

}  // namespace platform
