// CShiftPart: dialog 258 "Elenco delle particelle con shift", the orthophoto
// shifts the server stores for the parcels loaded on the map ("tolmpart")
// on the orthophoto shown, one row each (hidden Id, DeltaX, DeltaY, Part).
// "Applica" (1123) takes the first selected row's DeltaX and DeltaY as
// shift_x and shift_y and ends the dialog with OK; without a selected row it
// does nothing. "Annulla" ends it with Cancel.
//
// "get_shift_particella" (request kind 14, 13 for a session without the
// large kinds), a parameter store with presence markers: per parcel of
// "tolmpart", in record order, an item mark, s32 id_particella, s32
// orthophoto id; then the end mark. It is asked of the service of the
// connection tagged "gis" of the server entry "gis"; without any of them
// the list stays empty and nothing is sent. The reply lands in the layer
// "svc:gis:get_shift_particella", which is emptied once the list is filled;
// server errors are shown by the map control.
//
// The opener sets map and ortofoto_id before DoModal. UI thread only.
#pragma once

#include <cstdint>

#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;

inline constexpr int32_t IDD_SHIFT_PART = 258;
inline constexpr int32_t IDC_SHIFT_LIST = 1122;
inline constexpr int32_t IDC_SHIFT_APPLY = 1123;

class CShiftPart : public platform::ui::Dialog {
 public:
  explicit CShiftPart(platform::ui::Wnd* parent = nullptr);

  map_control* map = nullptr;
  // The orthophoto shown (0 before any has been loaded).
  int32_t ortofoto_id = 0;
  double shift_x = 0;
  double shift_y = 0;
  CReportCtrl list;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void OnApply();
  void FillList();

  VELMO_DECLARE_MESSAGE_MAP()
};

}  // namespace velmo
