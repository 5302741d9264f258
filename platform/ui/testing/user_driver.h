// The user's hands, for tests: mouse and keys as a person gives them.
//
// Every call sends real mouse and key events through the toolkit's whole
// path (the window system's queue, the top-level window, the widget under
// the point), so focus moves, popups open, modal windows block, disabled
// and hidden controls ignore the user, and the program's handlers see what
// the control answers after a real action. Nothing here calls a control's
// setter or sends a notification itself.
//
// Points are client pixels of the window given. A control that a user could
// not reach (no window, hidden, not on its top-level window, disabled) is
// reported as a test failure naming it, and the action is not done.
// Modal dialogs opened by a click run inside the call: answer them with the
// modal hooks (platform/ui/modal_hooks.h), whose dialog hook may call these
// functions too. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/input_sim.h"
#include "platform/ui/types.h"

namespace platform::ui {
class Wnd;
class ComboBox;
class ListBox;
class TabCtrl;
class ListCtrl;
class SpinButtonCtrl;
class ToolBar;
}  // namespace platform::ui

namespace platform::ui::user {

// ---- The mouse on a window's client area (`mk`: MK_SHIFT, MK_CONTROL held)
void press(Wnd& w, Point p, MouseButton b = MouseButton::Left, uint32_t mk = 0);
void release(Wnd& w, Point p, MouseButton b = MouseButton::Left, uint32_t mk = 0);
void click(Wnd& w, Point p, MouseButton b = MouseButton::Left, uint32_t mk = 0);
void double_click(Wnd& w, Point p, uint32_t mk = 0);
// The pointer moved to `p` (with the buttons now held).
void move(Wnd& w, Point p, uint32_t mk = 0);
// Press at `from`, move in `steps` steps, release at `to`.
void drag(Wnd& w, Point from, Point to, MouseButton b = MouseButton::Left, uint32_t mk = 0,
          int steps = 8);
// One wheel turn of `delta` (120 a notch, > 0 away from the user) over `p`.
void wheel(Wnd& w, Point p, int delta, uint32_t mk = 0);

// ---- Controls
// A click at the middle of the control (buttons, check boxes, radios,
// statics, edits, labels).
void click(Wnd& control, uint32_t mk = 0);
void double_click(Wnd& control);
// Opens the drop list with a click and clicks entry `index` in it.
void choose(ComboBox& c, int index);
// A click on row `row` (scrolled into view first, as with the scroll bar).
void choose(ListBox& l, int row, uint32_t mk = 0);
void double_click_row(ListBox& l, int row);
// A click on tab `index`, pressing the strip's scroll arrows until it shows.
void choose(TabCtrl& t, int index);
// Report lists: `item` -1 clicks the empty space below the rows.
void click_item(ListCtrl& l, int item, int sub_item = 0, uint32_t mk = 0);
void double_click_item(ListCtrl& l, int item, int sub_item = 0);
void right_click_item(ListCtrl& l, int item, int sub_item = 0);
void click_header(ListCtrl& l, int column, uint32_t mk = 0);
// A click on the check box of row `item` (LVS_EX_CHECKBOXES).
void click_check(ListCtrl& l, int item);
// A click on the up (delta > 0) or down arrow, once per unit of |delta|.
void click_spin(SpinButtonCtrl& s, int delta);
// A click on the button of command `id`.
void click_toolbar(ToolBar& t, int32_t id);
// Opens the menus of the menu bar of `window` (a frame, or a dialog with a
// menu) along `path` (texts without '&', e.g. {u"File", u"Esci"}) and clicks
// the last item. False when an entry is missing.
bool choose_menu(Wnd& window, const std::vector<std::u16string>& path);

// ---- Keys, to the control that has the focus in `w`'s window
// A key pressed and released; `w` is given the focus first with a click
// when it has not got it (a key for a window is typed into it).
void key(Wnd& w, int vk, uint32_t mk = 0);
void key_down(Wnd& w, int vk, uint32_t mk = 0);
void key_up(Wnd& w, int vk, uint32_t mk = 0);
// Typed characters, one key each, into the focused control of w's window.
void type(Wnd& w, const std::u16string& text);
void type(Wnd& w, const std::string& cp1252);
// A click into an edit, its text selected with the keys (End, Shift+Home,
// or Ctrl+A for a multi-line edit) and replaced by typing `text`.
void type_into(Wnd& edit, const std::u16string& text);
void type_into(Wnd& edit, const std::string& cp1252);

// The events queued by the actions above are handled (posted messages,
// timers due now). Every call above ends with this.
void settle();

}  // namespace platform::ui::user
