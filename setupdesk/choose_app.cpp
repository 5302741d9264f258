#include "setupdesk/choose_app.h"

#include <vector>

#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "setupdesk/main_dialog.h"
#include "setupdesk/setupdesk_resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

std::vector<ui::MapEntry> chooser_entries() {
  std::vector<ui::MapEntry> entries;
  for (const application_row& a : applications())
    entries.push_back(ui::on_command_range(a.button, a.button, &CChooseApp::OnChoose));
  entries.push_back(ui::on_bn_clicked(IDC_ESCI, &CChooseApp::OnEsci));
  return entries;
}

}  // namespace

const ui::MessageMap* CChooseApp::message_map() {
  static const ui::MessageMap map(Dialog::message_map(), chooser_entries());
  return &map;
}

CChooseApp::CChooseApp(setupdesk_state& state, ui::Wnd* parent)
    : Dialog(IDD_CHOOSE_APP, parent), state_(state) {}

void CChooseApp::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, ui::IDOK, conferma_);
  ui::DDX_Control(dx, IDC_ESCI, esci_);
  ui::DDX_Control(dx, IDC_CHOOSE_LABEL, label_);
}

bool CChooseApp::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_MAINFRAME);
  conferma_.SetBitmap(IDB_CONFERMA);
  esci_.SetBitmap(IDB_ESCI);
  label_.SetPointSize(12).SetBold(true).SetForeground({0, 0, 0});
  label_.SetCaption(std::string("Selezionare l'applicazione da configurare"));
  return true;
}

void CChooseApp::OnChoose(int32_t button) {
  for (const application_row& a : applications())
    if (a.button == button) state_.key = key_of(a);
}

void CChooseApp::OnOK() { OnConferma(); }

void CChooseApp::OnConferma() {
  if (state_.chosen_app().empty()) {
    ui::MessageBox(this, std::string("Attenzione: nessun software selezionato!!!"),
                   std::string("VELMO Configurator"), ui::MB_OK);
    return;
  }
  CSetupdeskDlg dialog(state_, this);
  dialog.DoModal();
}

void CChooseApp::OnEsci() {
  state_.key.chosen_app.clear();
  EndDialog(ui::IDCANCEL);
}

}  // namespace velmo
