#include "setupdesk/main_dialog.h"

#include "core/files.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/shell.h"
#include "setupdesk/server_dialog.h"
#include "setupdesk/setupdesk_resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr const char* kNotAvailable = "Funzionalit\xE0 non disponibile!!!";

bool one_of(const std::string& app, std::initializer_list<const char*> apps) {
  for (const char* a : apps)
    if (app == a) return true;
  return false;
}

std::string server_text(const server_profile& p) { return p.address + ":" + p.port; }

}  // namespace

bool may_configure_kind0(const std::string& app) {
  return !one_of(app, {"tolmviewut", "tolmviewv2", "copia_gis", "vonk_manager"});
}

bool reads_kind0(const std::string& app) {
  return !one_of(app, {"tolmviewut", "tolmviewv2", "vonk_manager"});
}

bool has_work_folder(const std::string& app) { return may_configure_kind0(app); }

void fill_profile_list(ui::ListCtrl& list, const server_profile& p) {
  list.DeleteAllItems();
  while (list.GetColumnCount() > 0) list.DeleteColumn(0);
  list.InsertColumn(0, u"Nome Parametro", ui::LVCFMT_LEFT, 180);
  list.InsertColumn(1, u"Valore Parametro", ui::LVCFMT_LEFT, 180);
  list.SetExtendedStyle(list.GetExtendedStyle() | ui::LVS_EX_GRIDLINES | ui::LVS_EX_FULLROWSELECT);
  const std::pair<const char*, const std::string*> rows[] = {
      {"Indirizzo IP", &p.address},   {"Porta", &p.port},  {"Risorsa", &p.resource},
      {"Connessione", &p.connection}, {"Utente", &p.user},
  };
  for (const auto& [name, value] : rows) {
    const int row = list.InsertItem(list.GetItemCount(), std::string(name));
    list.SetItemText(row, 1, *value);
  }
}

std::string browse_folder(ui::Wnd* owner, const std::string& initial) {
  const auto chosen = ui::ChooseFolder(owner, u"", platform::cp1252_to_utf16(initial));
  if (!chosen || chosen->empty()) return {};
  const std::string folder = platform::utf16_to_cp1252(*chosen);
  platform::set_current_folder(folder);
  return folder;
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CSetupdeskDlg, Dialog)
  on_bn_clicked(IDC_CONFIGURA_PROD, &CSetupdeskDlg::OnConfiguraProd),
  on_bn_clicked(IDC_CONFIGURA_LPIS, &CSetupdeskDlg::OnConfiguraLpis),
  on_bn_clicked(IDC_SELEZIONA, &CSetupdeskDlg::OnSelezionaCartella),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CSetupdeskDlg::CSetupdeskDlg(setupdesk_state& state, ui::Wnd* parent)
    : Dialog(IDD_SETUPDESK_DIALOG, parent), state_(state) {}

void CSetupdeskDlg::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_TITLE_PROD, title_prod_);
  ui::DDX_Control(dx, IDC_TITLE_LPIS, title_lpis_);
  ui::DDX_Control(dx, IDC_TITLE_FOLDER, title_folder_);
  ui::DDX_Control(dx, IDC_FOLDER, folder_);
  ui::DDX_Control(dx, IDC_STATUS, status_);
  ui::DDX_Control(dx, IDC_CONFIGURA_PROD, configura_prod_);
  ui::DDX_Control(dx, IDC_CONFIGURA_LPIS, configura_lpis_);
  ui::DDX_Control(dx, IDC_SELEZIONA, seleziona_);
  ui::DDX_Control(dx, IDC_LIST_PROD, list_prod_);
  ui::DDX_Control(dx, IDC_LIST_LPIS, list_lpis_);
}

void CSetupdeskDlg::ReadProfile(int kind) {
  // A key that cannot be read shows empty values, not those of the
  // application read before.
  if (!read_server_profile(state_.key, kind, state_.profile)) state_.profile = {};
  fill_profile_list(List(kind), state_.profile);
  state_.connection[kind] = state_.profile.connection;
  state_.server[kind] = server_text(state_.profile);
}

bool CSetupdeskDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  for (int kind : {0, 1}) {
    state_.connection[kind].clear();
    state_.server[kind].clear();
  }
  SetIcon(IDR_MAINFRAME);
  if (reads_kind0(state_.chosen_app())) ReadProfile(0);
  ReadProfile(1);

  configura_prod_.SetBitmap(IDB_CONFIGURA);
  configura_lpis_.SetBitmap(IDB_CONFIGURA);
  seleziona_.SetBitmap(IDB_SELEZIONA);
  for (CLabel* title : {&title_prod_, &title_lpis_, &title_folder_})
    title->SetPointSize(10).SetBold(true);
  folder_.SetPointSize(8).SetBold(true).SetForeground({0, 0, 100});
  status_.SetPointSize(10).SetBold(true).SetForeground({255, 255, 255}).SetBackground({50, 50, 50});
  ClearStatus();

  state_.work_folder = has_work_folder(state_.chosen_app()) ? read_work_folder(state_.key) : "";
  folder_.SetCaption(state_.work_folder.empty()
                         ? std::string("[ NESSUNA CARTELLA DI APPOGGIO SELEZIONATA ]")
                         : "[" + state_.work_folder + "]");
  return true;
}

void CSetupdeskDlg::ClearStatus() {
  status_.ShowWindow(false);
  status_.SetCaption(std::string());
}

void CSetupdeskDlg::ShowStatus(const std::string& text) {
  status_.SetCaption(text);
  status_.ShowWindow(true);
}

void CSetupdeskDlg::OnConfiguraProd() { Configure(0); }
void CSetupdeskDlg::OnConfiguraLpis() { Configure(1); }

void CSetupdeskDlg::Configure(int kind) {
  ClearStatus();
  if (kind == 0 && !may_configure_kind0(state_.chosen_app())) {
    ShowStatus(kNotAvailable);
    return;
  }
  state_.result_message.clear();
  state_.profile_kind = kind;
  FinestraConfigurazioneServer dialog(state_, this);
  dialog.DoModal();
  if (state_.result_message.empty()) return;  // closed without saving
  ShowStatus(state_.result_message);
  fill_profile_list(List(kind), state_.profile);
  state_.connection[kind] = state_.profile.connection;
  state_.server[kind] = server_text(state_.profile);
  state_.result_message.clear();
}

void CSetupdeskDlg::OnSelezionaCartella() {
  ClearStatus();
  if (!has_work_folder(state_.chosen_app())) {
    ShowStatus(kNotAvailable);
    return;
  }
  std::string folder = browse_folder(this, state_.work_folder);
  if (folder.empty()) {
    ShowStatus("Cartella di appoggio non modificata");
    return;
  }
  folder = add_trailing_backslash(folder);
  state_.work_folder = folder;
  folder_.SetCaption("[" + folder + "]");
  ShowStatus(write_work_folder(folder, state_.key)
                 ? "Cartella di appoggio salvata correttamente nel registro"
                 : "Errore di salvataggio della chiave di registro");
}

}  // namespace velmo
