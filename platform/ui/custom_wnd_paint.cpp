#include "platform/gfx/qt_bridge.h"
#include "platform/ui/custom_wnd_qt.h"

namespace platform::ui {

// The window starts each paint from its palette's background, as an erased
// window does, then the handler draws over it.
void paint_custom(CustomWnd& w, QPainter& painter) {
  if (QPaintDevice* dev = painter.device()) {
    auto* widget = dynamic_cast<QWidget*>(dev);
    painter.fillRect(0, 0, dev->width(), dev->height(),
                     widget ? widget->palette().color(QPalette::Window) : QColor(Qt::white));
  }
  gfx::Graphics g = gfx::graphics_over(painter);
  CustomWnd::Access::paint(w, g);
}

}  // namespace platform::ui
