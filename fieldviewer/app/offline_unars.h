// The field viewer's tree-unit list of one parcel, dialog 199 "Elenco unità
// arboree", over the open sheet's layers alone (no document, no server).
//
// Opening copies the parcel's units from the sheet-wide "tuttounar" into
// "tolmunar" (its picks stay in "tuttounar_picked"), its soil polygons and
// plant groups of both sets into "tolmunar_suolo" and "tolmunar_piante",
// and turns each unit's link ("gruppo", the soil record's own gruppo as the
// work files hold it) into the id of that soil record in "tolmunar_suolo"
// (the last of several; 0 when none carries it). The list, the type box and
// the new unit's number are those of the main program's list
// (client/unar/unar_list.h); details open the detail dialog in its field
// viewer form. "Salva" replaces the parcel's units in "tuttounar" with the
// dialog's, each link written back as its soil record's gruppo (0 when that
// record has none), and ends with OK; "Annulla" drops the creates and edits
// (the next opening starts from "tuttounar"). "Cancella unità" deletes at
// once and without a question every unit of that number of the parcel from
// "tuttounar", and the row's unit from the dialog. The sheet save writes
// "tuttounar" to the work files later.
//
// The class lives in its own namespace: the main program's list of the same
// name shares libraries with this program.
//
// The sheet workspace and its map control are the main dialog's and
// outlive the dialog. UI thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "client/controls/report_ctrl.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;
struct sheet_workspace;

inline constexpr int32_t IDD_UNARS_LOCALE = 199;
inline constexpr int32_t IDC_UNARS_CREA = 1001;
inline constexpr int32_t IDC_UNARS_LISTA = 1007;
inline constexpr int32_t IDC_UNARS_DETTAGLI = 1010;
inline constexpr int32_t IDC_UNARS_CANCELLA = 1011;
inline constexpr int32_t IDC_UNARS_TIPO = 1049;

// Picks the records of `source` whose key ID_PARTICELLA is the parcel's
// into its selection (emptied first), copies them into `destination` under
// new ids and empties the selection again. The number copied.
int32_t CopyParcelRecords(map_control& map, int32_t parcel, std::string_view source,
                          std::string_view destination);
// The dialog's layers for the parcel, as said above. False when a layer of
// the sheet is missing.
bool LoadParcelUnarLocal(map_control& map, int32_t parcel);

namespace offline {

class CUnars : public platform::ui::Dialog {
 public:
  CUnars(sheet_workspace& ws, int32_t parcel, platform::ui::Wnd* parent = nullptr);
  ~CUnars() override;

  void FillList();
  void OnCreaUnita();
  void OnDettagliUnitaLocale();
  void OnSalvaLocale();
  void OnCancellaUnitaLocale();

  int32_t m_idParticella;
  int32_t m_maxUnar = 0;
  CReportCtrl m_listUnar{report_form::kOlder};
  platform::ui::ComboBox m_comboTipo;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  // The detail dialog on the current unit; the list again on OK; the
  // dialog's highlights emptied whatever the result.
  void edit_current_unit();

  sheet_workspace& ws_;
  map_control& map_;
};

}  // namespace offline
}  // namespace velmo
