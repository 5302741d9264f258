#include "winelists/vinework/vinework_dlg.h"

#include "winelists/common/finestra_info.h"
#include "winelists/vinework/finestra_lista_particelle.h"
#include "winelists/vinework/vinework_resources.h"

namespace velmo {

namespace ui = platform::ui;

void start_vinework() {
  current_wine_program() = {"Vinework", "Caption:Vinework"};
  register_vinework_resources();
}

VineworkDlg::VineworkDlg(ui::Wnd* parent)
    : wine_login_dialog({IDB_CONFERMA, IDB_ANNULLA, IDB_INFO, IDB_BOX_CHECKED, IDB_BOX_UNCHECKED,
                         IDC_VINEWORK_INFO_BUTTON, true},
                        parent) {}

void VineworkDlg::after_login() {
  EndDialog(ui::IDCANCEL);
  wine_session& session = the_wine_session();
  session.relogin = [] {
    VineworkDlg again;
    again.again = true;
    return again.DoModal() == ui::IDOK;
  };
  FinestraListaParticelle window;
  window.DoModal();
  session.relogin = nullptr;
  session.close();
  session.release_map_control();
}

void VineworkDlg::show_info() {
  FinestraInfo box(IDD_VINEWORK_INFO, IDC_VINEWORK_INFO_LABEL, false, the_login_params(), this);
  box.DoModal();
}

}  // namespace velmo
