// CAboutDlg: dialog 100, "Informazioni su tolmconsolle": the program icon,
// "tolmconsolle versione 1.0" and OK. UI thread only.
#pragma once

#include "console/console_picture.h"
#include "platform/ui/dialog.h"

namespace velmo {

class CAboutDlg : public platform::ui::Dialog {
 public:
  explicit CAboutDlg(platform::ui::Wnd* parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  console_picture icon_;
};

}  // namespace velmo
