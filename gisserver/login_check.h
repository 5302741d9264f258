// Checking a deciphered login record against the user table.
//
// Record (little-endian): u16 n, n bytes of user name; then for login
// methods 1 and 2: u16 32, u16 512, a 512-byte block whose first 32 bytes
// are the lower-case MD5 hex digest of (method 1) the password followed by
// the challenge or (method 2) the MD5 hex of the password followed by the
// challenge; for any other method: u16 n, u16 n, n bytes of password.
// Pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gisserver/database.h"

namespace gisserver {

struct login_claim {
  std::string user;      // as sent (Windows-1252)
  std::string digest;    // methods 1 and 2
  std::string password;  // plain form
};

// Splits a record for a method; nullopt when it is malformed.
std::optional<login_claim> parse_login_record(std::string_view record, int32_t method);

// Whether the claim proves the user's password for the method and challenge.
bool login_matches(const login_claim& claim, const user_row& user, int32_t method,
                   std::string_view challenge);

// The MD5 hex the user table keeps for a password given in UTF-8.
std::string password_md5(std::string_view utf8_password);

}  // namespace gisserver
