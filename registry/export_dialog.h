// Esporta (dialog 132, "Esportazione su disco"): the six registry tables
// from their export services into CSV files, one "<label>.csv" a table, in
// the folder that the import shares ("FOLDER_TMP"). A file is the
// service's output names upper-cased as header, then one line a record;
// every field quoted, ";" removed, quotes doubled, line breaks inside a
// value written as blanks (the import reads line by line); lines end with
// CR LF. A table whose file cannot be written says "ERRORE!!!" in its row,
// and the closing box then tells that the export had errors.
//
// The reply layers belong to the map control and are emptied after each
// table. UI thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/controls/label.h"
#include "client/controls/report_ctrl.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_layer;
class profile_context;

// One record's line without its line end: the values of `names` in order.
std::string export_line(map_layer& record, const std::vector<std::string>& names);

class Esporta : public platform::ui::Dialog {
 public:
  Esporta(profile_context& context, platform::ui::Wnd* parent);

  CReportCtrl& list() { return list_; }
  CLabel& folder_label() { return folder_label_; }
  platform::ui::ProgressCtrl& progress() { return progress_; }
  std::string folder;  // ends with the separator once chosen here
  // Told of every text a row's result column shows, as it shows it.
  std::function<void(int row, const std::string& text)> on_row_text;

  void OnEsporta();
  void OnCartella();
  void OnTutti();
  void OnNessuno();
  // False when the table was not written whole.
  bool ExportTable(const std::string& service, const std::string& path, int row);
  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void Reset();
  void SetRowText(int row, const std::string& text);

  profile_context& context_;
  CReportCtrl list_;
  CLabel folder_label_;
  platform::ui::ProgressCtrl progress_;
};

}  // namespace velmo
