// CScegliFoglio: dialog 150, "Ricerca Foglio", a cadastral sheet named by
// its three literal parts, top to bottom: municipality code (edit 1020, or
// "..." 1000 through CTrovaComune), section (edit 1005; "..." 1001 lists
// the municipality's sections in list 1023, a click takes one) and sheet
// number (edit 1021; "..." 1012 lists the section's sheets in list 1024, a
// click takes one). A change at one level empties the levels below it, also
// when the dialog writes the field itself: the code empties section, sheet
// and both lists; the section empties the sheet and its list and shows
// " <- Contiene spazio" (static 1025) when it is one blank, a valid section;
// the sheet number empties the sheet list.
//
// Requests, each into the table layer "tmp_ricerca" made afresh (the
// destructor removes it and its definition):
//   1001 "ricerca_sezioni"      code                  -> SEZIONE, NOME, ID_SEZIONE
//   1012 "ricerca_fogli"        code, section         -> foglio
//   OK   "foglio_from_literals" code, section, sheet  -> ID_COMUNE, ID_FOGLIO,
//                                                        SEZIONE, FOGLIO
// texts in the ANSI code page, the sheet as a 32-bit integer read from the
// front of its text. A missing part or a server error beeps and keeps the
// fields (the map control has shown each error). A section search ends with
// its first section in the section field. OK keys `result` by the last
// record (name MakeFoglioLabel of the code, SEZIONE and FOGLIO; id
// ID_FOGLIO; second id ID_COMUNE; description FOGLIO) and ends; a reply
// without a record, or no reply at all, beeps, shows GLOBAL/zero_result and
// stays open.
//
// The map control, settings and catalogue are the opener's and outlive the
// dialog. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/controls/report_ctrl.h"
#include "client/dialogs/trova_comune.h"
#include "platform/ui/dialog.h"

namespace velmo {

class bin_store;
class map_layer;

inline constexpr int32_t IDD_SCEGLI_FOGLIO = 150;
inline constexpr int32_t IDC_FOGLIO_CODICE = 1020;
inline constexpr int32_t IDC_FOGLIO_TROVA_COMUNE = 1000;
inline constexpr int32_t IDC_FOGLIO_SEZIONI = 1023;
inline constexpr int32_t IDC_FOGLIO_SEZIONE = 1005;
inline constexpr int32_t IDC_FOGLIO_CERCA_SEZIONI = 1001;
inline constexpr int32_t IDC_FOGLIO_AVVISO = 1025;
inline constexpr int32_t IDC_FOGLIO_NUMERO = 1021;
inline constexpr int32_t IDC_FOGLIO_CERCA_FOGLI = 1012;
inline constexpr int32_t IDC_FOGLIO_FOGLI = 1024;

class CScegliFoglio : public platform::ui::Dialog {
 public:
  CScegliFoglio(settings_store& user_settings, const settings_store& catalogue,
                platform::ui::Wnd* parent = nullptr);
  ~CScegliFoglio() override;

  map_control* map = nullptr;
  int32_t server_id = 0;
  std::u16string code;     // edit 1020
  std::u16string section;  // edit 1005
  std::u16string sheet;    // edit 1021
  std::u16string warning;  // static 1025
  CReportCtrl sections;    // list 1023
  CReportCtrl sheets;      // list 1024
  entita_keys result;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  enum class outcome { errors, no_reply, loaded };
  // "tmp_ricerca" made afresh from `columns`, the request sent and waited
  // for; on errors the beep.
  outcome Request(std::string_view service, std::string_view columns, const bin_store& params);
  // The records of "tmp_ricerca", from the first.
  map_layer* ReplyLayer();

  void OnFindComune();
  void OnFindSections();
  void OnFindSheets();
  void OnCodeChanged();
  void OnSectionChanged();
  void OnSheetChanged();
  void OnSectionChosen();
  void OnSheetChosen();

  settings_store& settings_;
  const settings_store& catalogue_;
};

}  // namespace velmo
