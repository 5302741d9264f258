// Wnd: a window or control addressed by a numeric id, the base of every
// window the programs see (dialogs, controls, frames, views, the map host).
//
// A Wnd either owns its toolkit window (dialogs, frames, custom windows it
// created) or is a handle over one owned elsewhere (a dialog's controls, a
// member bound with DDX_Control); a handle whose window was destroyed reads
// as empty and ignores calls. Texts are Windows-1252 (std::string) or UTF-16.
//
// Thread-safety: everything runs on the UI thread except PostMessage, which
// may be called from any thread while the Wnd exists (a worker joins before
// its window is destroyed); posted messages reach WindowProc on the UI thread
// in the order they were posted. A message posted to a window destroyed in
// the meantime is dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/cmd_target.h"
#include "platform/ui/types.h"

namespace platform::ui {

struct WndImpl;  // toolkit side, private to the layer

class Wnd : public CmdTarget {
 public:
  Wnd();
  ~Wnd() override;

  // True while a toolkit window stands behind this object.
  bool IsWindow() const;
  int32_t GetDlgCtrlID() const;
  // The window that receives this window's notifications, or nullptr.
  Wnd* GetParent() const;

  void ShowWindow(bool show);
  // Shows a top-level window maximised.
  void ShowMaximized();
  // Minimises the top-level window, whether it is minimised, and shows a
  // minimised one again as it was before (maximised or normal).
  void ShowMinimized();
  bool IsIconic() const;
  void RestoreWindow();
  bool IsWindowVisible() const;
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;

  void SetWindowText(const std::string& cp1252);
  void SetWindowText(const std::u16string& text);
  std::string GetWindowText() const;
  std::u16string GetWindowTextW() const;

  // Position and size relative to the parent (screen for top-level windows).
  void MoveWindow(const Rect& r);
  // Moves without resizing.
  void SetPosition(Point p);
  Rect GetWindowRect() const;  // in screen coordinates
  Rect GetClientRect() const;  // origin 0, 0
  Point ScreenToClient(Point p) const;
  Point ClientToScreen(Point p) const;

  // The smallest client size the user or the program may give a top-level
  // window; a smaller size asked is held at it.
  void SetMinTrackSize(Size s);
  // The top-level window's icon from icon resource `icon_id` (resources.h),
  // large and small alike: the desktop shows it in the caption, the task
  // list and for the minimised window. False when the window or the
  // resource is missing or the image cannot be decoded.
  bool SetIcon(int32_t icon_id);
  // A tooltip shown over the window; empty removes it.
  void SetToolTip(const std::u16string& text);
  std::u16string GetToolTip() const;

  void SetFocus();
  bool HasFocus() const;
  // Raises and activates a top-level window; optionally keeps it above others.
  void BringWindowToTop();
  // Whether the top-level window is the active one of the program.
  bool IsActiveWindow() const;
  void SetTopMost(bool on);

  // Repeating timer `id` every `ms` milliseconds, calling OnTimer on the UI
  // thread; setting an id again restarts it.
  void SetTimer(uint32_t id, uint32_t ms);
  void KillTimer(uint32_t id);

  void Invalidate();
  // Paints any invalid part now, before returning.
  void UpdateWindow();
  // Suspends (false) or resumes (true) painting, e.g. around bulk changes.
  void SetRedraw(bool on);

  // Style bits (dialog_template.h): a control starts with its template's
  // style; the layer acts on SS_NOTIFY of statics and draws WS_BORDER and
  // WS_EX_STATICEDGE of subclassed windows (custom_wnd.h); the other bits
  // are kept for the window's own code to read.
  uint32_t GetStyle() const;
  uint32_t GetExStyle() const;
  void ModifyStyle(uint32_t remove, uint32_t add);
  void ModifyStyleEx(uint32_t remove, uint32_t add);

  // The font the window draws its text with (the toolkit's default when
  // none was set).
  WindowFont GetFont() const;

  // Sends a notification with `code` (and this window's id) to the window
  // that receives this one's notifications, as a control of it.
  void NotifyParent(int32_t code, Notify n = {});
  // Offered every notification this window sends before its parent sees it
  // (reflection); true keeps it from the parent. Called on the Wnd the
  // toolkit window maps back to, i.e. the one that subclassed it.
  virtual bool OnChildNotify(Notify& n);
  // Called once this Wnd has subclassed a control of a dialog (DDX_Control,
  // CustomWnd::SubclassWindow), with the window in place.
  virtual void PreSubclassWindow();

  virtual void DestroyWindow();

  // A child control by id, or nullptr.
  virtual Wnd* GetDlgItem(int32_t id) const;

  // Queues a message for WindowProc; safe from any thread.
  bool PostMessage(uint32_t message, uint64_t w = 0, int64_t l = 0);
  // Calls WindowProc now (UI thread).
  int64_t SendMessage(uint32_t message, uint64_t w = 0, int64_t l = 0);

  WndImpl& impl() const { return *impl_; }

 protected:
  // Messages: the default looks the message up in the class's table.
  virtual int64_t WindowProc(uint32_t message, uint64_t w, int64_t l);
  virtual void OnTimer(uint32_t id);

 private:
  friend struct WndImpl;
  std::unique_ptr<WndImpl> impl_;
};

// The timers' clock replaced (tests): while one exists, timers set after
// it was made wait for Advance instead of the toolkit's clock, and a
// window's timers go with its window. UI thread only; one at a time.
struct WndImpl;

class ManualTimerClock {
 public:
  ManualTimerClock();
  ~ManualTimerClock();
  ManualTimerClock(const ManualTimerClock&) = delete;
  ManualTimerClock& operator=(const ManualTimerClock&) = delete;
  // Moves the clock on by `ms`, firing each timer as often as it falls due
  // meanwhile, in time order.
  void Advance(uint32_t ms);
  // The timers set and not yet killed.
  size_t PendingTimers() const;

  struct Entry;

 private:
  friend class Wnd;
  friend struct WndImpl;
  // Drops the timer `id` of that window, or all of them.
  static void forget(WndImpl* impl, uint32_t id, bool every_id);
  std::vector<Entry> entries_;
  uint64_t now_ = 0;
};

}  // namespace platform::ui
