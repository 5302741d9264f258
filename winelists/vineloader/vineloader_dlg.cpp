#include "winelists/vineloader/vineloader_dlg.h"

#include "winelists/common/finestra_info.h"
#include "winelists/vineloader/finestra_carica_elenco.h"
#include "winelists/vineloader/vineloader_resources.h"

namespace velmo {

namespace ui = platform::ui;

void start_vineloader() {
  current_wine_program() = {"Vineloader", "Caption:VELMO"};
  register_vineloader_resources();
}

CVineloaderDlg::CVineloaderDlg(ui::Wnd* parent)
    : wine_login_dialog({IDB_CARICA, IDB_ESCI, IDB_INFORMAZIONI, IDB_SVUOTA_ON, IDB_SVUOTA_OFF,
                         IDC_VINELOADER_INFO_BUTTON, false},
                        parent) {}

void CVineloaderDlg::after_login() { EndDialog(ui::IDOK); }

void CVineloaderDlg::show_info() {
  FinestraInfo box(IDD_VINELOADER_INFO, IDC_VINELOADER_INFO_LABEL, true, the_login_params(), this);
  box.DoModal();
}

CVineloaderApp::CVineloaderApp() : WinApp(u"Vineloader") {}

bool CVineloaderApp::InitInstance() {
  start_vineloader();
  FinestraCaricaElenco window;
  window.DoModal();
  return false;
}

}  // namespace velmo
