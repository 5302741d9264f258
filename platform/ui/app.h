// WinApp: the application object. A program derives from it, creates one
// instance and hands main's arguments to Run:
//
//   class MyApp : public WinApp { bool InitInstance() override; };
//   int main(int argc, char** argv) { MyApp app(u"Tolmview V2"); return app.Run(argc, argv); }
//
// Run makes the toolkit's application, calls InitInstance and, when it
// returns true, runs the main loop until the main window closes or
// PostQuitMessage; ExitInstance's result is the exit code. A dialog-based
// program runs its modal dialog inside InitInstance and returns false.
// The application is the last stop of command routing. One instance per
// process; UI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/cmd_target.h"

namespace platform::ui {

class Wnd;

class WinApp : public CmdTarget {
 public:
  explicit WinApp(std::u16string app_name = {});
  ~WinApp() override;

  int Run(int argc, char** argv);

  virtual bool InitInstance();
  virtual int ExitInstance();

  // The arguments after the program name, in Windows-1252.
  const std::vector<std::string>& args() const { return args_; }
  // The folder of the running executable, without a final "/".
  std::string program_folder() const;
  const std::u16string& app_name() const { return app_name_; }
  void set_app_name(std::u16string name) { app_name_ = std::move(name); }

  // The main window; cleared when that window's object is destroyed.
  void set_main_wnd(Wnd* w) { main_wnd_ = w; }
  Wnd* main_wnd() const { return main_wnd_; }

 private:
  std::u16string app_name_;
  std::vector<std::string> args_;
  Wnd* main_wnd_ = nullptr;
  int exit_code_ = 0;
};

// The program's application object, or nullptr.
WinApp* AfxGetApp();
// The title message boxes use when they have no caption of their own.
std::u16string app_title();
// Ends the main loop with `code`.
void PostQuitMessage(int code);

// The language the programs speak.
inline constexpr const char* kProgramLanguage = "it";
// Loads the toolkit's own translations for `language` (Debian's
// qt6-translations-l10n), so the platform's dialogs (file choosers, the
// toolkit's buttons and menus) speak it; a second call replaces the first.
// Run does it for kProgramLanguage, as does ensure_application (tests).
// False without an application or when the translations are not installed.
bool load_toolkit_translations(const std::string& language);

}  // namespace platform::ui
