#include "platform/ui/window_state.h"

#include <QWidget>

#include "platform/ui/wnd.h"
#include "platform/ui/wnd_qt.h"

namespace platform::ui {

bool IsZoomed(const Wnd& w) {
  QWidget* q = w.impl().widget;
  return q && q->isWindow() && q->isMaximized();
}

bool IsIconic(const Wnd& w) {
  QWidget* q = w.impl().widget;
  return q && q->isWindow() && q->isMinimized();
}

}  // namespace platform::ui
