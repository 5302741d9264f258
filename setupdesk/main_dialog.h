// CSetupdeskDlg (dialog 102, "Centro di configurazione unico"): the chosen
// application's two server profiles as parameter lists (1014 for kind 0,
// "Controlli Oggettivi"; 1015 for kind 1, LPIS), a "Configura" button for
// each that opens the server dialog, and the work folder with its
// "Seleziona" button. Every outcome shows in the status line 1016.
//
// Functions an application lacks answer "Funzionalità non disponibile!!!":
// kind 0 and the work folder are not for tolmviewut, tolmviewv2, copia_gis
// and vonk_manager; kind 0 is not read for tolmviewut, tolmviewv2 and
// vonk_manager. A profile whose key cannot be read shows empty values.
// The dialog borrows the program's state. UI thread only.
#pragma once

#include <string>

#include "client/controls/image_button.h"
#include "client/controls/label.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_ctrl.h"
#include "setupdesk/setupdesk_state.h"

namespace velmo {

// Whether the application may use the function.
bool may_configure_kind0(const std::string& chosen_app);
bool reads_kind0(const std::string& chosen_app);
bool has_work_folder(const std::string& chosen_app);

// Fills a list with the profile's five parameters under two columns.
void fill_profile_list(platform::ui::ListCtrl& list, const server_profile& profile);

// The shell's folder chooser from `initial`; a chosen folder becomes the
// current folder. "" when cancelled.
std::string browse_folder(platform::ui::Wnd* owner, const std::string& initial);

class CSetupdeskDlg : public platform::ui::Dialog {
 public:
  explicit CSetupdeskDlg(setupdesk_state& state, platform::ui::Wnd* parent = nullptr);

  void OnConfiguraProd();
  void OnConfiguraLpis();
  void OnSelezionaCartella();

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void ReadProfile(int kind);
  void Configure(int kind);
  void ClearStatus();
  void ShowStatus(const std::string& text);
  platform::ui::ListCtrl& List(int kind) { return kind == 0 ? list_prod_ : list_lpis_; }

  setupdesk_state& state_;
  CLabel title_prod_, title_lpis_, title_folder_, folder_, status_;
  CImageButton configura_prod_{image_button_form::kGreyedCopy};
  CImageButton configura_lpis_{image_button_form::kGreyedCopy};
  CImageButton seleziona_{image_button_form::kGreyedCopy};
  platform::ui::ListCtrl list_prod_, list_lpis_;
};

}  // namespace velmo
