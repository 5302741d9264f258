// The bars of a dialog that is a program's main window: its menu bar, its
// window menu and the toolbars docked at its edges.

#include <QLayout>
#include <QMenu>
#include <QToolBar>

#include <algorithm>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_bars_qt.h"
#include "platform/ui/frame.h"
#include "platform/ui/menu_qt.h"
#include "platform/ui/wnd_qt.h"

namespace platform::ui {

QMenuBar* DialogBars::menu_bar() {
  QWidget* dw = dialog.impl().widget;
  if (bar || !dw) return bar;
  bar = new QMenuBar(dw);
  // In the window, whatever the desktop does with menu bars of its own.
  bar->setNativeMenuBar(false);
  if (QLayout* l = dw->layout()) l->setMenuBar(bar);
  place_menu_bar();
  bar->show();
  return bar;
}

void DialogBars::place_menu_bar() {
  QWidget* dw = dialog.impl().widget;
  if (!bar || !dw || dw->layout()) return;
  bar->setGeometry(0, 0, dw->width(),
                   bar->heightForWidth(dw->width()) > 0 ? bar->heightForWidth(dw->width())
                                                        : bar->sizeHint().height());
}

int DialogBars::menu_height() const { return bar ? bar->geometry().bottom() + 1 : 0; }

namespace {

// Each popup offers its items to the dialog's update handlers as it opens.
void update_on_show(Menu& menu, Dialog& d) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    Menu* sub = menu.GetSubMenu(i);
    if (!sub) continue;
    QMenu* q = sub->impl().menu;
    QObject::connect(q, &QMenu::aboutToShow, q, [sub, &d] {
      std::vector<QAction*> acts;
      sub->impl().collect(acts);
      for (QAction* a : acts) update_action(a, d, false);
    });
  }
}

}  // namespace

bool Dialog::SetMenu(int32_t menu_id) {
  if (!IsWindow()) return false;
  if (!bars_) bars_ = std::make_unique<DialogBars>(*this);
  if (bars_->menu) return false;
  auto menu = std::make_unique<Menu>();
  if (!menu->LoadMenu(menu_id)) return false;
  set_menu_sink(menu->impl(), [this](int32_t id) {
    CmdMsg m;
    m.id = id;
    OnCmdMsg(m);
  });
  update_on_show(*menu, *this);
  QMenuBar* bar = bars_->menu_bar();
  for (QAction* a : menu->impl().menu->actions()) bar->addAction(a);
  bars_->menu = std::move(menu);
  bars_->place_menu_bar();
  return true;
}

Menu* Dialog::GetMenu() const { return bars_ ? bars_->menu.get() : nullptr; }

Menu* Dialog::GetSystemMenu() {
  if (!IsWindow()) return nullptr;
  if (!bars_) bars_ = std::make_unique<DialogBars>(*this);
  if (bars_->system_menu) return bars_->system_menu.get();
  auto menu = std::make_unique<Menu>();
  menu->LoadMenu(MenuDef{});
  set_menu_sink(menu->impl(), [this](int32_t id) { OnSysCommand(static_cast<uint32_t>(id), 0); });
  QMenuBar* bar = bars_->menu_bar();
  QWidget* dw = impl().widget;
  auto* button = new QToolButton(bar);
  button->setAutoRaise(true);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setIcon(dw->windowIcon());
  button->setMenu(menu->impl().menu);
  QObject::connect(dw, &QWidget::windowIconChanged, button,
                   [button](const QIcon& icon) { button->setIcon(icon); });
  bar->setCornerWidget(button, Qt::TopLeftCorner);
  button->show();
  bars_->window_button = button;
  bars_->system_menu = std::move(menu);
  bars_->place_menu_bar();
  return bars_->system_menu.get();
}

Rect Dialog::RepositionBars() {
  QWidget* dw = impl().widget;
  if (!dw) return {};
  if (bars_) bars_->place_menu_bar();
  if (QLayout* l = dw->layout()) l->activate();
  const int top = bars_ ? bars_->menu_height() : 0;
  const int height = std::max(0, dw->height() - top);
  int left = 0, right = dw->width();
  for (QToolBar* tb : dw->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
    const int side = tb->property(kDockProperty).toInt();
    if (side == 0 || tb->isHidden()) continue;
    const int w = tb->sizeHint().width();
    if (side == static_cast<int>(ToolBar::Dock::Left)) {
      tb->setGeometry(left, top, w, height);
      left += w;
    } else {
      right -= w;
      tb->setGeometry(right, top, w, height);
    }
  }
  return {left, top, std::max(left, right), top + height};
}

void Dialog::OnSysCommand(uint32_t, int64_t) {}

}  // namespace platform::ui
