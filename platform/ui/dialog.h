// Dialog: a window built from a template of controls, run modal (DoModal
// returns the id that ended it; a handler may open another modal dialog from
// inside the loop) or modeless (Create, then show and hide it; DestroyWindow
// or the destructor removes it).
//
// A program derives from Dialog, overrides OnInitDialog and DoDataExchange,
// and binds its handlers in a message map. IDOK runs OnOK (exchange from the
// controls, then EndDialog(IDOK) unless a check refused); IDCANCEL, Escape
// and the close box run OnCancel (EndDialog(IDCANCEL)). OnMove and OnSize
// follow the window's client area as it is placed, by the program or by the
// user. The controls exist
// from OnInitDialog until the dialog's window is destroyed (end of DoModal,
// DestroyWindow); members filled by data exchange keep their values after.
// Under the test hooks (modal_hooks.h) DoModal hands the running dialog to
// the dialog hook. UI thread only.
#pragma once

#include <cstdint>
#include <vector>
#include <memory>
#include <string>

#include "platform/ui/dialog_template.h"
#include "platform/ui/wnd.h"

namespace platform::ui {

class DataExchange;
class Menu;
struct DialogBars;

class Dialog : public Wnd {
 public:
  // From the registered template `template_id` (resources.h); when none is
  // registered, DoModal returns -1 and Create false.
  explicit Dialog(int32_t template_id, Wnd* parent = nullptr);
  explicit Dialog(DialogTemplate t, Wnd* parent = nullptr);
  ~Dialog() override;

  int DoModal();
  // Builds the dialog modeless; shown unless `show` is false.
  bool Create(Wnd* parent = nullptr, bool show = true);
  void EndDialog(int result);
  bool IsModalRunning() const { return running_; }
  int32_t template_id() const { return template_id_; }
  const DialogTemplate& dialog_template() const { return template_; }

  // Data exchange: true = controls to members (with checks), false =
  // members to controls. False when a check refused (its message shown and
  // the control focused).
  bool UpdateData(bool save_and_validate = true);

  Wnd* GetDlgItem(int32_t id) const override;
  template <class T>
  T* Item(int32_t id) const { return dynamic_cast<T*>(GetDlgItem(id)); }

  void SetDlgItemText(int32_t id, const std::string& cp1252);
  void SetDlgItemText(int32_t id, const std::u16string& text);
  std::string GetDlgItemText(int32_t id) const;
  std::u16string GetDlgItemTextW(int32_t id) const;
  void SetDlgItemInt(int32_t id, int value);
  // The control's text as an integer; *ok (when given) tells whether it was one.
  int GetDlgItemInt(int32_t id, bool* ok = nullptr) const;
  void CheckDlgButton(int32_t id, int state);
  int IsDlgButtonChecked(int32_t id) const;
  // Checks `id` and clears the other buttons of [first, last].
  void CheckRadioButton(int32_t first, int32_t last, int32_t id);
  // The checked button of [first, last], or 0.
  int32_t GetCheckedRadioButton(int32_t first, int32_t last) const;
  void GotoDlgCtrl(int32_t id);

  // Puts a custom window into the place of a ControlKind::Custom control.
  bool HostCustom(int32_t id, Wnd& child);

  // Bars of a dialog that is a program's main window (dialog_bars.cpp): a
  // menu bar across the top from menu resource `menu_id`, whose commands go
  // to this dialog's routing (each popup offers its items to the update
  // handlers as it opens); false when the resource is missing or a menu is
  // attached already.
  bool SetMenu(int32_t menu_id);
  Menu* GetMenu() const;
  // The window menu, which stands for the system menu: the items the
  // program appends to it (Menu::AppendMenu) reach OnSysCommand with their
  // id. It opens from a button with the window's icon at the left end of
  // the menu bar (made for it when the dialog has none).
  Menu* GetSystemMenu();
  // Places the menu bar across the top and the toolbars docked at the left
  // and right edges (ToolBar::CreateDocked) down the rest of the height;
  // the client area they leave free.
  Rect RepositionBars();

  void DestroyWindow() override;
  bool OnCmdMsg(CmdMsg& msg) override;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange& dx);
  virtual void OnOK();
  virtual void OnCancel();
  // The client area moved: (x, y) is its new top-left corner in screen
  // pixels. Default: nothing.
  virtual void OnMove(int32_t x, int32_t y);
  // The client area took a new size. Default: nothing.
  virtual void OnSize(int32_t cx, int32_t cy);
  // An item of the window menu was chosen. Default: nothing.
  virtual void OnSysCommand(uint32_t id, int64_t l);
  // A key (VK_ code) was released in the window, over the window itself or
  // over one of its controls (which handles the key as well). Default:
  // nothing.
  virtual void OnKeyUp(int vk, uint32_t repeat);

 private:
  friend struct DialogBuilder;
  friend class DialogWidget;
  friend struct DialogBars;
  bool Build(Wnd* parent, bool modal);
  void ReleaseControls();

  DialogTemplate template_;
  int32_t template_id_ = 0;
  Wnd* parent_ = nullptr;
  std::vector<std::unique_ptr<Wnd>> controls_;  // template order
  std::unique_ptr<DialogBars> bars_;            // menu bar and window menu
  bool has_template_ = true;
  bool running_ = false;
  bool modal_ = false;
  int result_ = IDCANCEL;
};

}  // namespace platform::ui
