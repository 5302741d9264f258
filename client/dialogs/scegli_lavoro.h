// CScegliLavoro: the modal choice of the login road and of the field-survey
// start, one list filled from a server service by mode:
//   0 job        "elenco_lavori"       (user name, year)   -> job_id
//   1 year       "anno_lavori"         (user name, null)   -> year
//   2 work list  "elenco_lavorazione"  (user name, year)   -> work_list_id,
//                                                             reference_province
//   3 technician "elenco_tecnici"      (work-list id)      -> technician_code
// The opener sets year (modes 0 and 2) or work_list_id (mode 3) before
// DoModal and reads the result after IDOK; after a cancel every member
// keeps what it had. The reply goes into "ll_lavori" in mode 0 (kept in the
// map control afterwards, for the work-list browser) and into the temporary
// "tmp_ricerca" otherwise, which is gone again before the dialog shows.
// OK without a row holding the selection mark beeps and keeps the dialog
// open.
//
// The map control and the catalogue are the caller's and outlive the
// dialog. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_control;
class settings_store;

inline constexpr int32_t IDD_SCEGLI_LAVORO = 179;
inline constexpr int32_t IDC_SCEGLI_LIST = 1008;

class CScegliLavoro : public platform::ui::Dialog {
 public:
  enum : int32_t { kJobs = 0, kYears = 1, kWorkLists = 2, kTechnicians = 3 };

  CScegliLavoro(map_control* map, int32_t server_id, std::string user_name, int32_t mode,
                const settings_store& catalogue, platform::ui::Wnd* parent = nullptr);

  map_control* map;
  int32_t server_id;
  std::string user_name;
  int32_t mode;
  CReportCtrl list;
  int32_t job_id = -1;
  int32_t year = 0;
  int32_t work_list_id = 0;
  std::string technician_code;
  std::string reference_province;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  const settings_store& catalogue_;
};

}  // namespace velmo
