// The login library the programs link: its modal login dialog, the one box
// that tells why a login failed, and its local user database
// (local_user_db.h), which remembers the last user name per server and
// application so the dialog can preset it. Passwords are never stored,
// logged or kept: the dialog's copy is cleared once handed out.
//
// The database file is written private to the user (0600) and replaced
// whole (a new file renamed over the old one). A file made for another
// database name or credential is neither read nor written.
//
// Library state (the database in use) is per process. UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {
class Wnd;
}

namespace platform::login {

// Controls of the login dialog.
enum : int32_t {
  IDC_LOGIN_USER = 1002,
  IDC_LOGIN_PASSWORD = 1003,
  IDC_LOGIN_CONNECTION = 1004,
};

// The login dialog's caption for a server record text: "Login - " and the
// record's address (its first part).
std::u16string login_caption(std::string_view server_record);

// Uses the file `path` for database `database` under `credential` from now
// on. False when the file exists and cannot be read as that database (made
// under another credential, another name, or damaged): it is then not used
// at all, and the dialog presets nothing. An absent file is true and is
// made at the first user name kept.
bool set_local_db_name(const std::string& path, const std::string& database,
                       const std::string& credential);

// Keeps `user` as the last user name of the server and application; false
// without a usable database, for a text over kMaxLoginText bytes, or when
// the file could not be written.
bool set_default_user_name(const std::string& server_record, const std::string& application,
                           const std::string& user);
// The kept user name; empty when none.
std::string default_user_name(const std::string& server_record, const std::string& application);

// Shows the login dialog for the server record text (caption), the user
// name preset from the database, the connection preset with `application`.
// On OK copies user, password and connection name (Windows-1252, with the
// end) into the caller's areas, keeps the user name and returns true.
// False, with the areas emptied, on cancel or when a text does not fit its
// area. The dialog refuses OK (a beep) while a text is longer than
// kMaxLoginText. `client_version` and `flag` do not change what it does.
bool ask_tarno_login(const std::string& server_record, const std::string& application,
                     int32_t client_version, char* user, size_t user_size, char* password,
                     size_t password_size, char* connection, size_t connection_size,
                     platform::ui::Wnd* parent, bool flag);

// Why a login failed, as the program found out opening the server.
enum class login_failure_kind {
  refused,             // the server refused the user name or password
  unreachable,         // the server did not answer
  unknown_connection,  // the server does not know the connection name
  session_refused,     // the server answered but opened or kept no session
};

struct login_failure {
  login_failure_kind kind = login_failure_kind::refused;
  std::string address;  // the server's address and port (Windows-1252)
  int32_t port = 0;
  std::string connection;  // the connection name entered
  std::string detail;      // what the server said, shown under the reason
};

// The box's Italian text: the reason in one sentence, with the server's
// address and port when it did not answer and the name of an unknown
// connection, then the detail on a line of its own when there is one.
std::u16string login_failure_text(const login_failure& failure);
// Shows it in one warning box with an OK button, captioned as the login
// dialog of that server ("Login - " and the address), through the message
// box of platform/ui (so the test hook answers it).
void show_login_failure(const login_failure& failure, platform::ui::Wnd* parent);

// The credential of the local database: VELMO_LOCAL_DB_CREDENTIAL when set
// and not empty, else the value "LocalDbCredential" of the registry key
// `program_key` when not empty, else "quern".
std::string local_db_credential(std::string_view program_key);

}  // namespace platform::login
