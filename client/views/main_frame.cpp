#include "client/views/main_frame.h"

#include "client/controls/tc_image_list.h"
#include "client/tolmview_doc.h"
#include "client/tolmview_resources.h"
#include "client/views/gis_view.h"
#include "client/views/tool_panel.h"
#include "client/views/view_resources.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace {
constexpr int kToolPanelWidth = 250;
}

CMainFrame::CMainFrame() { SetAutoMenuEnable(false); }

bool CMainFrame::LoadFrame(std::unique_ptr<CTolmviewV2Doc> doc) {
  if (!Create(u"TolmviewV2", IDR_MAINFRAME)) return false;
  toolbar_ = AddToolBar(IDR_MAINFRAME);
  if (!toolbar_) return false;
  CreateStatusBar({ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL});
  SetToolBarImageList(*toolbar_, TB_SETIMAGELIST, IDB_MAIN_TOOLBAR);
  SetToolBarImageList(*toolbar_, TB_SETHOTIMAGELIST, IDB_MAIN_TOOLBAR_HOT);
  return CreateSplitter(std::move(doc), std::make_unique<CToolPanel>(),
                        std::make_unique<CGISView>(), kToolPanelWidth);
}

CTolmviewV2Doc* CMainFrame::document() const {
  return dynamic_cast<CTolmviewV2Doc*>(GetActiveDocument());
}
CToolPanel* CMainFrame::tool_panel() const { return dynamic_cast<CToolPanel*>(GetPane(0)); }
CGISView* CMainFrame::map_view() const { return dynamic_cast<CGISView*>(GetPane(1)); }

int64_t CMainFrame::OnPluginsLoaded(uint64_t, int64_t) {
  CTolmviewV2Doc* doc = document();
  if (doc && GetMenu()) name_plugin_menu(doc->plugin_functions, *GetMenu(), ID_PLUGIN_FIRST, ID_PLUGIN_LAST);
  return 0;
}

void CMainFrame::OnKeyUp(int vk, uint32_t repeat) {
  if (CTolmviewV2Doc* doc = document()) doc->OnShortcutKey(vk);
  FrameWnd::OnKeyUp(vk, repeat);
}

bool CMainFrame::OnClose() {
  CTolmviewV2Doc* doc = document();
  CGISView* view = map_view();
  if (doc && view && doc->edit_lock_id != 0) {
    const int answer = platform::ui::MessageBox(
        this,
        std::string("\xC8 in corso una fase di editing.\nSalvare le modifiche prima di uscire?\n\n"
                    "S\xEC: salva ed esci    No: annulla l'editing ed esci    Annulla: resta"),
        std::string("Tolmview V2"), platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONQUESTION);
    if (answer == platform::ui::IDYES) view->OnEditSave();
    else if (answer == platform::ui::IDNO) view->OnEditCancel();
    // Stays while the lock is held: refused, failed or not wanted.
    if (doc->edit_lock_id != 0) return false;
  }
  // The tool windows and lists left open must not keep the program alive.
  platform::ui::PostQuitMessage(0);
  return true;
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CMainFrame, FrameWnd)
  on_message(WM_PLUGINS_LOADED, &CMainFrame::OnPluginsLoaded),
VELMO_END_MESSAGE_MAP()
// clang-format on

bool CMainFrame::OnCmdMsg(platform::ui::CmdMsg& msg) {
  for (int i = 0; i < 2; ++i) {
    platform::ui::View* v = GetPane(i);
    if (v && v != GetActiveView() && v->OnCmdMsg(msg)) return true;
  }
  return FrameWnd::OnCmdMsg(msg);
}

}  // namespace velmo
