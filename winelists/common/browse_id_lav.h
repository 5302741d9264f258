// BrowseIdLav (dialog 140, "Ricerca lista di lavorazione"): looks up the
// work lists of a campaign year on the server and lets the user pick one.
// "Applica filtro" empties the list and asks the program's service (the
// manager's "elenco_id_lavorazione_filtrata" with the login user and the
// year, the loader's "elenco_id_lavorazione" with the year alone; an empty
// year is 0) through the session; "Conferma" takes the selected row's
// identifier (the hidden first column), reference province and
// description and ends with IDOK, and without a selected row does nothing;
// "Annulla" ends with IDCANCEL, the results empty. The year edit takes at
// most four digits. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "client/controls/image_button.h"
#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"

namespace velmo {

inline constexpr int32_t IDD_BROWSE_ID_LAV = 140;
inline constexpr int32_t IDC_BROWSE_YEAR = 1014;
inline constexpr int32_t IDC_BROWSE_FILTER = 141;
inline constexpr int32_t IDC_BROWSE_LIST = 1018;

// What differs between the two programs' browsers.
struct browse_setup {
  std::string service;
  bool send_user = false;  // the login user before the year
  int32_t conferma_bitmap = 0;
  int32_t annulla_bitmap = 0;
  int32_t filter_bitmap = 0;
};

class BrowseIdLav : public platform::ui::Dialog {
 public:
  explicit BrowseIdLav(browse_setup setup, platform::ui::Wnd* parent = nullptr);

  std::string id_lav;
  std::string prov_rif;
  std::string descrizione;

  CReportCtrl& list() { return list_; }

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void OnBnClickedApplicaFiltro();

  browse_setup setup_;
  CImageButton conferma_{image_button_form::kWhiteMask};
  CImageButton annulla_{image_button_form::kWhiteMask};
  CImageButton filter_{image_button_form::kWhiteMask};
  CReportCtrl list_;
};

}  // namespace velmo
