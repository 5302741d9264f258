// InputCoFoDlg: dialog 134 "Input Comune Foglio", the way a sheet is
// opened. It lists the municipalities that have a parcel work file in the
// local database folder (named from "comuni.slt" when it has them), then
// the chosen municipality's sheets with the distance of their nearest
// vertex from the GPS fix and their work still to do; it takes the
// technician's code and, on "Apri foglio", opens the sheet (open_sheet.h)
// and ends with IDOK.
//
// Choosing a municipality replaces the workspace's slots, work list and
// sheet outlines; leaving the dialog in any other way than by opening a
// sheet gives the slots of the sheet open before back and reloads from them
// what the dialog replaced, so the next save writes each municipality's
// layers into its own files only.
//
// The workspace, its map control (given through `map`) and the user
// settings are the caller's and outlive the dialog. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/controls/report_ctrl.h"
#include "fieldviewer/sheet/sheet_workspace.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;
class settings_store;

inline constexpr int32_t IDD_INPUT_CO_FO = 134;
inline constexpr int32_t IDC_COMUNI = 1001;
inline constexpr int32_t IDC_STATO = 1007;
inline constexpr int32_t IDC_APRI_FOGLIO = 1008;
inline constexpr int32_t IDC_SOLO_DA_LAVORARE = 1012;
inline constexpr int32_t IDC_CODICE_TECNICO = 1029;
inline constexpr int32_t IDC_ORDINA_GPS = 1041;
inline constexpr int32_t IDC_FOGLI = 1042;

// The caption of the dialog's message boxes.
inline constexpr const char* kFieldViewerCaption = "TolmviewV2 LT";

class InputCoFoDlg : public platform::ui::Dialog {
 public:
  InputCoFoDlg(sheet_workspace& ws, settings_store& user_settings,
               platform::ui::Wnd* parent = nullptr);

  // The chosen municipality's code (four characters) and sheet, read by
  // the main dialog after IDOK.
  std::string m_comune;
  int32_t m_foglio = 0;
  map_control* map = nullptr;
  platform::ui::ListBox m_listComuni;
  CReportCtrl m_listFogli{report_form::kOlder};
  bool m_soloDaLavorare = false;
  std::string m_codTecnico;

  void OnSelchangeComuni();
  void OnApriFoglio();
  void FillSheetList();

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  // Enter, Escape and the close box leave without a sheet.
  void OnOK() override;
  void OnCancel() override;

 private:
  void restore_open_sheet();

  sheet_workspace& ws_;
  settings_store& settings_;
  // The open sheet's slots and listing, kept while the dialog browses.
  std::array<std::string, kSlotCount> open_slots_;
  std::vector<std::string> open_listing_;
  bool browsed_ = false;       // a municipality was chosen
  bool sheet_loaded_ = false;  // a refused opening loaded the sheet layers
};

}  // namespace velmo
