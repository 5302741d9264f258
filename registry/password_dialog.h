// CambioPassword (dialog 180, "Cambio password"): the logged-in user types
// a new password twice; the rules the server gives ("leggi_parametri_sso",
// kept in the program context for the run once a reply came) are listed as
// rows that turn green or red at every keystroke, and "Conferma" is enabled
// only while every row holds. It then runs "change_password" (user, new
// password, session user) and tells the server's refusal by its code.
//
// The passwords are never logged; the edits and the members that held
// them are wiped when the dialog ends, however it ends. UI thread only.
#pragma once

#include <string>

#include "client/controls/label.h"
#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"
#include "registry/password_rules.h"

namespace velmo {

class profile_context;

// The catalogue key of a refused change: by the absolute value of the
// first error's code, "change_pwd_error" for none or another.
std::string password_error_key(bool any_error, int32_t first_code);

class CambioPassword : public platform::ui::Dialog {
 public:
  CambioPassword(profile_context& context, platform::ui::Wnd* parent);
  ~CambioPassword() override;

  CReportCtrl& rules() { return rules_; }
  CLabel& label() { return label_; }
  const std::vector<password_rule_row>& rows() const { return rows_; }
  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void CheckRules();
  void Wipe();

  profile_context& context_;
  CReportCtrl rules_;
  CLabel label_;
  password_parameters parameters_;
  std::vector<password_rule_row> rows_;
};

}  // namespace velmo
