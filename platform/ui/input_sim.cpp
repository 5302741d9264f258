#include "platform/ui/input_sim.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/ui/keys_qt.h"
#include "platform/ui/wnd_qt.h"

namespace platform::ui {

namespace {

Qt::MouseButtons& held() {
  static Qt::MouseButtons b;
  return b;
}


void send_mouse(Wnd& w, QEvent::Type type, Qt::MouseButton b, Point p, uint32_t flags) {
  QWidget* widget = w.impl().widget;
  if (!widget) return;
  QPointF local(p.x, p.y);
  QPointF global = widget->mapToGlobal(local);
  QMouseEvent e(type, local, global, b, held(), qt_mods_from_mk(flags));
  QApplication::sendEvent(widget, &e);
}

}  // namespace

Qt::MouseButton qt_button(MouseButton b) {
  switch (b) {
    case MouseButton::Right: return Qt::RightButton;
    case MouseButton::Middle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
  }
}

void sim_mouse_down(Wnd& w, MouseButton b, Point p, uint32_t flags) {
  held() |= qt_button(b);
  send_mouse(w, QEvent::MouseButtonPress, qt_button(b), p, flags);
}

void sim_mouse_up(Wnd& w, MouseButton b, Point p, uint32_t flags) {
  held() &= ~qt_button(b);
  send_mouse(w, QEvent::MouseButtonRelease, qt_button(b), p, flags);
}

void sim_double_click(Wnd& w, MouseButton b, Point p, uint32_t flags) {
  // As the system delivers it: down, up, double-click, up.
  sim_mouse_down(w, b, p, flags);
  sim_mouse_up(w, b, p, flags);
  held() |= qt_button(b);
  send_mouse(w, QEvent::MouseButtonDblClick, qt_button(b), p, flags);
  sim_mouse_up(w, b, p, flags);
}

void sim_click(Wnd& w, MouseButton b, Point p, uint32_t flags) {
  sim_mouse_down(w, b, p, flags);
  sim_mouse_up(w, b, p, flags);
}

void sim_mouse_move(Wnd& w, Point p, uint32_t flags) {
  send_mouse(w, QEvent::MouseMove, Qt::NoButton, p, flags);
}

void sim_mouse_enter(Wnd& w, Point p) {
  QWidget* widget = w.impl().widget;
  if (!widget) return;
  QPointF local(p.x, p.y);
  QEnterEvent e(local, widget->mapTo(widget->window(), local), widget->mapToGlobal(local));
  QApplication::sendEvent(widget, &e);
}

void sim_mouse_leave(Wnd& w) {
  QWidget* widget = w.impl().widget;
  if (!widget) return;
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(widget, &e);
}

void sim_wheel(Wnd& w, int16_t delta, Point p, uint32_t flags) {
  QWidget* widget = w.impl().widget;
  if (!widget) return;
  QPointF local(p.x, p.y);
  QWheelEvent e(local, widget->mapToGlobal(local), QPoint(), QPoint(0, delta), held(),
                qt_mods_from_mk(flags), Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &e);
}

void sim_key_down(Wnd& w, int vk, uint32_t flags) {
  QWidget* widget = w.impl().widget;
  if (!widget) return;
  QKeyEvent e(QEvent::KeyPress, qt_from_vk(vk), qt_mods_from_mk(flags));
  QApplication::sendEvent(widget, &e);
}

void sim_key_up(Wnd& w, int vk, uint32_t flags) {
  QWidget* widget = w.impl().widget;
  if (!widget) return;
  QKeyEvent e(QEvent::KeyRelease, qt_from_vk(vk), qt_mods_from_mk(flags));
  QApplication::sendEvent(widget, &e);
}

void sim_char(Wnd& w, char16_t ch) {
  QWidget* widget = w.impl().widget;
  if (!widget) return;
  QString text(QChar(static_cast<ushort>(ch)));
  int key = QChar(static_cast<ushort>(ch)).toUpper().unicode();
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &e);
}

void sim_context_menu(Wnd& w, Point p) {
  QWidget* widget = w.impl().widget;
  if (!widget) return;
  // A scroll area takes the mouse's menu request through its viewport.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) widget = area->viewport();
  QPoint local(p.x, p.y);
  QContextMenuEvent e(QContextMenuEvent::Mouse, local, widget->mapToGlobal(local));
  QApplication::sendEvent(widget, &e);
}

}  // namespace platform::ui
