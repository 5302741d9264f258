// CTrnCommand: dialog 131, in which one command of the catalogue runs. The
// loader (command_list_dialog.h) makes it on the console's state, once the
// plug-in has started, and runs it modally; the dialog drives the plug-in
// through the context's exports: prepare(fid, 0) and steps(fid) at the
// start, and on each "Vai avanti" (also Enter in the input field), once the
// running command's requirements are met, dostep and status, moving on to
// the next step and preparing it when the status is 0. There is no last
// step: the dialog stays until closed.
//
// The plug-in reaches the dialog's surfaces through the host services
// (host_services.h), i.e. SetAreaText, GetAreaText and AddChoice:
//   0 message area, 1 result area: a text is appended as a line ending in
//     "\r\n", which is then the area's text; "" empties the area;
//   2 the user input; 3 folder, 4 file, 5 log file: the parameter, its
//     label showing the requirement's description while it is empty;
//   6 progress total (the number; done back to 0), 7 progress done;
//   8 to 10 the choice list: "" empties it; reads give the first selected
//     row's code in decimal (8), its "Cod" (9) and "Descrizione" (10).
// Reads give at most size - 1 characters and a terminating zero.
//
// The folder, file and log file are the GLOBAL values FOLDER, FILE and
// LOGFILE of the registry key software\velmo\TOLMConsolle: read at the
// start, written back when the dialog goes, changed only by "Chiudi". The
// folder picker makes the folder it gives the current folder. A right click
// on the result or message area offers "Salva su file" (the area's text,
// Windows-1252, appended or replacing an existing file as the user says)
// and "Salva in clipboard".
//
// The dialog borrows the state, which outlives it. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/controls/label.h"
#include "client/controls/report_ctrl.h"
#include "console/console_state.h"
#include "core/settings_store.h"
#include "platform/ui/dialog.h"
#include "platform/ui/types.h"

namespace velmo {

struct catalogue_command;

class CTrnCommand : public platform::ui::Dialog {
 public:
  explicit CTrnCommand(console_state& state, platform::ui::Wnd* parent = nullptr);
  ~CTrnCommand() override;

  void SetAreaText(int32_t area, std::u16string_view text, int32_t number);
  void GetAreaText(int32_t area, char16_t* buffer, int32_t size);
  // A row at the end of the choice list; 1 when its code was stored.
  int32_t AddChoice(int32_t code, std::u16string_view description, std::u16string_view code_text);

  // State, for those that look at the dialog.
  int32_t current_step() const { return current_step_; }
  int32_t step_count() const { return step_count_; }
  const std::u16string& folder() const { return folder_; }
  const std::u16string& file() const { return file_; }
  const std::u16string& log_file() const { return log_file_; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void OnGo();
  void OnPickFolder();
  void OnPickFile();
  void OnPickLog();
  void OnOpenFolder();
  void OnOpenFile();
  void OnOpenLog();
  void OnBnClickedOk();
  void OnMessageMenu(platform::ui::Notify& n);
  void OnResultMenu(platform::ui::Notify& n);
  void OnAreaMenuCommand(int32_t id);

  void ShowStep(int32_t step, int32_t count);
  void ShowProgress(int32_t total, int32_t done);
  // The parameter's label: the value, or the requirement's description
  // while the value is empty.
  void ShowParameter(CLabel& label, const std::u16string& value, int32_t requirement);
  std::u16string AreaText(int32_t area);
  const catalogue_command* RunningCommand() const;
  void PickFile(std::u16string& value, int32_t area);
  void SaveAreaToFile(const std::u16string& line);

  console_state& state_;
  console_context& context_;
  CLabel step_label_, progress_label_, folder_label_, file_label_, log_label_;
  std::u16string last_message_, last_result_, folder_, log_file_, file_;
  std::u16string input_;
  int32_t current_step_ = 0;
  int32_t step_count_ = 0;
  int32_t shown_step_ = 0;
  int32_t progress_total_ = 0;
  int32_t progress_done_ = 0;
  CReportCtrl choices_{report_form::kOlder};
  platform::ui::Colour area_back_{60, 60, 60};
  platform::ui::Colour area_text_{255, 255, 200};
  int32_t command_index_ = -1;
  int32_t log_requirement_ = -1;
  int32_t file_requirement_ = -1;
  int32_t path_requirement_ = -1;
  settings_store settings_;
  bool initialised_ = false;  // OnInitDialog ran: the store holds what the key held

  VELMO_DECLARE_MESSAGE_MAP()
};

}  // namespace velmo
