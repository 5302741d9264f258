#include "plugins/common/plugin_connection.h"

#include <string_view>

#include "platform/base/secret.h"
#include "server/server_session.h"

namespace velmo {

namespace {

// Buffer files go to the user's temporary folder, never to the current one.
constexpr std::string_view kOpenText = "session_path=TMPDIR";
constexpr std::string_view kLoginText = "version=1;tag=dich";

}  // namespace

bool plugin_connection::connect(const std::string& address, int32_t port,
                                const std::string& connection, const std::string& user,
                                const std::string& password) {
  disconnect();
  session_id_ = create_session(sessions_, address, port);
  connection_settings open_fields;
  open_fields.user = user;
  bool logged_in = false;
  if (open_session(sessions_, session_id_, kOpenText, open_fields)) {
    connection_settings login_fields;
    login_fields.user = user;
    login_fields.password = password;
    logged_in =
        login_session(sessions_, session_id_, kLoginText, connection, login_fields) == login_ok;
    platform::wipe_secret(*login_fields.password);
  }
  if (!logged_in) disconnect();
  return logged_in;
}

void plugin_connection::disconnect() {
  if (session_id_ != 0) close_session(sessions_, session_id_);
  session_id_ = 0;
}

}  // namespace velmo
