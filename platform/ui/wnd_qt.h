// Toolkit side of Wnd: internal to platform/ui, never included by programs.
//
// A WndImpl holds a guarded pointer to the QWidget behind a Wnd, whether the
// Wnd owns it, the control id, the window that receives its notifications,
// the posting object and the timers. Widgets carry a pointer to their primary
// Wnd in a dynamic property so the layer can go from a widget back to it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/wnd.h"

class QTimer;

namespace platform::ui {

struct WndImpl {
  explicit WndImpl(Wnd* self);
  ~WndImpl();

  Wnd* self;
  QPointer<QWidget> widget;
  bool owns_widget = false;
  int32_t id = 0;
  Wnd* parent = nullptr;  // receives notifications
  std::unique_ptr<QObject> poster;
  // Counts the windows released; a posted message carries the count of its
  // time and is dropped when the window it was meant for is gone.
  std::atomic<uint32_t> window_generation{0};
  std::map<uint32_t, std::unique_ptr<QTimer>> timers;
  // Takes the widget's events while this Wnd has subclassed it (custom_wnd.cpp).
  std::unique_ptr<QObject> filter;

  // Puts `w` behind the Wnd; `primary` marks the Wnd the widget maps back to.
  void attach(QWidget* w, bool owns, bool primary = true);
  void release();  // deletes an owned widget, forgets a borrowed one
  void deliver(uint32_t generation, uint32_t message, uint64_t w, int64_t l) {
    if (widget && generation == window_generation.load()) self->WindowProc(message, w, l);
  }
  void fire_timer(uint32_t id) { self->OnTimer(id); }
};

// The primary Wnd of a widget (or of its nearest ancestor with one).
Wnd* wnd_of(const QWidget* w);
// The style bits of a control live with its widget, so that every handle
// over it reads the same.
void set_window_styles(QWidget* w, uint32_t style, uint32_t ex_style = 0);

// The primary Wnd of exactly this widget, or nullptr.
Wnd* primary_wnd(const QWidget* w);

// Sends a notification from a control to the window that receives them.
void notify_parent(Wnd& control, int32_t code, Notify n = {});

QString to_q(const std::u16string& s);
QString to_q(const std::string& cp1252);
std::u16string to_u16(const QString& s);
std::string to_cp(const QString& s);

}  // namespace platform::ui
