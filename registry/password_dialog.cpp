#include "registry/password_dialog.h"

#include <cstdlib>

#include "core/bin_store.h"
#include "platform/base/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "registry/control_helpers.h"
#include "registry/peoplebook_resources.h"
#include "registry/profile_context.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr ui::Colour kFails{150, 0, 0};
constexpr ui::Colour kHolds{0, 150, 0};
constexpr ui::Colour kWhite{255, 255, 255};
constexpr ui::Colour kBlack{0, 0, 0};

// Overwrites the text's bytes before it goes.
void wipe(std::string& text) {
  for (char& c : text) c = '\0';
  text.clear();
}

std::string edit_text(const ui::Dialog& d, int32_t id) {
  const ui::Wnd* w = d.GetDlgItem(id);
  return w ? to_ansi(w->GetWindowTextW()) : std::string();
}

}  // namespace

std::string password_error_key(bool any_error, int32_t first_code) {
  if (!any_error) return "change_pwd_error";
  switch (std::abs(first_code)) {
    case 20101:
      return "change_pwd_20101";
    case 20102:
      return "change_pwd_20102";
    case 20103:
      return "change_pwd_20103";
    case 20104:
      return "change_pwd_20104";
    default:
      return "change_pwd_error";
  }
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CambioPassword, Dialog)
  ui::on_en_change(IDC_PWD_UTENTE, &CambioPassword::CheckRules),
  ui::on_en_change(IDC_PWD_NUOVA, &CambioPassword::CheckRules),
  ui::on_en_change(IDC_PWD_RIPETI, &CambioPassword::CheckRules),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CambioPassword::CambioPassword(profile_context& context, ui::Wnd* parent)
    : Dialog(IDD_CAMBIO_PASSWORD, parent), context_(context) {}

CambioPassword::~CambioPassword() = default;

void CambioPassword::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_PWD_REGOLE, rules_);
  ui::DDX_Control(dx, IDC_PWD_STATO, label_);
}

bool CambioPassword::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_PEOPLEBOOK);
  set_framework_button(*this, ui::IDOK, IDI_CONFERMA, u"Conferma",
                       platform::cp1252_to_utf16(context_.message_text("change_pwd_conf")));
  set_framework_button(*this, ui::IDCANCEL, IDI_ANNULLA, u"Annulla",
                       platform::cp1252_to_utf16(context_.message_text("change_pwd_exit")));
  // The longest rule ("...diverso da numeri e lettere") fits whole.
  rules_.SetColumnHeader(u"Regole di generazione della password,540");
  // The rules are asked once a run; again only while none came back.
  if (!context_.password_rules)
    context_.password_rules = context_.query_service("leggi_parametri_sso", nullptr);
  parameters_ = read_password_parameters(context_.password_rules);
  rows_ = password_rule_rows(parameters_, context_.catalogue);
  for (const password_rule_row& r : rows_) {
    const int row = rules_.InsertItem(kReportAppend, r.text, std::vector<std::string>{});
    rules_.SetItemBkColor(row, -1, kFails);
    rules_.SetItemTextColor(row, kWhite);
  }
  if (ui::Wnd* user = GetDlgItem(IDC_PWD_UTENTE)) {
    set_field_text(*user, context_.user());
    if (auto* edit = dynamic_cast<ui::Edit*>(user)) edit->SetReadOnly(true);
  }
  CheckRules();
  return true;
}

void CambioPassword::CheckRules() {
  if (rules_.GetItemCount() != int(rows_.size())) return;  // still being built
  std::string password = edit_text(*this, IDC_PWD_NUOVA);
  std::string repetition = edit_text(*this, IDC_PWD_RIPETI);
  const std::string user = edit_text(*this, IDC_PWD_UTENTE);
  bool any = false;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const bool fails = rule_fails(rows_[i].rule, password, repetition, user, parameters_.length);
    any = any || fails;
    rules_.SetItemBkColor(int(i), -1, fails ? kFails : kHolds);
  }
  wipe(password);
  wipe(repetition);
  if (ui::Wnd* ok = GetDlgItem(ui::IDOK)) ok->EnableWindow(!any);
  label_.SetPointSize(10).SetBold(true).SetForeground(kBlack).SetCaption(
      any ? context_.message_text("ctrl_pwd_error") : std::string());
}

void CambioPassword::OnOK() {
  const std::string user = edit_text(*this, IDC_PWD_UTENTE);
  std::string password = edit_text(*this, IDC_PWD_NUOVA);
  std::string repetition = edit_text(*this, IDC_PWD_RIPETI);
  const char* missing = user.empty()         ? "username_empty"
                        : password.empty()   ? "insert_new_pwd"
                        : repetition.empty() ? "repeat_new_pwd"
                                             : nullptr;
  wipe(repetition);
  if (missing) {
    wipe(password);
    context_.show_message(missing, ui::MB_ICONWARNING);
    return;
  }
  bin_store params(1);
  params.put_string(user);
  params.put_string(password);
  params.put_string(context_.user());
  params.finish();
  wipe(password);
  std::vector<server_error> errors;
  const bool changed = context_.run_service("change_password", &params, false, &errors);
  // The store held the password: its bytes go before it is freed.
  if (params.size() > 0) std::fill_n(const_cast<uint8_t*>(params.data()), params.size(), 0);
  if (changed) {
    context_.show_message("change_pwd_ok", ui::MB_ICONINFORMATION);
    Wipe();
    EndDialog(ui::IDOK);
    return;
  }
  context_.show_message(
      password_error_key(!errors.empty(), errors.empty() ? 0 : errors[0].error_code),
      ui::MB_ICONERROR);
}

void CambioPassword::OnCancel() {
  Wipe();
  Dialog::OnCancel();
}

void CambioPassword::Wipe() {
  for (int32_t id : {IDC_PWD_NUOVA, IDC_PWD_RIPETI})
    if (ui::Wnd* w = GetDlgItem(id)) w->SetWindowText(std::u16string());
}

}  // namespace velmo
