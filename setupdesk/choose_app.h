// CChooseApp (dialog 105, "VELMO Configurator"): one radio button per
// application (applications() of setupdesk/server_settings.h), none
// checked at start. A choice sets the program's application and its
// registry key; "Conferma" opens the main dialog for it and the chooser
// stays open after, so several applications can be configured in one run;
// "Esci" clears the choice and closes. UI thread only.
#pragma once

#include <cstdint>

#include "client/controls/image_button.h"
#include "client/controls/label.h"
#include "platform/ui/dialog.h"
#include "setupdesk/setupdesk_state.h"

namespace velmo {

class CChooseApp : public platform::ui::Dialog {
 public:
  explicit CChooseApp(setupdesk_state& state, platform::ui::Wnd* parent = nullptr);

  void OnChoose(int32_t button);
  void OnConferma();
  void OnEsci();

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  // Enter is "Conferma".
  void OnOK() override;

 private:
  setupdesk_state& state_;
  CImageButton conferma_{image_button_form::kGreyedCopy};
  CImageButton esci_{image_button_form::kGreyedCopy};
  CLabel label_;
};

}  // namespace velmo
