#include "server/record_cipher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/base/env.h"
#include "platform/base/registry.h"
#include "server/net_settings.h"
#include "platform/base/temp_dir.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

std::string hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

TEST(Rc4, PublishedVectors) {
  struct row {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  for (const row& r : {row{"Key", "Plaintext", "bbf316e8d940af0ad3"},
                       row{"Wiki", "pedia", "1021bf0420"},
                       row{"Secret", "Attack at dawn", "45a01f645fc35b383552544b9bf5"}})
    EXPECT_EQ(hex(rc4_crypt(r.key, r.plain)), r.cipher) << r.key;
}

TEST(Rc4, RoundTripsAndKeepsStreamPositions) {
  const std::string rec("000000042" "12345678901234" "extra\0tail", 33);
  EXPECT_EQ(rc4_crypt(kDefaultSessionKey, ""), "");
  std::string c = rc4_crypt(kDefaultSessionKey, rec);
  EXPECT_EQ(c.size(), rec.size());
  EXPECT_EQ(rc4_crypt(kDefaultSessionKey, c), rec);
  EXPECT_NE(rc4_crypt(kDefaultLoginKey, c), rec);
  std::string other = rec;
  other.back() = 'X';
  std::string c2 = rc4_crypt(kDefaultSessionKey, other);
  EXPECT_EQ(c.substr(0, c.size() - 1), c2.substr(0, c2.size() - 1));
  EXPECT_NE(c.back(), c2.back());
}

TEST(CipherKeys, DefaultsRegistryAndEnvironment) {
  EXPECT_EQ(kDefaultLoginKey.size(), 63u);
  EXPECT_EQ(kDefaultSessionKey.size(), 63u);
  EXPECT_NE(kDefaultLoginKey, kDefaultSessionKey);
  platform::temp_dir tmp;
  testing::scoped_env registry("VELMO_REGISTRY", tmp.file("registry"));
  std::optional<testing::scoped_env> login(std::in_place, "VELMO_LOGIN_KEY", std::nullopt);
  std::optional<testing::scoped_env> session(std::in_place, "VELMO_SESSION_KEY", std::nullopt);
  EXPECT_EQ(login_key(), kDefaultLoginKey);
  EXPECT_EQ(session_key(), kDefaultSessionKey);
  EXPECT_EQ(http_idle_timeout_s(), 60);
  ASSERT_TRUE(platform::registry_store().write([](platform::registry_key& root) {
    auto& k = root.make(kNetSettingsKey);
    k.set_value("LoginKey", "fromregistry");
    k.set_value("HttpIdleTimeout", "5");
  }));
  EXPECT_EQ(login_key(), "fromregistry");
  EXPECT_EQ(session_key(), kDefaultSessionKey);
  EXPECT_EQ(http_idle_timeout_s(), 5);
  login.emplace("VELMO_LOGIN_KEY", "abc");
  session.emplace("VELMO_SESSION_KEY", "def");
  EXPECT_EQ(login_key(), "abc");
  EXPECT_EQ(session_key(), "def");
}

}  // namespace
}  // namespace velmo
