// CLookups: dialog 190, the choice of one or more codes among the records
// that the opener put into a layer of the map control (columns "codice"
// and "descrizione"; with an overlay filter only the records whose "ovrid"
// equals it). It sends nothing. Over a recordset named
// "pkid_data_descrizione" a description that starts with a 14-digit
// date-time shows it as "DD/MM/YYYY HH:MI:SS - " and the rest, "#NUM#"
// becoming GLOBAL/lbl_number; any other text is shown as it is.
//
// "Scegli" joins the codes of the selected rows with "," into `codes` and
// keeps the description of the last one; nothing selected keeps the dialog
// open, several rows without multiple choice show
// lookup_dialog/multisel_error. After a cancel both stay empty. With an
// entity (the parcel mode: the code column hidden) a double-click on the
// one selected row jumps to that object (JumpToObject) and the dialog stays
// open.
//
// The map control, the entity and the catalogue are the opener's and
// outlive the dialog. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/controls/report_ctrl.h"
#include "core/extent.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;
class settings_store;

inline constexpr int32_t IDD_LOOKUPS = 190;
inline constexpr int32_t IDC_LOOKUPS_LIST = 1007;

// What the jump to an object asks of the entity that holds it (the parcels
// entity through its adapter in the main program).
class lookup_entity {
 public:
  virtual ~lookup_entity() = default;
  // The object's box (all zeros for none); `asked`: the server was asked.
  virtual extent FindById(map_control& map, int32_t server_id, int32_t id, bool& asked) = 0;
  virtual void Reload(map_control& map, int32_t server_id) = 0;
  // The object alone in the entity's selection layer.
  virtual void PickAlone(map_control& map, int32_t id) = 0;
};

// The map centred on the object's box at the current scale when the box
// has a width, the entity reloaded when the server was asked, then the
// object picked.
void JumpToObject(map_control& map, lookup_entity& entity, int32_t server_id, int32_t id);

class CLookups : public platform::ui::Dialog {
 public:
  CLookups(map_control* map, std::string layer, int32_t overlay_filter, platform::ui::Wnd* parent,
           bool multiple, lookup_entity* entity, int32_t server_id,
           const settings_store* catalogue = nullptr);

  CReportCtrl list;
  std::string codes;        // Windows-1252
  std::string description;  // Windows-1252

  // The description as the list shows it; `dated`: the recordset is
  // "pkid_data_descrizione".
  static std::u16string ShownDescription(std::u16string text, bool dated,
                                         std::u16string_view number_word);

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void OnDoubleClick();
  std::u16string message(std::string_view key, std::string_view section,
                         std::u16string_view fallback) const;

  map_control* map_;
  std::string layer_;
  int32_t overlay_filter_;
  bool multiple_;
  lookup_entity* entity_;
  int32_t server_id_;
  const settings_store* catalogue_;
};

}  // namespace velmo
