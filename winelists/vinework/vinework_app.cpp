#include "winelists/vinework/vinework_app.h"

#include "winelists/vinework/vinework_dlg.h"

namespace velmo {

CVineworkApp::CVineworkApp() : WinApp(u"Vinework") {}

bool CVineworkApp::InitInstance() {
  start_vinework();
  VineworkDlg dialog;
  dialog.DoModal();
  return false;
}

}  // namespace velmo
