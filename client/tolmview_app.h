// CTolmviewV2App: the main program's one application object. main makes it
// (a second one while it lives is refused with std::logic_error) and runs it
// through WinApp::Run. The constructor prepares the folders, loads the user
// settings and fills the message catalogue; InitInstance makes the main
// frame with the document and its two views and shows it maximised; the
// destructor writes back the user settings this run set.
//
// Folders: program_folder is the executable's folder (no final "/");
// temp_folder the user's private temporary folder (0700) with a final "/";
// work_folder <data>/tolmviewv2/, made private (0700).
//
// Settings: GLOBAL/PATH and GLOBAL/VERSION are set after loading, so a stale
// value of an earlier run never wins; saving writes only what differs from
// what was read at start, so values other programs write to the shared key
// meanwhile survive.
//
// Other code reaches the object through theApp(). UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/settings_store.h"
#include "platform/ui/app.h"

namespace velmo {

class CMainFrame;
class map_link;

// Refuses a second application object while one lives.
class app_instance_guard {
 protected:
  app_instance_guard();
  ~app_instance_guard();
  app_instance_guard(const app_instance_guard&) = delete;
  app_instance_guard& operator=(const app_instance_guard&) = delete;
};

class CTolmviewV2App : private app_instance_guard, public platform::ui::WinApp {
 public:
  CTolmviewV2App();
  ~CTolmviewV2App() override;

  bool InitInstance() override;
  int ExitInstance() override;

  // The about box (57664).
  void OnAppAbout();
  // File/Esci (57665): closes the main window as its close box does, which
  // ends the main loop.
  void OnAppExit();
  // New (57600) and open (57601) keep the one document as it is.
  void OnFileNew();
  void OnFileOpen();

  // Shows the orthophoto's caption (the last one when empty), marked
  // " (SHIFT)" when the raster layer "0ortofoto" is shifted: as the bottom
  // message with the scale bar on, or, with `hide`, as the bold bottom
  // message with the scale bar off.
  void ApplyOrtofotoShift(map_link& map, std::string caption, bool hide);

  CMainFrame* main_frame() const { return frame_.get(); }

  std::string program_folder;
  std::string temp_folder;
  std::string work_folder;
  std::string ortho_caption;
  int32_t ortho_id = 0;
  settings_store user_settings;
  settings_store message_catalogue;

  VELMO_DECLARE_MESSAGE_MAP()

 private:
  settings_store settings_at_load_;
  std::unique_ptr<CMainFrame> frame_;
};

// The application object; only while it exists.
CTolmviewV2App& theApp();

}  // namespace velmo
