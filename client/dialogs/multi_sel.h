// CMultiSelDlg: dialog 237, "Selezionare un'entità", which lists the
// records picked in a selection layer with every column of its data
// layer's schema that can be shown (numbers right-aligned 50 pixels wide,
// texts 100; binary and virtual columns left out; a text column named
// DATA... holding a fourteen-digit date-time shown as "DD/MM/YYYY
// HH:MI:SS", or its date alone at midnight). A double-click on a row makes
// that record the only one picked and repaints the map at once; the dialog
// stays open, so another double-click replaces the choice. OK (or Escape)
// ends it; the opener reads the selection layer.
//
// The map control and both layers are the opener's. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;
class map_layer;
class record_schema;

inline constexpr int32_t IDD_MULTI_SEL = 237;
inline constexpr int32_t IDC_MULTI_SEL_LIST = 1112;

// The list's layout text for the schema's columns; `shown` receives their
// indexes.
std::u16string MultiSelLayout(const record_schema& schema, std::vector<int32_t>& shown);

class CMultiSelDlg : public platform::ui::Dialog {
 public:
  CMultiSelDlg(map_control* map, map_layer* data_layer, map_layer* selection_layer);

  CReportCtrl list;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void OnDoubleClick();

  map_control* map_;
  map_layer* data_;
  map_layer* selection_;
};

}  // namespace velmo
