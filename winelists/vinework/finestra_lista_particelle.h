// FinestraListaParticelle (window 134, "Vinework"): the wine list
// manager's window. The user picks a work list through the browser, a
// province and a municipality of it, sets the two optional filters and
// asks for the municipality's wine parcels ("Filtra"); the list can be
// saved as a CSV file ("Salva"), the municipality recalculated on the
// server ("Ricalcolo", then Filtra again) and the parcels sent to the
// user's tray ("Tolmview"). "..." beside "Provincia di riferimento" shows
// the reference province the main client stored (PROV_RIF).
//
// CSV file: one line of the eight column captions, then one line per row,
// each csv_line (winelists/common/wine_utils.h) and CR LF; ".csv" is added
// when the name lacks it (any case). A file that cannot be written shows
// "Errore di salvataggio del file".
//
// Every request carries program_caption() and waits for its reply. The
// filter check boxes are image buttons that keep their own state, shown
// by their picture. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "client/controls/image_button.h"
#include "client/controls/label.h"
#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"
#include "winelists/common/wine_session.h"

namespace velmo {

inline constexpr const char* parcel_list_layout =
    "cod_nazionale,Cod.naz.,80,L;foglio,Foglio,70,L;particella,Particella,80,L;sub,Sub,40,L;"
    "lavorata,LAVO,100,L;unar,UNAR,100,L;vite,Vite,100,L;id_particella,IDparticella,0,L";

// The name the CSV is written to: ".csv" added unless it ends so.
std::string csv_path(const std::string& chosen);

class FinestraListaParticelle : public platform::ui::Dialog {
 public:
  explicit FinestraListaParticelle(platform::ui::Wnd* parent = nullptr);

  text_rows provinces;
  text_rows municipalities;
  int province_index = -1;
  int municipality_index = -1;
  bool unar_filter = false;  // 1016
  bool vine_filter = false;  // 1017

  CReportCtrl& list() { return list_; }

  void OnBnClickedScegliElenco();
  void OnCbnSelchangeProvincia();
  void OnCbnSelchangeComune();
  void OnBnClickedFiltra();
  void OnBnClickedSalva();
  void OnBnClickedRicalcolo();
  void OnBnClickedVassoio();
  void OnBnClickedProvRif();

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void OnCheckUnar();
  void OnCheckVine();
  void ShowFilters();
  bool CheckChoice();
  int32_t ProvinceCode() const;
  void EnableActions();

  CImageButton filtra_{image_button_form::kWhiteMask};
  CImageButton salva_{image_button_form::kWhiteMask};
  CImageButton ricalcolo_{image_button_form::kWhiteMask};
  CImageButton vassoio_{image_button_form::kWhiteMask};
  CImageButton check_unar_{image_button_form::kWhiteMask};
  CImageButton check_vine_{image_button_form::kWhiteMask};
  CLabel status_;
  CLabel warning_;
  CReportCtrl list_;
};

}  // namespace velmo
