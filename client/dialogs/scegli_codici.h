// CScegliCodici: the code picker, modeless dialog 183, in which the user
// picks a variety code for the polygons picked on the map. Three report
// lists work together: the work's variety filters (1043), the crop uses
// (1013) and the varieties (1042), which show those that pass the chosen
// filter (every variety while "filtro_vari" is empty) and belong to the
// chosen use; both filter and use lists start with ("0", "TUTTI I CODICI"),
// data 0, which restricts nothing. "Scegli" calls the opener's callback
// with the marked variety's id; "Scegli" and "Annulla" hide the window,
// which stays until its owner destroys it.
//
// Construction creates the window hidden (dialog 183) and loads the lists
// for the work. LoadCodici does nothing when the lists were loaded for
// that work already; otherwise it empties the lists and "filtro_vari",
// sends elenco_utilizzi, elenco_varieta and elenco_filtri_lavoro (the
// work id) without waiting between them, then waits once: the replies fill
// "cod_utilizzo", "cod_varieta" and the temporary "tmp_ricerca" (gone
// afterwards). A request that cannot be sent, or server errors (shown one
// box each, then a beep), leave the lists empty and the next LoadCodici
// tries again; replies already sent are then dropped unread, so no later
// wait loads them elsewhere. A click on a filter asks elenco_filtri_vari
// (its id) into "filtro_vari" and refills the varieties; a click on a use
// only refills them.
//
// The map control outlives the picker. UI thread only.
#pragma once

#include <cstdint>

#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;

inline constexpr int32_t IDD_SCEGLI_CODICI = 183;
inline constexpr int32_t IDC_CODICI_UTILIZZI = 1013;
inline constexpr int32_t IDC_CODICI_VARIETA = 1042;
inline constexpr int32_t IDC_CODICI_FILTRI = 1043;

using chosen_code_callback = void (*)(void* user, int32_t variety_id);

class CScegliCodici : public platform::ui::Dialog {
 public:
  CScegliCodici(map_control* map, int32_t server_id, int32_t work_id,
                platform::ui::Wnd* parent = nullptr);

  void LoadCodici();

  CReportCtrl filter_list, use_list, variety_list;
  map_control* map;
  int32_t server_id;
  int32_t work_id;
  int32_t loaded_work_id = 0;
  chosen_code_callback on_chosen = nullptr;
  void* on_chosen_user = nullptr;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void FillVarieties();
  void OnFilterClick();
  void OnUseClick();
};

}  // namespace velmo
