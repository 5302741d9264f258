// Importa (dialog 133, "Importazione su database"): the six registry
// tables back from their CSV files in the folder the export shares
// ("FOLDER_TMP"). Each file is read line by line (the header skipped,
// empty lines neither sent nor counted), every line checked by its table's
// layout (import_records.h); a malformed line asks whether to go on: No
// stops the table with nothing sent, Yes leaves that line out (the server
// would refuse the whole stream for it). The lines that pass go to the
// table's import service in one record stream, appended or replacing the
// table; "SvuotaImportLog" runs before and after. Each table's row tells the
// records loaded and the lines left out; the closing box says "Importazione
// completata" only when every table loaded whole, else it counts loaded and
// refused lines and names the first refused line and why.
//
// Lines are read whole from the file; the stream grows with the lines
// read. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/controls/label.h"
#include "client/controls/report_ctrl.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace velmo {

class profile_context;

class Importa : public platform::ui::Dialog {
 public:
  Importa(profile_context& context, platform::ui::Wnd* parent);

  CReportCtrl& list() { return list_; }
  CLabel& folder_label() { return folder_label_; }
  platform::ui::ComboBox& mode() { return mode_; }
  std::string folder;  // ends with the separator once chosen here
  std::function<void(int row, const std::string& text)> on_row_text;

  void OnImporta();
  void OnCartella();
  void OnTutti();
  void OnNessuno();
  // What one table's import came to.
  struct outcome {
    bool loaded = false;  // the server took the stream
    bool stopped = false;  // the user stopped at a malformed line
    int64_t records = 0;  // as the server counted them (append) or as sent
    int refused = 0;      // malformed lines left out
    int first_refused = 0;  // its line number, 0 for none
    std::string first_reason;
  };
  outcome ImportTable(const std::string& service, const std::string& folder,
                      const std::string& file_name, const std::string& code, int row);
  std::string CheckRecord(const std::string& table, std::vector<std::string>& fields);
  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void Reset();
  void MarkMissingFiles();
  void SetRowText(int row, const std::string& text);
  void EmptyImportLog();

  profile_context& context_;
  CReportCtrl list_;
  CLabel folder_label_;
  platform::ui::ComboBox mode_;
};

}  // namespace velmo
