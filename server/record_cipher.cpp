#include "server/record_cipher.h"

#include "server/net_settings.h"

#include <cstdint>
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

std::string login_key() { return net_setting("LoginKey", "VELMO_LOGIN_KEY", kDefaultLoginKey); }
std::string session_key() {
  return net_setting("SessionKey", "VELMO_SESSION_KEY", kDefaultSessionKey);
}

}  // namespace velmo
