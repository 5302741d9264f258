#include "platform/ui/fixed_client.h"

#include <QLayout>

#include "platform/ui/wnd_qt.h"

namespace platform::ui {

bool fix_client_size(Wnd& w, Size client) {
  QWidget* widget = w.impl().widget;
  if (!widget || client.cx <= 0 || client.cy <= 0) return false;
  if (QLayout* l = widget->layout()) {
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // A fixed-size constraint would shrink the window back to its contents' hint.
    l->setSizeConstraint(QLayout::SetDefaultConstraint);
  }
  widget->setFixedSize(client.cx, client.cy);
  return true;
}

}  // namespace platform::ui
