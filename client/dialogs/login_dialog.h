// CLoginDialog: dialog 130, "TolmviewV2 Login", asking a user name (edit
// 1002) and a password (edit 1003, hidden characters) for a server
// connection; OK and "Annulla". Both are preset and read as wide texts.
// The caller clears `password` (platform/base/secret.h) once it is used.
//
// register_login_dialog registers the template (the program does it with
// its resources). UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"

namespace velmo {

inline constexpr int32_t IDD_LOGIN = 130;
inline constexpr int32_t IDC_LOGIN_USER = 1002;
inline constexpr int32_t IDC_LOGIN_PASSWORD = 1003;

void register_login_dialog();

class CLoginDialog : public platform::ui::Dialog {
 public:
  explicit CLoginDialog(platform::ui::Wnd* parent = nullptr);
  ~CLoginDialog() override;

  std::u16string user;
  std::u16string password;

 protected:
  void DoDataExchange(platform::ui::DataExchange& dx) override;
};

}  // namespace velmo
