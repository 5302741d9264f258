// CLookups: the modal code chooser (dialog 190, caption "Dialog"): the
// records of a layer that the opener filled, as rows (codice, descrizione)
// of list 1007 in the layer's order; with an overlay filter only the
// records whose "ovrid" (upper-cased name first) equals it. A layer over
// the recordset "pkid_data_descrizione" shows its descriptions as
// "DD/MM/YYYY HH24:MI:SS - " followed by the rest, "#NUM#" replaced by
// (GLOBAL, lbl_number). "Scegli" (1) with several rows selected while only
// one may be chosen shows (lookup_dialog, multisel_error) and stays open;
// with none it stays open; otherwise it keeps the codes of the selected
// rows joined by "," and the last one's description, and ends with OK.
// "Annulla" (2) ends with Cancel, the results empty.
//
// In the parcel mode (`on_jump` set) the layout is "Cod, 0; Particella,
// 300" and a double-click on a single selected row hands its code to
// `on_jump`; the dialog stays open.
//
// The map control, the layer and the catalogue are the opener's. UI thread
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;
class settings_store;

inline constexpr int32_t IDD_LOOKUPS = 190;
inline constexpr int32_t IDC_LOOKUPS_LIST = 1007;

class CLookups : public platform::ui::Dialog {
 public:
  // `catalogue` null: the messages' built-in texts.
  CLookups(map_control* map, std::string layer_name, int32_t overlay_filter,
           platform::ui::Wnd* parent, bool multiple, int32_t server_id,
           const settings_store* catalogue = nullptr);

  CReportCtrl list;
  // Windows-1252, empty until "Scegli" ends the dialog.
  std::string chosen_codes;
  std::string chosen_description;
  std::function<void(int32_t code)> on_jump;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void OnDoubleClick();

  map_control* map_;
  std::string layer_name_;
  int32_t overlay_filter_;
  bool multiple_;
  [[maybe_unused]] int32_t server_id_;
  const settings_store* catalogue_;
};

}  // namespace velmo
