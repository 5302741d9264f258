// The document program's shape: a frame window with menu bar, toolbars and
// status bar around a single document shown by two views side by side in a
// static splitter.
//
// Commands from the menu bar and the toolbars are routed by the frame's
// OnCmdMsg: the active view, its document, the frame itself, then the
// application. A frame class overrides OnCmdMsg to extend the order (for
// instance, to offer every command to the other pane as well). Command UI
// updates run the same route: menus before they open, toolbars on
// UpdateCommandUI (after each command and on a short idle timer). With
// automatic enabling on, a menu item nobody updates is enabled only when
// some target has a handler for it; a toolbar button always is.
//
// The frame owns its document and views. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/custom_wnd.h"
#include "platform/ui/wnd.h"

namespace platform::ui {

class ImageList;
class Menu;
class View;
class FrameWnd;
struct ToolBarImpl;

class Document : public CmdTarget {
 public:
  Document();
  ~Document() override;

  virtual bool OnNewDocument() { return true; }
  void SetTitle(const std::u16string& title);
  const std::u16string& GetTitle() const { return title_; }

  const std::vector<View*>& views() const { return views_; }
  void AddView(View* v);
  void RemoveView(View* v);
  // Calls OnUpdate of every view except `sender`, synchronously, in order.
  void UpdateAllViews(View* sender, int64_t hint = 0, void* hint_object = nullptr);

 private:
  std::u16string title_;
  std::vector<View*> views_;
};

class View : public CustomWnd {
 public:
  View();
  ~View() override;
  Document* GetDocument() const { return doc_; }
  FrameWnd* GetParentFrame() const { return frame_; }

  // The view then its document.
  bool OnCmdMsg(CmdMsg& msg) override;

  virtual void OnInitialUpdate();
  // Default: repaint.
  virtual void OnUpdate(View* sender, int64_t hint, void* hint_object);

 protected:
  void OnSetFocus() override;

 private:
  friend class Document;
  friend class FrameWnd;
  Document* doc_ = nullptr;
  FrameWnd* frame_ = nullptr;
};

// A toolbar from a toolbar resource: buttons with images, tooltips and
// status prompts from the buttons' string resources.
//
// A frame's toolbars come from FrameWnd::AddToolBar. A toolbar may also live
// inside another window (a view's own toolbars, Create): its buttons send
// their commands to that window's routing (OnCmdMsg), UpdateCommandUI (also
// run on a short timer while the bar is shown) updates them from it, leaving
// buttons nobody updates as they are, and the frame holding it updates them
// with the rest of its command UI, disabling a button no target has a
// handler for (whatever the frame's automatic menu enabling). Such a toolbar
// owns its window, which goes with the ToolBar object or with its parent.
class ToolBar {
 public:
  ToolBar();
  ~ToolBar();
  ToolBar(const ToolBar&) = delete;
  ToolBar& operator=(const ToolBar&) = delete;

  // A toolbar inside `parent` from toolbar resource `toolbar_id`, at its
  // preferred size in the parent's top-left corner; each button's tooltip
  // is `tooltip(id)` (default: the tooltip part of its string resource).
  // False when this toolbar has a window, the parent none, or the resource
  // is missing.
  bool Create(Wnd* parent, int32_t toolbar_id,
              const std::function<std::u16string(int32_t)>& tooltip = {});
  // The toolbar's own window, to move, show, hide or measure it; it reads
  // as empty while the toolbar has none.
  Wnd& window() const;
  // A flat vertical bar inside a dialog (or another window whose children
  // are placed by hand), docked at its left or right edge: commands,
  // updates, images and tooltips as Create; it is as wide as its buttons
  // need and the parent's RepositionBars gives it the height below the menu
  // bar (Dialog::RepositionBars). False as Create.
  enum class Dock { Left = 1, Right = 2 };
  bool CreateDocked(Wnd* parent, int32_t toolbar_id, Dock side,
                    const std::function<std::u16string(int32_t)>& tooltip = {});
  void UpdateCommandUI();
  // The bar's place in its parent, and its size; LayoutInParent lays it
  // across the parent's width at the height its buttons need.
  Rect GetWindowRect() const;
  Rect GetClientRect() const;
  void MoveWindow(const Rect& r);
  void LayoutInParent();
  void SetToolTip(int32_t id, const std::u16string& text);
  int GetButtonCount() const;
  int32_t GetItemID(int index) const;  // 0 for separators
  bool IsButtonEnabled(int32_t id) const;
  bool IsButtonChecked(int32_t id) const;
  std::u16string GetToolTip(int32_t id) const;
  bool HasImage(int32_t id) const;
  // Replaces the buttons' images (normal, hot: under the mouse, or
  // disabled) by the list's, one per button in order, separators skipped; a
  // list shorter than the buttons leaves the rest without an image of that
  // kind.
  void SetImageList(const ImageList& images);
  void SetHotImageList(const ImageList& images);
  void SetDisabledImageList(const ImageList& images);
  // Presses the button as the user does.

  ToolBarImpl& impl() const { return *impl_; }

 private:
  bool Build(Wnd* parent, int32_t toolbar_id, int dock,
             const std::function<std::u16string(int32_t)>& tooltip);
  std::unique_ptr<ToolBarImpl> impl_;
};

class FrameWnd : public Wnd {
 public:
  FrameWnd();
  ~FrameWnd() override;

  // The main window, with the menu bar of `menu_id` (0 = none).
  bool Create(const std::u16string& title, int32_t menu_id = 0);
  Menu* GetMenu() const;
  // Adds a toolbar from a toolbar resource; owned by the frame.
  ToolBar* AddToolBar(int32_t toolbar_id);
  // A status bar with the message pane and one pane per indicator string id.
  void CreateStatusBar(const std::vector<int32_t>& indicators);
  void SetMessageText(const std::u16string& text);
  std::u16string GetMessageText() const;
  void SetPaneText(int index, const std::u16string& text);
  std::u16string GetPaneText(int index) const;

  // The document and its two views in a 1 x 2 static splitter; the left
  // pane starts `left_width` pixels wide. Calls OnNewDocument.
  bool CreateSplitter(std::unique_ptr<Document> doc, std::unique_ptr<View> left,
                      std::unique_ptr<View> right, int left_width);
  // Shows the frame and calls OnInitialUpdate of every view.
  void InitialUpdateFrame(bool maximized = false);

  Document* GetActiveDocument() const { return doc_.get(); }
  View* GetActiveView() const { return active_; }
  void SetActiveView(View* v);
  View* GetPane(int column) const;

  bool OnCmdMsg(CmdMsg& msg) override;
  // A command as from the menu or a toolbar; true when some target took it.
  bool SendCommand(int32_t id);
  // Runs the update handlers for every toolbar button and menu item, the
  // buttons of the toolbars inside its panes included.
  void UpdateCommandUI();
  void SetAutoMenuEnable(bool on) { auto_menu_enable_ = on; }
  bool auto_menu_enable() const { return auto_menu_enable_; }
  // Closes the frame as its close box does: OnClose decides, and the main
  // loop ends when the last window has closed.
  void Close();

 protected:
  // The close box; true lets the frame close (the main loop ends when the
  // last window closes).
  virtual bool OnClose();
  // A key released in the frame or in a child window that leaves key
  // releases to its parents (not in windows that take keys themselves, as
  // CustomWnd does); `vk` a VK_ code. The default does nothing.
  virtual void OnKeyUp(int vk, uint32_t repeat);

 private:
  friend class FrameWidget;
  std::unique_ptr<Menu> menu_;
  std::vector<std::unique_ptr<ToolBar>> toolbars_;
  std::unique_ptr<Document> doc_;
  std::unique_ptr<View> panes_[2];
  View* active_ = nullptr;
  bool auto_menu_enable_ = true;
};

}  // namespace platform::ui
