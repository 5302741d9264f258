#include "console/about_dialog.h"

#include "console/console_resources.h"

namespace velmo {

CAboutDlg::CAboutDlg(platform::ui::Wnd* parent)
    : Dialog(IDD_ABOUTBOX, parent), icon_(IDR_MAINFRAME, console_picture::kind::icon) {}

bool CAboutDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  icon_.SubclassDlgItem(IDC_ABOUT_ICON, this);
  return true;
}

}  // namespace velmo
