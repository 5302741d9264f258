#include "gisserver/login_check.h"

#include "core/hashes.h"
#include "gisserver/wire.h"
#include "platform/base/codepage.h"

namespace gisserver {

namespace {

// Comparison whose time does not depend on where the texts differ.
bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned diff = 0;
  for (size_t i = 0; i < a.size(); ++i)
    diff |= static_cast<unsigned>(static_cast<uint8_t>(a[i]) ^ static_cast<uint8_t>(b[i]));
  return diff == 0;
}

}  // namespace

std::optional<login_claim> parse_login_record(std::string_view record, int32_t method) {
  payload_reader r(record);
  login_claim c;
  if (!r.counted_text(c.user)) return std::nullopt;
  if (method == 1 || method == 2) {
    uint16_t digest_len, block_len;
    std::string_view block;
    if (!r.u16(digest_len) || !r.u16(block_len) || digest_len != 32 || block_len != 512 ||
        !r.bytes(512, block))
      return std::nullopt;
    c.digest.assign(block.substr(0, 32));
    return c;
  }
  uint16_t first;
  if (!r.u16(first) || !r.counted_text(c.password) || c.password.size() != first)
    return std::nullopt;
  return c;
}

bool login_matches(const login_claim& claim, const user_row& user, int32_t method,
                   std::string_view challenge) {
  if (method == 1) {
    if (user.method1_secret.empty()) return false;
    std::string secret = platform::utf8_to_cp1252(user.method1_secret);
    return same_text(claim.digest, velmo::md5_hex(secret + std::string(challenge)));
  }
  if (method == 2)
    return same_text(claim.digest, velmo::md5_hex(user.md5_hex + std::string(challenge)));
  return same_text(velmo::md5_hex(claim.password), user.md5_hex);
}

std::string password_md5(std::string_view utf8_password) {
  return velmo::md5_hex(platform::utf8_to_cp1252(utf8_password));
}

}  // namespace gisserver
