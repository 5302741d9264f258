#include "server/record_cipher.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace velmo {

std::string rc4_crypt(std::string_view key, std::string_view data) {
  std::string out(data);
  if (key.empty()) return out;
  uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
  uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    j = static_cast<uint8_t>(j + s[i] + static_cast<uint8_t>(key[i % key.size()]));
    std::swap(s[i], s[j]);
  }
  uint8_t i = 0;
  j = 0;
  for (char& c : out) {
    i = static_cast<uint8_t>(i + 1);
    j = static_cast<uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    c = static_cast<char>(static_cast<uint8_t>(c) ^ s[static_cast<uint8_t>(s[i] + s[j])]);
  }
  return out;
}

namespace {

std::string key_setting(const char* env, std::string_view fallback) {
  const char* v = std::getenv(env);
  if (v != nullptr && *v != '\0') return v;
  return std::string(fallback);
}

}  // namespace

std::string login_key() { return key_setting("VELMO_LOGIN_KEY", kDefaultLoginKey); }
std::string session_key() { return key_setting("VELMO_SESSION_KEY", kDefaultSessionKey); }

}  // namespace velmo
