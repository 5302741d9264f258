#include "platform/gfx/qt_bridge.h"
#include "platform/ui/custom_wnd_qt.h"
#include "platform/ui/dialog_template.h"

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

void paint_subclassed(CustomWnd& w, QPainter& painter) {
  {
    gfx::Graphics g = gfx::graphics_over(painter);
    CustomWnd::Access::paint(w, g);
  }
  QPaintDevice* dev = painter.device();
  if (!dev) return;
  const int right = dev->width() - 1, bottom = dev->height() - 1;
  painter.save();
  painter.setBrush(Qt::NoBrush);
  if (w.GetExStyle() & WS_EX_STATICEDGE) {  // sunken: shadow above and left, light below and right
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
  }
  if (w.GetStyle() & WS_BORDER) {
    painter.setPen(QColor(0, 0, 0));
    painter.drawRect(0, 0, right, bottom);
  }
  painter.restore();
}

}  // namespace platform::ui
