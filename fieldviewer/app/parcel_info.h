// CInfoPart: dialog 148 "Informazioni particella", modeless over the main
// dialog: for the parcel of the last pick on a parcel or soil layer, the
// parcel with its area and perimeter, its soil and plant records, its tree
// units, its field photos and its declared crops, all read from the open
// sheet's layers. It writes nothing but the highlights: "tuttopart_picked"
// holds the parcel while it is shown and is emptied on closing (the close
// box, Escape); the soil and plant selections it picks into are emptied
// again at once. Closing only hides the dialog; the rows stay until the
// next parcel is shown. A double click on a photo opens its file through
// the desktop's opener, when the file is still there.
//
// The map control and the sheet workspace are the main dialog's and
// outlive this one. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;
class map_layer;
struct sheet_workspace;

inline constexpr int32_t IDD_INFO_PART = 148;
inline constexpr int32_t IDC_INFO_POLIGONI = 1001;
inline constexpr int32_t IDC_INFO_PARTICELLA = 1002;
inline constexpr int32_t IDC_INFO_UNAR = 1003;
inline constexpr int32_t IDC_INFO_FOTO = 1006;
inline constexpr int32_t IDC_INFO_COLTURE = 1027;

// The parcel's text: "particella" without leading zeros, then "/" and the
// sub unless the sub is exactly one blank (an empty sub keeps the slash).
std::string parcel_text(std::string_view particella, std::string_view sub);

class CInfoPart : public platform::ui::Dialog {
 public:
  CInfoPart(map_control* map, const sheet_workspace& ws, platform::ui::Wnd* parent = nullptr);

  // Fills every list for the parcel of the selection layer's first record;
  // with an empty selection only list 1002 is emptied.
  void ShowParcel(std::string_view selection_layer);
  void FillSoil(int32_t parcel);
  void FillPlants(int32_t parcel);
  void FillTreeUnits(int32_t parcel);
  void FillPhotos(int32_t parcel);
  void FillDeclaredCrops(int32_t parcel);
  // Empties "tuttopart_picked" (the map drops the highlight) and hides.
  void OnClose();

  CReportCtrl m_listParticella{report_form::kOlder};
  CReportCtrl m_listPoligoni{report_form::kOlder};
  CReportCtrl m_listUnar{report_form::kOlder};
  CReportCtrl m_listFoto{report_form::kOlder};
  CReportCtrl m_listColture{report_form::kOlder};

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnCancel() override;

 private:
  void OnDblclkPhoto();
  // Picks the parcel's records of `layer` into its selection, else those of
  // `fallback`; the layer used, null when neither has any.
  map_layer* pick_parcel_records(int32_t parcel, std::string_view layer, std::string_view fallback);

  map_control* map_;
  const sheet_workspace& ws_;
};

}  // namespace velmo
