// Input as the user gives it, for tests of windows the program draws
// (CustomWnd and views): the events travel the toolkit's whole path to the
// window's handlers. Points are client pixels; `flags` the MK_ bits of the
// modifier keys held (MK_SHIFT, MK_CONTROL). UI thread only.
#pragma once

#include <cstdint>

#include "platform/ui/types.h"

namespace platform::ui {

class Wnd;

enum class MouseButton { Left, Right, Middle };

void sim_mouse_down(Wnd& w, MouseButton b, Point p, uint32_t flags = 0);
void sim_mouse_up(Wnd& w, MouseButton b, Point p, uint32_t flags = 0);
void sim_double_click(Wnd& w, MouseButton b, Point p, uint32_t flags = 0);
// Press and release.
void sim_click(Wnd& w, MouseButton b, Point p, uint32_t flags = 0);
void sim_mouse_move(Wnd& w, Point p, uint32_t flags = 0);
// The pointer coming over the window at `p`, and leaving it.
void sim_mouse_enter(Wnd& w, Point p);
void sim_mouse_leave(Wnd& w);
void sim_wheel(Wnd& w, int16_t delta, Point p, uint32_t flags = 0);
void sim_key_down(Wnd& w, int vk, uint32_t flags = 0);
void sim_key_up(Wnd& w, int vk, uint32_t flags = 0);
// A typed character (key down of its text).
void sim_char(Wnd& w, char16_t ch);
// The context menu asked with the mouse at `p` (the right click's menu).
void sim_context_menu(Wnd& w, Point p);

}  // namespace platform::ui
