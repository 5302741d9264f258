// CScegliPoliEst: dialog 236 "Seleziona area di servizio da estirpare", in
// which the user picks the service area of a parcel whose tree unit is
// uprooted. It lists the records of the area layer its opener filled
// (prog_poligono, area_colt, se_row_id; list 1110 "Prog, 50; Area, 150",
// row data the se_row_id); a click on a row makes the soil selection
// "tolmsuolo_picked" exactly the soil records whose se_row_id is the row's
// and invalidates the map. OK takes the "Prog" text of the selected row as
// chosen_polygon (0 when it is not a number) and ends the dialog; without a
// selected row OK does nothing. "Annulla" ends it with Cancel.
//
// The map control and the area layer are the opener's and outlive the
// dialog. UI thread only.
#pragma once

#include <cstdint>

#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;
class map_layer;

inline constexpr int32_t IDD_SCEGLI_POLI_EST = 236;
inline constexpr int32_t IDC_POLI_EST_LIST = 1110;

class CScegliPoliEst : public platform::ui::Dialog {
 public:
  CScegliPoliEst(map_control* map, map_layer* areas, platform::ui::Wnd* parent = nullptr);

  int32_t chosen_polygon = 0;
  CReportCtrl list;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void OnRowClick();

  map_control* map_;
  map_layer* areas_;
};

}  // namespace velmo
