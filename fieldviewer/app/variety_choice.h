// dlgLavorazioni: dialog 135 "Lavorazioni", the choice of the variety code
// that the main dialog gives to the soil, plants and GPS polygons it makes.
// The varieties offered are those of the decode layer "decvari" whose code
// some "decelva" record passes with the two filters: the coupling kind
// (list 1003: all, "ACC", "DIS", compared exactly) and the usage code
// (list 1027: all, then the "decutil" records). Only a mouse click in
// either list refreshes the variety list. OK without a chosen variety keeps
// the dialog open; after IDOK the caller reads m_nCodVari (and the text).
//
// The map control is the main dialog's and outlives this one. UI thread
// only.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "client/controls/report_ctrl.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;

inline constexpr int32_t IDD_LAVORAZIONI = 135;
inline constexpr int32_t IDC_LAVORAZIONI_VARIETA = 1001;
inline constexpr int32_t IDC_LAVORAZIONI_FILTRO = 1003;
inline constexpr int32_t IDC_LAVORAZIONI_UTILIZZO = 1027;

class dlgLavorazioni : public platform::ui::Dialog {
 public:
  explicit dlgLavorazioni(map_control* map, platform::ui::Wnd* parent = nullptr);

  std::string m_strVarieta;  // as list 1001 shows it (Windows-1252)
  int32_t m_nCodVari = 0;
  CReportCtrl m_listFiltro{report_form::kOlder};
  CReportCtrl m_listUtilizzo{report_form::kOlder};
  platform::ui::ListBox m_listVarieta;
  std::set<int32_t> m_setVarieta;  // the codes the filters allow

  void BuildVarietySet();
  void FillVarietyList();

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void OnFilterClick();
  map_control* map_;
};

}  // namespace velmo
