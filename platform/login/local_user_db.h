// The login library's local user database, the file "tolm.db": the last
// user name entered per server and application. It never holds a password.
//
// Bytes (little-endian; texts Windows-1252, each u16-counted and at most
// kMaxLoginText bytes):
//   "TOLMDB" u8 1                     magic and version
//   u16 n, n bytes                    the database name
//   32 bytes                          md5 hex (lower case) of the database
//                                     name, "\n", the credential
//   u32 count, then count entries:    u16 n server record text,
//                                     u16 n application, u16 n user name
// Nothing follows the last entry. A file that differs in any of this, or
// whose name or credential differ from the caller's, is refused whole.
//
// Pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::login {

// Longest text of the login dialog and of the database, in bytes: the
// callers' areas hold 100 characters with the end.
inline constexpr size_t kMaxLoginText = 99;
// Larger files are refused unread.
inline constexpr size_t kMaxLocalDbBytes = size_t(1) << 20;

struct local_user {
  std::string server;
  std::string application;
  std::string user;
  friend bool operator==(const local_user&, const local_user&) = default;
};

enum class local_db_read { ok, malformed, wrong_credential };

// Reads `bytes` made for `database` under `credential` into `users`
// (emptied first, left empty unless ok).
local_db_read parse_local_user_db(std::string_view bytes, std::string_view database,
                                  std::string_view credential, std::vector<local_user>& users);

// The bytes of the file; entries whose texts exceed kMaxLoginText are left
// out.
std::string serialize_local_user_db(std::string_view database, std::string_view credential,
                                    const std::vector<local_user>& users);

}  // namespace platform::login
