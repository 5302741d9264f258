// The one place where tests answer everything that would wait for a user:
// modal dialogs, message boxes, file and folder choosers and popup menus.
//
// While hooks are set, no modal window is left waiting: a dialog runs its
// modal loop and the dialog hook drives it (it may click, select, open
// nested dialogs) and returns the id that ends it; message boxes, choosers
// and popup menus are not shown at all, the hook's answer is returned. A
// request that finds no hook for its kind, or a dialog still running after
// its hook returned, is reported to `unanswered` and ends at once (dialogs
// with IDABORT, message boxes with IDCANCEL / IDNO, choosers with nothing),
// so an unexpected box fails a test instead of hanging it. Without an
// `unanswered` handler, or with no hooks at all on the offscreen platform,
// the report is printed and the process aborts.
//
// Set and clear the hooks on the UI thread, between modal calls.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace platform::gfx {
class Bitmap;
}

namespace platform::ui {

class Dialog;
class Wnd;

inline constexpr int kNoAnswer = INT_MIN;

struct MessageBoxCall {
  Wnd* owner = nullptr;
  std::u16string text;
  std::u16string caption;
  uint32_t icon = 0;     // MB_ICON... bits
  uint32_t buttons = 0;  // MB_OK, MB_OKCANCEL, MB_YESNO...
  // While the hook runs: the box drawn as it would be shown (its client
  // area), for screenshots.
  std::function<std::unique_ptr<gfx::Bitmap>()> render;
};

enum class ChooserKind { OpenFile, SaveFile, Folder };

struct ChooserCall {
  Wnd* owner = nullptr;
  ChooserKind kind = ChooserKind::OpenFile;
  std::u16string title;
  std::u16string filter;   // "Name|*.ext;*.ext2|Name|*.*||"
  std::u16string initial;  // folder or file name
};

struct PopupMenuCall {
  struct Item {
    int32_t id = 0;
    std::u16string text;
    bool enabled = true;
    bool checked = false;
  };
  Wnd* owner = nullptr;
  Point at;
  std::vector<Item> items;  // commands of the menu and its sub-menus, in order
};

struct ModalHooks {
  // Return the id that ends the dialog: IDOK and IDCANCEL act as the OK
  // button and Escape would (so data exchange runs and may refuse), any other
  // id ends it with that id; kNoAnswer when the hook ended it itself.
  std::function<int(Dialog&)> dialog;
  std::function<int(const MessageBoxCall&)> message_box;
  // The chosen path, or nullopt for "cancelled".
  std::function<std::optional<std::u16string>(const ChooserCall&)> chooser;
  // The chosen command id, 0 for "dismissed".
  std::function<int32_t(const PopupMenuCall&)> popup_menu;
  std::function<void(const std::string& what)> unanswered;
  // Links and files handed to the desktop's opener (OpenUrl); the answer
  // is what OpenUrl returns.
  std::function<bool(const std::u16string& target)> open_url;
  // Beeps are counted here when set (nothing sounds under test).
  std::function<void(uint32_t type)> beep;
};

void set_modal_hooks(ModalHooks hooks);
void clear_modal_hooks();
bool modal_hooks_active();

class ScopedModalHooks {
 public:
  explicit ScopedModalHooks(ModalHooks hooks) { set_modal_hooks(std::move(hooks)); }
  ~ScopedModalHooks() { clear_modal_hooks(); }
  ScopedModalHooks(const ScopedModalHooks&) = delete;
  ScopedModalHooks& operator=(const ScopedModalHooks&) = delete;
};

// Runs the toolkit's queued work (posted messages, deferred deletes, layout,
// zero timers) until nothing is left, at most `max_rounds` rounds.
void pump_until_idle(int max_rounds = 200);

// Renders the window (shown or not) into a PNG file; false on failure.
bool save_window_png(const Wnd& w, const std::string& path_cp1252);
// The same rendering as a bitmap (null when the window has none).
std::unique_ptr<gfx::Bitmap> grab_window(const Wnd& w);
// The icon the desktop gets for the window's top-level window, drawn at
// most `size` pixels large; null when it was given none (Wnd::SetIcon).
std::unique_ptr<gfx::Bitmap> grab_window_icon(const Wnd& w, Size size);

// Makes the toolkit's application object if there is none yet (tests and
// tools without a WinApp), at a fixed 96 dpi; close_application destroys it
// and must run before the process exits (a test environment's TearDown):
// the toolkit cannot be torn down from static destructors.
void ensure_application();
void close_application();

}  // namespace platform::ui
