// CMainFrame: the main window. Menu 128, the main toolbar 128 (true-colour
// images from bitmaps 136 and 138), a status bar with the Caps, Num and
// Scroll Lock indicators, and a splitter of the side panel (CToolPanel, 250
// pixels at start) and the map view (CGISView) over the one document.
// Every command is offered to the pane that is not active first, so each
// pane's commands work whichever has the focus. Automatic enabling is off:
// items nobody handles stay enabled and items the program greys stay grey.
// On WM_PLUGINS_LOADED it names the Plugins/Admin items. Key releases that
// reach the frame go to the document's shortcut keys. Closed during an
// editing phase (File/Esci or the close box), it asks whether to save,
// cancel or stay; it closes, and the program ends, only once the phase
// has ended on the server.
//
// Owns its document and views. UI thread only.
#pragma once

#include <memory>

#include "platform/ui/frame.h"

namespace velmo {

class CGISView;
class CToolPanel;
class CTolmviewV2Doc;

class CMainFrame : public platform::ui::FrameWnd {
 public:
  CMainFrame();

  // Makes the window, its bars and panes; false when one cannot be made.
  bool LoadFrame(std::unique_ptr<CTolmviewV2Doc> doc);

  CTolmviewV2Doc* document() const;
  CToolPanel* tool_panel() const;
  CGISView* map_view() const;
  // The main toolbar; null when it could not be made.
  platform::ui::ToolBar* main_toolbar() const { return toolbar_; }

  bool OnCmdMsg(platform::ui::CmdMsg& msg) override;
  // Gives the plug-in functions their commands and menu items.
  int64_t OnPluginsLoaded(uint64_t, int64_t);

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  void OnKeyUp(int vk, uint32_t repeat) override;
  bool OnClose() override;

 private:
  platform::ui::ToolBar* toolbar_ = nullptr;
};

}  // namespace velmo
