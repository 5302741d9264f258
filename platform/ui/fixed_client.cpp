#include "platform/ui/fixed_client.h"

#include <QLayout>

#include "platform/ui/wnd_qt.h"

namespace platform::ui {
namespace {

QWidget* fill_client(Wnd& w, Size client) {
  QWidget* widget = w.impl().widget;
  if (!widget || client.cx <= 0 || client.cy <= 0) return nullptr;
  if (QLayout* l = widget->layout()) {
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // A fixed-size constraint would shrink the window back to its contents' hint.
    l->setSizeConstraint(QLayout::SetDefaultConstraint);
  }
  return widget;
}

}  // namespace

bool fix_client_size(Wnd& w, Size client) {
  QWidget* widget = fill_client(w, client);
  if (widget) widget->setFixedSize(client.cx, client.cy);
  return widget != nullptr;
}

bool size_client(Wnd& w, Size client) {
  QWidget* widget = fill_client(w, client);
  // The toolkit holds the size within the window's minimum and maximum.
  if (widget) widget->resize(client.cx, client.cy);
  return widget != nullptr;
}

}  // namespace platform::ui
