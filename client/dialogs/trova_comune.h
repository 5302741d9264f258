// CTrovaComune: dialog 142, "Ricerca comune", the search of a municipality
// by a pattern on its code (edit 1002) or on its name (edit 1004). Six
// buttons build the pattern from their own field with "%" as the wildcard:
//   code 1009 "Inizia" field%   1001 "Contiene" %field%   1003 "Finisce" %field
//   name 1005 "Inizia" field%   1006 "Contiene" %field%   1007 "Finisce" %field
// and search through "ricerca_comu_codice" or "ricerca_comu_nome" (one text
// parameter, the pattern; the server matches it with LIKE) into the table
// layer "cata_comu", which stays in the map control with its records
// emptied after each search. Each record becomes one entry of `results`
// (name NOME, description COD_COMUNE, id ID_COMUNE) and one row of list 1008
// whose value is the entry's index, so a header sort keeps them matched.
// A second search replaces the entries of the first.
//
// Opening shows the code of the last municipality chosen (user settings
// "comune"/"LAST"). OK copies the entry of the row holding the selection
// mark into `result` and stores its code as "LAST" (it reaches the registry
// when the settings are saved); without a marked row OK does nothing and
// the dialog stays open. With server id 0 the buttons send nothing.
//
// The map control and the settings are the opener's and outlive the dialog.
// UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;
class settings_store;

inline constexpr int32_t IDD_TROVA_COMUNE = 142;
inline constexpr int32_t IDC_TROVA_CODICE = 1002;
inline constexpr int32_t IDC_TROVA_NOME = 1004;
inline constexpr int32_t IDC_TROVA_LIST = 1008;
inline constexpr int32_t IDC_CODICE_INIZIA = 1009;
inline constexpr int32_t IDC_CODICE_CONTIENE = 1001;
inline constexpr int32_t IDC_CODICE_FINISCE = 1003;
inline constexpr int32_t IDC_NOME_INIZIA = 1005;
inline constexpr int32_t IDC_NOME_CONTIENE = 1006;
inline constexpr int32_t IDC_NOME_FINISCE = 1007;

// The keys a search dialog gives its opener for the entity it makes
// (entitaBase::SetKeys); the defaults are a blank entity's.
struct entita_keys {
  std::u16string name = u"N.D.";
  std::u16string description;
  int32_t id = 0;
  int32_t second_id = 0;

  bool operator==(const entita_keys&) const = default;
};

class CTrovaComune : public platform::ui::Dialog {
 public:
  explicit CTrovaComune(settings_store& user_settings, platform::ui::Wnd* parent = nullptr);

  // Searches with the code pattern when it is not empty, else with the
  // name pattern; what the buttons run.
  void Search(const std::u16string& code, const std::u16string& name);

  map_control* map = nullptr;
  int32_t server_id = 0;
  std::u16string code_pattern;  // edit 1002
  std::u16string name_pattern;  // edit 1004
  CReportCtrl list;
  std::vector<entita_keys> results;
  entita_keys result;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void OnSearchButton(platform::ui::Notify& n);

  settings_store& settings_;
};

}  // namespace velmo
