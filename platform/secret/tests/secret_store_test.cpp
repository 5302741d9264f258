// The desktop's secret store against a real secret service: a private
// gnome-keyring on a private session bus (dbus-run-session), which runs
// this program again for the checks; and a session bus that is not there.
#include "platform/secret/secret_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/base/env.h"
#include "platform/base/temp_dir.h"

namespace platform {
namespace {

constexpr const char* kChild = "VELMO_SECRET_CHILD";

std::string self() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, size_t(n)) : std::string();
}

bool on_path(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs this program's test `name` as a child under `prefix` (a shell
// command line) with kChild set; its exit status.
int run_child(const std::string& prefix, const std::string& name, const std::string& home) {
  const std::string command = "cd '" + home + "' && HOME='" + home + "' XDG_DATA_HOME='" + home +
                              "/data' XDG_RUNTIME_DIR='" + home + "' " + kChild + "=" + name + " " +
                              prefix + " '" + self() + "' --gtest_filter=SecretChild." + name;
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool is_child(const char* name) {
  const char* v = std::getenv(kChild);
  return v && std::string(v) == name;
}

TEST(SecretStore, KeepsFindsReplacesAndForgetsInAPrivateKeyring) {
  if (!on_path("dbus-run-session") || !on_path("gnome-keyring-daemon"))
    GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
  temp_dir home;
  // The daemon makes and unlocks the default keyring with the
  // password "velmo", then this program runs on the same bus.
  EXPECT_EQ(run_child("dbus-run-session -- sh -c 'printf velmo | gnome-keyring-daemon --unlock "
                      "--components=secrets >/dev/null 2>&1 && exec \"$0\" \"$@\"'",
                      "Keyring", home.path()),
            0);
}

TEST(SecretStore, WithoutASessionBusNothingIsAvailable) {
  temp_dir home;
  EXPECT_EQ(run_child("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus DISPLAY=", "NoService",
                      home.path()),
            0);
}

TEST(SecretChild, Keyring) {
  if (!is_child("Keyring")) GTEST_SKIP() << "run by KeepsFindsReplacesAndForgetsInAPrivateKeyring";
  secret_service& s = desktop_secret_store();
  ASSERT_TRUE(s.available());
  const secret_key rossi{"127.0.0.1", 8080, "rossi"}, other_port{"127.0.0.1", 8081, "rossi"},
      bianchi{"127.0.0.1", 8080, "bianch\xEC"};
  EXPECT_EQ(s.lookup(rossi), std::nullopt);
  // A password of Windows-1252 bytes with the characters of a settings text.
  ASSERT_TRUE(s.store(rossi, "pass\xE8;user=x"));
  ASSERT_TRUE(s.store(bianchi, "altra"));
  EXPECT_EQ(s.lookup(rossi), std::optional<std::string>("pass\xE8;user=x"));
  EXPECT_EQ(s.lookup(bianchi), std::optional<std::string>("altra"));
  EXPECT_EQ(s.lookup(other_port), std::nullopt) << "the port is part of the key";
  ASSERT_TRUE(s.store(rossi, "nuova"));
  EXPECT_EQ(s.lookup(rossi), std::optional<std::string>("nuova")) << "replaced, not added";
  EXPECT_TRUE(s.forget(rossi));
  EXPECT_EQ(s.lookup(rossi), std::nullopt);
  EXPECT_EQ(s.lookup(bianchi), std::optional<std::string>("altra")) << "only that key forgotten";
  EXPECT_TRUE(s.forget(rossi)) << "forgetting what is not kept is no failure";
}

TEST(SecretChild, NoService) {
  if (!is_child("NoService")) GTEST_SKIP() << "run by WithoutASessionBusNothingIsAvailable";
  secret_service& s = desktop_secret_store();
  EXPECT_FALSE(s.available());
  EXPECT_FALSE(s.store({"127.0.0.1", 8080, "rossi"}, "x"));
  EXPECT_EQ(s.lookup({"127.0.0.1", 8080, "rossi"}), std::nullopt);
}

TEST(SecretStore, TheHookTakesThePlaceOfTheDesktop) {
  memory_secret_store memory;
  set_secret_store_hook(&memory);
  EXPECT_EQ(&secret_store(), &memory);
  set_secret_store_hook(nullptr);
  EXPECT_EQ(&secret_store(), &desktop_secret_store());
}

}  // namespace
}  // namespace platform
