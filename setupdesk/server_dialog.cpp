#include "setupdesk/server_dialog.h"

#include <algorithm>

#include "core/text_utils.h"
#include "platform/base/codepage.h"
#include "platform/base/secret.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"
#include "setupdesk/setupdesk_resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr const char* kCaption = "VELMO Configurator";

std::string server_text(const std::string& address, int32_t port) {
  return address + ":" + std::to_string(port);
}

}  // namespace

int preselect_connection(const std::vector<std::string>& offered, const std::string& stored,
                         bool same_server, const std::string& other_connection) {
  if (offered.empty()) return -1;
  const auto found = std::find(offered.begin(), offered.end(), stored);
  if (found != offered.end()) return static_cast<int>(found - offered.begin());
  if (!same_server || offered.size() == 1) return 0;
  return offered[0] == other_connection ? 1 : 0;
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(FinestraConfigurazioneServer, Dialog)
  on_cbn_selchange(IDC_SERVER_LIST, &FinestraConfigurazioneServer::OnServerChanged),
  on_cbn_selchange(IDC_CONNECTION_LIST, &FinestraConfigurazioneServer::OnConnectionChanged),
  on_bn_clicked(IDC_CONNETTI, &FinestraConfigurazioneServer::OnConnetti),
  on_bn_clicked(IDC_SALVA, &FinestraConfigurazioneServer::OnSalva),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    FinestraConfigurazioneServer::FinestraConfigurazioneServer(setupdesk_state& state,
                                                               ui::Wnd* parent)
    : Dialog(IDD_CONFIGURAZIONE_SERVER, parent), state_(state) {}

FinestraConfigurazioneServer::~FinestraConfigurazioneServer() { state_.session.delete_engine(); }

void FinestraConfigurazioneServer::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_CONNETTI, connetti_);
  ui::DDX_Control(dx, IDC_SALVA, salva_);
}

void FinestraConfigurazioneServer::Say(const std::string& text) {
  ui::MessageBox(this, text, kCaption, ui::MB_OK);
}

bool FinestraConfigurazioneServer::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_MAINFRAME);
  connetti_.SetBitmap(IDB_CONNETTI);
  salva_.SetBitmap(IDB_SALVA);
  SetWindowText(state_.profile_kind == 0 ? u"Configurazione server Controlli Oggettivi"
                                         : u"Configurazione server LPIS");
  config_session& session = state_.session;
  if (!session.create_engine()) {
    Say("tarnoServer.InitCore ERROR");
    return true;
  }
  ui::ComboBox* servers = Item<ui::ComboBox>(IDC_SERVER_LIST);
  servers->ResetContent();
  Item<ui::ComboBox>(IDC_CONNECTION_LIST)->ResetContent();
  session.load_servers();
  if (session.server_entries.empty()) {
    Say("Nessun server tarno trovato");
    return true;
  }
  for (const server_entry& e : session.server_entries)
    servers->AddString(e.name + " (" + e.address + ")");
  if (!read_server_profile(state_.key, state_.profile_kind, state_.profile)) {
    Say("Nessuna configurazione caricata da registro");
    return true;
  }
  const server_profile& stored = state_.profile;
  const auto& entries = session.server_entries;
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const server_entry& e) {
    return e.address == stored.address && std::to_string(e.port) == stored.port;
  });
  if (found == entries.end()) return true;
  SetDlgItemText(IDC_USER_NAME, stored.user);
  SetDlgItemText(IDC_RESOURCE, stored.resource);
  const int index = static_cast<int>(found - entries.begin());
  servers->SetCurSel(index);
  ServerChange(index);
  return true;
}

void FinestraConfigurazioneServer::OnServerChanged() {
  ServerChange(Item<ui::ComboBox>(IDC_SERVER_LIST)->GetCurSel());
}

void FinestraConfigurazioneServer::ServerChange(int selection) {
  ui::WaitCursor wait;
  config_session& session = state_.session;
  if (selection == session.chosen_index) return;
  session.chosen_index = selection;
  if (selection < 0 || selection >= static_cast<int>(session.server_list.size())) return;
  session.chosen_server = session.server_list[selection];
  if (!session.connect()) {
    Say("Si \xE8 verificato un errore durante la connessione al server selezionato!");
    return;
  }
  const int kind = state_.profile_kind == 0 ? 0 : 1;
  state_.server[kind] = server_text(session.chosen_server.address, session.chosen_server.port);
  session.list_connections(state_.chosen_app());
  ui::ComboBox* list = Item<ui::ComboBox>(IDC_CONNECTION_LIST);
  list->ResetContent();
  for (const std::string& name : session.connection_names) list->AddString(name);
  const int chosen =
      preselect_connection(session.connection_names, state_.profile.connection,
                           state_.server[0] == state_.server[1], state_.connection[1 - kind]);
  list->SetCurSel(chosen);
  // A server that offers none leaves no connection of the one before.
  session.connection_name = chosen >= 0 ? session.connection_names[chosen] : std::string();
  session.close();
}

void FinestraConfigurazioneServer::OnConnectionChanged() {
  ui::ComboBox* list = Item<ui::ComboBox>(IDC_CONNECTION_LIST);
  const int selection = list->GetCurSel();
  if (selection >= 0) state_.session.connection_name = list->GetLBText(selection);
}

void FinestraConfigurazioneServer::collect_server_profile() {
  const config_session& session = state_.session;
  server_profile& p = state_.profile;
  const int index = session.chosen_index;
  if (index < 0 || index >= static_cast<int>(session.server_entries.size())) {
    p.address.clear();
    p.port.clear();
    p.server_name.clear();
    p.resource.clear();
    p.connection.clear();
  } else {
    const server_entry& e = session.server_entries[index];
    p.address = e.address;
    p.port = std::to_string(e.port);
    p.server_name = e.name;
    p.resource = e.resource;
    p.connection = session.connection_name;
  }
  p.user = GetDlgItemText(IDC_USER_NAME);
  platform::wipe_secret(p.password);
  p.password = GetDlgItemText(IDC_PASSWORD);
}

void FinestraConfigurazioneServer::OnConnetti() {
  server_profile& p = state_.profile;
  platform::wipe_secret(p.password);
  p = {};
  collect_server_profile();
  const std::string problem = check_server_profile(p);
  if (!problem.empty()) {
    platform::wipe_secret(p.password);
    Say(problem);
    return;
  }
  config_session& session = state_.session;
  session.user = p.user;
  session.password = p.password;
  platform::wipe_secret(p.password);
  session.error_text.clear();
  state_.result_message.clear();
  if (session.test_login()) Say("Test di connessione eseguito con successo");
  else Say(session.error_text);
}

void FinestraConfigurazioneServer::OnSalva() {
  server_profile& p = state_.profile;
  platform::wipe_secret(p.password);
  p = {};
  collect_server_profile();
  // The password only serves a test; it is never stored.
  platform::wipe_secret(p.password);
  const std::string problem = check_server_profile(p);
  if (!problem.empty()) {
    p = {};
    Say(problem);
    state_.result_message.clear();
    return;
  }
  if (write_server_profile(state_.key, state_.profile_kind, p)) {
    state_.result_message = "Configurazione server salvata correttamente";
    Close(ui::IDOK);
  } else {
    state_.result_message = "Attenzione: configurazione NON salvata";
  }
}

void FinestraConfigurazioneServer::OnCancel() { Close(ui::IDCANCEL); }

void FinestraConfigurazioneServer::Close(int result) {
  state_.session.delete_engine();
  EndDialog(result);
}

}  // namespace velmo
