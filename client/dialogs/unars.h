// CUnars: dialog 199 "Elenco unità arboree", the tree units of one parcel
// as layer "tolmunar" holds them after LoadParcelUnar (client/unar/), one
// row each (client/unar/unar_list.h). The user creates a unit of the type
// chosen (1049) and edits a unit in the detail dialog (CUnarDettaglio);
// both move the dialog into the changed state (button 2 reads "Annulla")
// when the detail dialog ends with OK. "Salva" (button 1, also Enter) sends
// the parcel's whole set through the opener's save and, when it came back
// without a server error, returns to the saved state ("Chiudi"); a save
// that could not be sent keeps the changed state too. It never closes the
// dialog.
//
// Three commands go to the server at once (application "tolmviewv2"):
//   1012 "Cancella unità"  cancella_unar [2]: time text, user, parcel, unar
//   1013 "Estirpa unità"   load_aree_servizio [1] (parcel) when the gis
//        connection lists it, then estirpa_unita_area [2]: parcel, unar,
//        prog_poligono of the area (0 none), user, date, id_indirizzo;
//        else estirpa_unita [2] without the area. Several areas are chosen
//        in CScegliPoliEst after the soil entity reloaded its layer.
//   1079 "Scomponi"        suolo_da_scomporre [1] (parcel, unar) into
//        "svc:gis:suolo_da_scomporre", then get_shift_particella [1]
//        (parcel, orthophoto shown): its delta offered for "0ortofoto".
//        Then the measure layer is made current for drawing (mode 7),
//        the pending map action becomes 5 and the dialog ends with OK.
// Delete and uproot remove the unit from "tolmunar" and from the list only
// after the server took the request (a request that could not be sent
// keeps the unit); uproot and split are refused in the changed state, and
// every command but the save is refused with error_edit/err_esci while an
// editing phase holds its area lock (the save then does nothing).
//
// With a soil polygon number the list shows only the units of that
// polygon (static 1076 shown); the other units stay in "tolmunar" and go
// with the next save, so a save never ends them on the server.
//
// Construction empties the parcel selection "tolmpart_picked" and repaints
// the map; destruction repaints it. The map control and the catalogue are
// the opener's. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "client/controls/report_ctrl.h"
#include "client/dialogs/unar_dettaglio.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;
class map_layer;
class settings_store;

inline constexpr int32_t IDD_UNARS = 199;
inline constexpr int32_t IDC_UNARS_LIST = 1007;
inline constexpr int32_t IDC_UNARS_TIPO = 1049;
inline constexpr int32_t IDC_UNARS_CREA = 1001;
inline constexpr int32_t IDC_UNARS_DETTAGLI = 1000;
inline constexpr int32_t IDC_UNARS_CANCELLA = 1012;
inline constexpr int32_t IDC_UNARS_ESTIRPA = 1013;
inline constexpr int32_t IDC_UNARS_SCOMPONI = 1079;
inline constexpr int32_t IDC_UNARS_COLLEGA = 1014;
inline constexpr int32_t IDC_UNARS_FILTRO = 1076;

// What the list reads of its opener (the main program's document).
struct unars_context {
  map_control* map = nullptr;
  const settings_store* catalogue = nullptr;  // message texts; null: the built-in ones
  int32_t server_id = 0;
  std::string user_name;
  int32_t id_indirizzo = 0;
  int32_t ortofoto_id = 0;     // the orthophoto shown
  unar_detail_context detail;  // graphic_editing: an editing phase holds its lock
  // The server's clock as 14 digits, "" when it cannot be read.
  std::function<std::string()> server_time;
  // Sends the parcel's set of units; true when it came back without a
  // server error.
  std::function<bool(int32_t parcel)> save;
  // The soil entity reloads its layer from the server.
  std::function<void()> reload_soil;
  // The split is drawn next: the document's pending map action becomes 5
  // and the map enters drawing mode 7 (argument 0).
  std::function<void()> start_split_drawing;
};

class CUnars : public platform::ui::Dialog {
 public:
  CUnars(unars_context context, int32_t parcel, int32_t soil_polygon);
  ~CUnars() override;

  int32_t m_maxUnar = 0;
  int32_t m_idParticella = 0;
  CReportCtrl m_listUnar;
  bool m_bModificato = false;
  int32_t m_progPoligono = 0;
  int32_t m_unarScomposizione = 0;
  int32_t m_particellaScomposizione = 0;

  void FillList();

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;  // "Salva"

 private:
  void OnCreaUnita();
  void OnDettagliUnita();
  void OnSalva();
  void OnCancellaUnita();
  void OnEstirpaUnita();
  void OnScomponi();

  // The detail dialog on the current unit; OK moves to the changed state
  // and fills the list again. The map is invalidated either way.
  void RunDetail();
  bool RefusedWhileEditing();
  bool RefusedUnsaved();
  // The record id of the row at the selection mark; false without a mark.
  bool SelectedRecord(int32_t& record_id) const;
  // The unit of the row at the selection mark, made current in "tolmunar";
  // null without a mark, or (the map invalidated) when its record is gone.
  map_layer* ChosenUnit(int32_t& record_id);
  std::string ServerTime() const;
  // Removes record r from "tolmunar" and the row at the selection mark.
  void RemoveLocally(int32_t record_id);
  int32_t ServiceArea();
  std::u16string Text(std::string_view section, std::string_view key,
                      std::u16string_view def) const;

  unars_context context_;
};

}  // namespace velmo
