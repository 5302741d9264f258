// Coperation: dialog 130, "Elenco comandi", the data console's main window.
// It opens with the login dialog (login_dialog.h); when that does not end
// with a login, it ends at once, and with it the program. Otherwise it reads
// the chosen application's command catalogue (command_catalogue.h) and
// offers its groups (combo 1000, sorted, the first chosen) and the chosen
// group's commands (list 1009, sorted), each entry's item data its index
// (the group's; the command's within its group), and shows their
// descriptions (1004, 1010). The state's command list follows the group.
//
// "Esegui" (1016) is the loader: it runs the chosen command through its
// client's step plug-in. The library is the file-name part of the client's
// file, taken from the plug-in folder (".dll" means ".so"; never a path of
// the catalogue); a library that cannot be loaded, lacks one of the seven
// called exports (version may be missing), or whose init gives 0, is freed
// without anything more. Otherwise: function_id with the command's
// function, the step dialog (step_dialog.h) run modally, close, and the
// library freed; the view's handle, dialog, library and exports are
// cleared again. Without a chosen command, or for a command whose client
// the catalogue lacks, "Esegui" does nothing. "Chiudi" ends the dialog.
//
// The dialog borrows the session table and the state. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "console/console_state.h"
#include "console/repository/command_catalogue.h"
#include "platform/ui/dialog.h"

namespace velmo {

class session_table;

class Coperation : public platform::ui::Dialog {
 public:
  // `plugin_folder`: where the step plug-ins are, the program's folder when
  // empty.
  Coperation(session_table& sessions, console_state& state, std::string plugin_folder = {},
             platform::ui::Wnd* parent = nullptr);

  // What the login dialog ended with; 0 before it ran.
  int login_result() const { return login_result_; }
  const catalogue_store& catalogues() const { return store_; }
  int32_t selected_group() const { return selected_group_; }
  int32_t selected_command() const { return selected_command_; }

  void OnBnClickedEsegui();

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void OnGroupChanged();
  void OnCommandChanged();
  command_catalogue& catalogue();
  // Runs the command with its client's library.
  void Run(const catalogue_command& command, const catalogue_client& client);

  session_table& sessions_;
  console_state& state_;
  std::string plugin_folder_;
  catalogue_store store_;
  std::u16string group_text_;
  std::u16string command_text_;
  int32_t selected_group_ = -1;
  int32_t selected_command_ = -1;
  int login_result_ = 0;

  VELMO_DECLARE_MESSAGE_MAP()
};

}  // namespace velmo
