// CListaPartLavo: dialog 232, "Elenco particelle", modeless, made once by
// the side panel: the parcels of the document's work list, one row each,
// loaded by "Carica lista" from "elenco_di_lav_particella" (also worked:
// short 1 or null; the municipality's fiscal code upper-cased, or null and
// the flag 1 when the field is empty, else the flag 0; the work list; the
// user name when "Filtro vassoio" is ticked, else null) through the "gis"
// connection's service layer, emptied after the walk. Dates show as
// "DD/MM/YYYY" (8 digits) or "DD/MM/YYYY HH:MI:SS". "GIS" centres the map
// on the one selected parcel and selects it (parcels entity required);
// "Marca come lavorata" asks, then sends the parcel's work context to
// "lavora_particella_lav" (kind 2); when the server took it the list is
// loaded again as "Carica lista" does, the parcel's row (if still listed)
// selected. "Annulla" hides the dialog. Before the first load the list has no columns.
//
// The document outlives the dialog. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"

namespace velmo {

class CTolmviewV2Doc;

inline constexpr int32_t IDD_LISTA_PART_LAVO = 232;
inline constexpr int32_t IDC_LISTA_PART_GIS = 1080;
inline constexpr int32_t IDC_LISTA_PART_LIST = 1081;
inline constexpr int32_t IDC_LISTA_PART_COMUNE = 1082;
inline constexpr int32_t IDC_LISTA_PART_LAVORATE = 1083;
inline constexpr int32_t IDC_LISTA_PART_CARICA = 1084;
inline constexpr int32_t IDC_LISTA_PART_MARCA = 1085;
inline constexpr int32_t IDC_LISTA_PART_VASSOIO = 1086;

class CListaPartLavo : public platform::ui::Dialog {
 public:
  CListaPartLavo(CTolmviewV2Doc* doc, platform::ui::Wnd* parent);

  void OnCaricaLista();
  void OnGis();
  void OnMarcaLavorata();

  CReportCtrl list;
  std::u16string municipality_code;  // edit 1082
  int also_worked = 0;               // check 1083
  int tray = 0;                      // check 1086

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override {}
  void OnCancel() override;

 private:
  // The parcel id of the one selected row; nullopt unless exactly one.
  bool OneSelected(int32_t& id) const;

  CTolmviewV2Doc* doc_;
};

}  // namespace velmo
