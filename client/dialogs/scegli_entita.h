// CScegliEntita: dialog 141, "Aggiungi entità", the choice of what to add
// to the block list among four kinds, each a row of the report list 1007
// with its small image from bitmap 140 (a strip of four 16-pixel images):
//   row 0 "1" Comune, 1 "2" Foglio, 2 "3" Particella, 3 "4" Soggetto.
// Row 0 holds the selection mark at the start. OK takes the place of the
// row holding the mark plus one, whatever its "Tipo" text (after a header
// sort the places give other kinds); OK without a marked row does nothing
// and the dialog stays open. `kind` is 0 until an OK sets it.
// UI thread only.
#pragma once

#include <cstdint>

#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"

namespace velmo {

inline constexpr int32_t IDD_SCEGLI_ENTITA = 141;
inline constexpr int32_t IDC_SCEGLI_ENTITA_LIST = 1007;
inline constexpr int32_t IDB_SCEGLI_ENTITA = 140;

class CScegliEntita : public platform::ui::Dialog {
 public:
  enum : int32_t { kComune = 1, kFoglio = 2, kParticella = 3, kSoggetto = 4 };

  explicit CScegliEntita(platform::ui::Wnd* parent = nullptr);

  CReportCtrl list;
  int32_t kind = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
};

}  // namespace velmo
