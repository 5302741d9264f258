// CLavoraElenco: dialog 180, "Consulta elenco di lavorazione", modeless:
// the current work list browsed from the top down, provinces (list 1033),
// their municipality sections (1034) and a section's sheets (1013), each
// with a count, narrowed by the status (1032), sector (1068, the works of
// the layer "ll_lavori") and kind (1069) filters and the tray switch
// (1051). Every change of a filter or of the switch reloads the provinces;
// a click on a province or a section loads the level below it, a load
// empties the levels below it. Nothing is loaded while the status filter is
// on its prompt. Each level sends one request into the table layer
// "tmp_ricerca", which is gone again afterwards (services, parameters and
// columns in work_list_browser.cpp; tray: the "_vassoio" service with the
// "gis" connection's user name, the "_iso_tl" one without a connection).
// A server error beeps and leaves the level empty (the map control showed
// it).
//
// "Lavora" takes the sheet of the sheet row holding the selection mark
// (none: a beep), calls the sheet callback and hides the dialog; "Annulla"
// hides it. "Stampa A3"/"Stampa A4" call the callback for every sheet row
// in the shown order with `printing` set (and `a4` for A4), `last_sheet`
// and the municipality of its sheet loaded (municipality_loader) before the
// last one, then show the end message. The callback reads the members
// below while it runs.
//
// The map control is the opener's and outlives the dialog. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/controls/report_ctrl.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;

inline constexpr int32_t IDD_LAVORA_ELENCO = 180;
inline constexpr int32_t IDC_LAVORA_STATO = 1032;
inline constexpr int32_t IDC_LAVORA_SETTORE = 1068;
inline constexpr int32_t IDC_LAVORA_TIPO = 1069;
inline constexpr int32_t IDC_LAVORA_PROVINCE = 1033;
inline constexpr int32_t IDC_LAVORA_COMUNI = 1034;
inline constexpr int32_t IDC_LAVORA_FOGLI = 1013;
inline constexpr int32_t IDC_LAVORA_VASSOIO = 1051;
inline constexpr int32_t IDC_LAVORA_STAMPA_A3 = 1073;
inline constexpr int32_t IDC_LAVORA_STAMPA_A4 = 1074;

class CLavoraElenco : public platform::ui::Dialog {
 public:
  struct sheet_entry {
    int32_t sheet_id = 0;
    int32_t section_id = 0;
    int32_t municipality_id = 0;
    int32_t sheet_number = 0;
  };
  using sheet_callback = void (*)(void* context);

  CLavoraElenco(map_control* map, int32_t server_id, int32_t year, int32_t work_list_id);

  // Installs the callback that opens (and during a print run prints) the
  // chosen sheet.
  void SetSheetCallback(sheet_callback fn, void* context);
  // The chosen sheet's entry; null before any.
  const sheet_entry* ChosenSheet() const;

  // The loads of the three levels.
  void LoadProvinces();
  void LoadMunicipalities(int32_t province_id);
  void LoadSheets(int32_t section_id);
  // A print run over the sheet list, A4 or A3.
  void PrintRun(bool a4_size);

  platform::ui::ComboBox* status_filter = nullptr;
  platform::ui::ComboBox* sector_filter = nullptr;
  platform::ui::ComboBox* kind_filter = nullptr;
  CReportCtrl provinces;
  CReportCtrl municipalities;
  CReportCtrl sheets;
  std::vector<sheet_entry> sheet_table;
  int chosen_sheet = -1;
  bool printing = false;
  bool a4 = false;
  bool last_sheet = false;
  std::u16string municipality_name;
  std::u16string section;
  int32_t sector_at_sheet_load = 0;
  std::string kind_at_sheet_load;
  // The kind filter's entry text of a request code ("C" "Campo"); "" for
  // another code.
  static std::u16string KindText(std::string_view code);
  int32_t year;
  int32_t work_list_id;
  bool tray_used = false;
  // Loads the municipality (by id) into "gis_comu" before a print run's
  // last sheet; installed by the opener.
  std::function<void(int32_t municipality_id)> municipality_loader;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  enum class level { provinces, municipalities, sheets };
  void Load(level at, int32_t key);
  void OnProvinceClick();
  void OnMunicipalityClick();
  void OnSheetClick();
  void OnPrintA3() { PrintRun(false); }
  void OnPrintA4() { PrintRun(true); }
  // The row holding the selection mark, or -1.
  static int MarkedRow(const CReportCtrl& list);

  map_control* map_;
  int32_t server_id_;
  sheet_callback callback_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace velmo
