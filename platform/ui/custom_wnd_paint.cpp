#include <QPalette>

#include "platform/ui/custom_wnd_qt.h"

namespace platform::ui {

// Until the window's drawing surface is wired, the window shows its
// background only.
void paint_custom(CustomWnd& w, QPainter& painter) {
  (void)w;
  painter.fillRect(painter.viewport(), painter.device() ? Qt::white : Qt::white);
}

}  // namespace platform::ui
