// RC4 encipherment of the two records the client hands the server: the
// login record (login key) and the session record of the ".server" files
// (session record key). Enciphering and deciphering are the same operation.
//
// The keys are settings shared by the client and the server (see
// net_settings.h): the environment variables VELMO_LOGIN_KEY and
// VELMO_SESSION_KEY win, then the registry values "LoginKey" and
// "SessionKey", then the built-in defaults (63 letters and digits each).
// RC4 under fixed keys hides the records from a casual look only; it is no
// protection against anyone who holds the keys.
//
// Pure functions (the key look-ups read the environment and the registry
// store at each call); safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace velmo {

// The data combined with the RC4 keystream of the key (standard key
// schedule over the 256-byte state, no keystream bytes dropped). An empty
// key leaves the data unchanged.
std::string rc4_crypt(std::string_view key, std::string_view data);

inline constexpr std::string_view kDefaultLoginKey =
    "Z60T4heLxh20oYrAq5gQpP5tzoNIy0XhqQmAvXCDkeFGgE0wHbTp2rJ4A0Jip7u";
inline constexpr std::string_view kDefaultSessionKey =
    "vnWSHMEv6HfHncFNld7rZYqzy8jwDYqP9FksydjCn1gKcYCXgZjQYpyWriyPttv";

std::string login_key();
std::string session_key();

}  // namespace velmo
