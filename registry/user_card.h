// ModificaSchedaUtente (dialog 500): the logged-in user edits his user
// card (e-mail, phones, web site, messenger names, image address) and
// sends it with "AggiornaSchedaUtente": the user, the nine fields as
// typed (trimmed, without "%"), the user again. No field is required; a
// failed update keeps the dialog open. UI thread only.
#pragma once

#include <array>
#include <string>

#include "client/controls/image_button.h"
#include "platform/ui/dialog.h"

namespace velmo {

class profile_context;

class ModificaSchedaUtente : public platform::ui::Dialog {
 public:
  ModificaSchedaUtente(profile_context& context, platform::ui::Wnd* parent);
  // COGNOME, NOME, CF_SOGGETTO (kept, not shown), then email, sitoweb,
  // CELLULARE, tel_casa, tel_ufficio, fax, msn, skype, url.
  std::array<std::string, 12> record;

  void OnSitoWeb();
  void OnApriImmagine();
  void OnScaricaImmagine();
  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  std::string Field(int32_t id) const;

  profile_context& context_;
  CImageButton site_, open_image_, download_;
};

}  // namespace velmo
