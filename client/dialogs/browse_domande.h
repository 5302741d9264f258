// CBrowseDomande: dialog 238, "Seleziona domanda/appezzamento", in which the
// technician filling in a vineyard survey card chooses the application and
// plot the vineyard belongs to. Opening finds the parcels of "tolmpart"
// under the card's polygon (record `record_id` of "rili_sche_vino"), sends
// their id_particella as the items of "elenco_domande_appezzamenti" (kind
// 13, through the main connection's service table; an empty list too;
// nothing when the table has no such service) and lists each pair (code,
// plot) of the reply once, with the description of its first row, in the
// reply's order; the reply layer is emptied afterwards.
//
// OK takes the first selected row (nothing happens without one): its
// first column becomes application_code, its third the plot.
//
// The map control is the opener's. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "client/controls/report_ctrl.h"
#include "client/dialogs/scheda_ril_vino.h"
#include "platform/ui/dialog.h"

namespace velmo {

inline constexpr int32_t IDD_BROWSE_DOMANDE = 238;
inline constexpr int32_t IDC_DOMANDE_LIST = 1117;

class CBrowseDomande : public platform::ui::Dialog {
 public:
  CBrowseDomande(rilievo_context context, int32_t record_id);

  CReportCtrl list;
  std::u16string application_code, plot;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  rilievo_context context_;
  int32_t record_id_ = 0;
};

}  // namespace velmo
