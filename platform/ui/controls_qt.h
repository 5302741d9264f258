// Toolkit side of the controls: internal to platform/ui.
//
// make_control builds the widget of one template entry inside `parent`, with
// the typed handle that addresses it; the widget belongs to the parent
// widget's tree, the handle to the caller. Notifications go to `target`.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "platform/ui/dialog_template.h"
#include "platform/ui/wnd_qt.h"

class QButtonGroup;
class QTreeWidget;

namespace platform::ui {

struct BuildContext {
  Wnd* target = nullptr;      // receives notifications
  Wnd* previous = nullptr;    // the control built just before (spin buddies)
  QButtonGroup* radios = nullptr;  // the open radio group, if any
};

std::unique_ptr<Wnd> make_control(const ControlDef& def, QWidget* parent, BuildContext& ctx);

// A BS_OWNERDRAW push button (owner_draw_button.cpp).
QWidget* make_owner_draw_button(const QString& caption, QWidget* parent);

// The report list view (list_ctrl.cpp).
std::unique_ptr<Wnd> make_list_view(const ControlDef& def, QWidget* parent);

// The widget behind a handle as type W, or nullptr.
template <class W>
W* widget_as(const Wnd& h) {
  return dynamic_cast<W*>(h.impl().widget.data());
}


}  // namespace platform::ui
