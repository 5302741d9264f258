// Toolkit side of CustomWnd: internal to platform/ui.
#pragma once

#include <QPainter>
#include <QWidget>

#include "platform/ui/custom_wnd.h"

namespace platform::ui {

// The widget behind a CustomWnd: forwards every event to its handlers.
class HostWidget : public QWidget {
 public:
  HostWidget(QWidget* parent, CustomWnd* owner);
  CustomWnd* owner() const { return owner_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  CustomWnd* owner_;
};

// Paints the window through its OnPaint (custom_wnd_paint.cpp): a created
// window is first erased with its palette's background; a subclassed one is
// not, and gets its border and static edge drawn after.
void paint_custom(CustomWnd& w, QPainter& painter);
void paint_subclassed(CustomWnd& w, QPainter& painter);

struct CustomWnd::Access {
  static void paint(CustomWnd& w, gfx::Graphics& g) { w.OnPaint(g); }
  static void size(CustomWnd& w, int cx, int cy) { w.OnSize(cx, cy); }
  static CustomWnd& self(CustomWnd& w) { return w; }
  static void lbd(CustomWnd& w, uint32_t f, Point p) { w.OnLButtonDown(f, p); }
  static void lbu(CustomWnd& w, uint32_t f, Point p) { w.OnLButtonUp(f, p); }
  static void lbdbl(CustomWnd& w, uint32_t f, Point p) { w.OnLButtonDblClk(f, p); }
  static void rbd(CustomWnd& w, uint32_t f, Point p) { w.OnRButtonDown(f, p); }
  static void rbu(CustomWnd& w, uint32_t f, Point p) { w.OnRButtonUp(f, p); }
  static void mbd(CustomWnd& w, uint32_t f, Point p) { w.OnMButtonDown(f, p); }
  static void mbu(CustomWnd& w, uint32_t f, Point p) { w.OnMButtonUp(f, p); }
  static void move(CustomWnd& w, uint32_t f, Point p) { w.OnMouseMove(f, p); }
  static void enter(CustomWnd& w) { w.OnMouseEnter(); }
  static void leave(CustomWnd& w) { w.OnMouseLeave(); }
  static bool wheel(CustomWnd& w, uint32_t f, int16_t d, Point p) { return w.OnMouseWheel(f, d, p); }
  static void keydown(CustomWnd& w, int vk, uint32_t r) { w.OnKeyDown(vk, r); }
  static void keyup(CustomWnd& w, int vk, uint32_t r) { w.OnKeyUp(vk, r); }
  static void chr(CustomWnd& w, char16_t c) { w.OnChar(c); }
  static bool setcursor(CustomWnd& w) { return w.OnSetCursor(); }
  static void focusin(CustomWnd& w) { w.OnSetFocus(); }
  static void focusout(CustomWnd& w) { w.OnKillFocus(); }
  static void begin_event(CustomWnd& w) { w.default_handling_ = false; }
  static bool wants_default(CustomWnd& w) { return w.default_handling_; }
  static void want_default(CustomWnd& w) { w.default_handling_ = true; }
};

}  // namespace platform::ui
