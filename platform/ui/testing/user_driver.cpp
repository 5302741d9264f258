#include "platform/ui/testing/user_driver.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QStyleHints>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include "platform/base/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/controls_qt.h"
#include "platform/ui/frame.h"
#include "platform/ui/keys_qt.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/wnd_qt.h"

// The window system's entry points that QtTest uses too: the events go
// through the same queue as a real pointer's and keyboard's.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local,
                                      const QPointF& global, Qt::MouseButtons state,
                                      Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT bool qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace platform::ui::user {

namespace {

// Events carry their own clock: a press within the double-click time of the
// last one at the same point makes a double click, so separate actions are
// spaced well apart.
int& clock() {
  static int t = 1000;
  return t;
}
int tick(int ms) { return clock() += ms; }
Qt::MouseButtons& held() {
  static Qt::MouseButtons b;
  return b;
}

QString describe(const QWidget* w) {
  if (!w) return "a control without a window";
  QString name = w->metaObject()->className();
  if (Wnd* h = wnd_of(w)) name += QString(" id %1").arg(h->GetDlgCtrlID());
  return name;
}

// The widget a user can reach, or a failure saying why not.
QWidget* reachable(QWidget* w) {
  if (!w) {
    ADD_FAILURE() << "user: the control has no window";
    return nullptr;
  }
  if (!w->isVisible() || !w->window()->windowHandle()) {
    ADD_FAILURE() << "user: " << describe(w).toStdString() << " is not shown"
                  << (w->isVisible() ? " (its window has no surface)" : "")
                  << (w->window()->isVisible() ? "" : " (its window is hidden)");
    return nullptr;
  }
  return w;
}

// Brings `w` into view inside the scroll panes that hold it, as the user
// would with their scroll bars.
void scroll_to(QWidget* w) {
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w, 2, 2);
}

// Why the point `local` of `w` cannot be clicked (off its window or
// parent, or another widget over it), or empty when it can.
std::string hidden_at(QWidget* w, const QPoint& local) {
  if (!w->rect().contains(local)) return "outside the control";
  QWidget* top = w->window();
  const QPoint in_top = w->mapTo(top, local);
  if (!top->rect().contains(in_top)) return "outside its window";
  QWidget* hit = top->childAt(in_top);
  if (!hit) hit = top;
  if (hit == w || w->isAncestorOf(hit)) return {};
  return "under " + describe(hit).toStdString();
}

void send_mouse(QWidget* w, const QPoint& local, QEvent::Type type, Qt::MouseButton b,
                Qt::KeyboardModifiers mods, int ms) {
  QWidget* top = w->window();
  QWindow* win = top->windowHandle();
  const QPointF in_top = w->mapTo(top, QPointF(local));
  const QPointF global = w->mapToGlobal(QPointF(local));
  qt_handleMouseEvent(win, in_top, global, held(), b, type, mods, tick(ms));
}

void mouse(QWidget* w, QPoint p, QEvent::Type type, MouseButton b, uint32_t mk, int ms) {
  if (!reachable(w)) return;
  scroll_to(w);
  if (const std::string why = hidden_at(w, p); !why.empty()) {
    ADD_FAILURE() << "user: point (" << p.x() << ", " << p.y() << ") of "
                  << describe(w).toStdString() << " cannot be clicked: " << why;
    return;
  }
  const Qt::MouseButton qb = qt_button(b);
  if (type == QEvent::MouseButtonPress) held() |= qb;
  if (type == QEvent::MouseButtonRelease) held() &= ~qb;
  send_mouse(w, p, type, type == QEvent::MouseMove ? Qt::NoButton : qb, qt_mods_from_mk(mk), ms);
  settle();
}

QWidget* widget_of(const Wnd& w) { return w.impl().widget.data(); }

QPoint centre(const QWidget* w) { return w->rect().center(); }

// The rest of a click after the press: nothing when the press closed the
// window under the pointer (the release then falls on what lies behind).
bool still_there(const QPointer<QWidget>& w) { return w && w->isVisible(); }

void click_widget(QWidget* w, QPoint p, MouseButton b = MouseButton::Left, uint32_t mk = 0) {
  QPointer<QWidget> guard(w);
  mouse(w, p, QEvent::MouseButtonPress, b, mk, 1000);
  if (still_there(guard)) mouse(w, p, QEvent::MouseButtonRelease, b, mk, 20);
  else held() &= ~qt_button(b);
}

void double_click_widget(QWidget* w, QPoint p, uint32_t mk = 0) {
  QPointer<QWidget> guard(w);
  mouse(w, p, QEvent::MouseButtonPress, MouseButton::Left, mk, 1000);
  if (still_there(guard)) mouse(w, p, QEvent::MouseButtonRelease, MouseButton::Left, mk, 10);
  if (still_there(guard)) mouse(w, p, QEvent::MouseButtonPress, MouseButton::Left, mk, 10);
  if (still_there(guard)) mouse(w, p, QEvent::MouseButtonRelease, MouseButton::Left, mk, 10);
  held() &= ~Qt::LeftButton;
}

// Menus and drop lists appear at once, as without the desktop's animations.
void no_animations() {
  static const bool once = [] {
    for (Qt::UIEffect e : {Qt::UI_AnimateMenu, Qt::UI_FadeMenu, Qt::UI_AnimateCombo,
                           Qt::UI_AnimateTooltip, Qt::UI_FadeTooltip})
      QApplication::setEffectEnabled(e, false);
    return true;
  }();
  (void)once;
}

// Handles events until `shown` holds or half a second went by.
template <class F>
bool wait_for(F shown) {
  QElapsedTimer t;
  t.start();
  while (!shown() && t.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return shown();
}

// Waits, handling events, as long as a person is slower than the toolkit's
// guard against a release that belongs to the press which opened a popup.
void wait_past_double_click_time() {
  QElapsedTimer t;
  t.start();
  const int ms = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20;
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The item view's viewport point at the middle of `r`, after scrolling.
void click_in_view(QAbstractItemView* v, const QModelIndex& index, int clicks, uint32_t mk,
                   MouseButton b = MouseButton::Left) {
  v->scrollTo(index);
  settle();
  QRect r = v->visualRect(index);
  // A hidden column (width 0) takes no click: aim at the row's first shown cell.
  for (int c = 0; r.isEmpty() && c < v->model()->columnCount(index.parent()); ++c)
    r = v->visualRect(index.sibling(index.row(), c));
  if (r.isEmpty()) {
    ADD_FAILURE() << "user: row " << index.row() << " of " << describe(v).toStdString()
                  << " has no place on screen";
    return;
  }
  // A little in from the left, where the text is, as a person aims.
  const QPoint p(r.left() + std::min(r.width() / 2, 20), r.center().y());
  if (clicks == 2) double_click_widget(v->viewport(), p, mk);
  else click_widget(v->viewport(), p, b, mk);
}

// The window whose focused control gets the keys, given the focus first.
QWindow* key_window(Wnd& w) {
  QWidget* widget = reachable(widget_of(w));
  if (!widget) return nullptr;
  if (!widget->hasFocus() && widget->focusPolicy() != Qt::NoFocus && !widget->isAncestorOf(QApplication::focusWidget()))
    click_widget(widget, centre(widget));
  QWidget* top = widget->window();
  if (!top->isActiveWindow()) {
    top->activateWindow();
    settle();
  }
  return top->windowHandle();
}

void send_key(QWindow* win, QEvent::Type type, int vk, uint32_t mk, const QString& text) {
  if (!win) return;
  const int k = qt_from_vk(vk);
  qt_handleKeyEvent(win, type, k, qt_mods_from_mk(mk), text, false, 1);
}

QString to_qs(const std::u16string& s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// ---- Mouse on a window

void press(Wnd& w, Point p, MouseButton b, uint32_t mk) {
  mouse(widget_of(w), QPoint(p.x, p.y), QEvent::MouseButtonPress, b, mk, 1000);
}
void release(Wnd& w, Point p, MouseButton b, uint32_t mk) {
  mouse(widget_of(w), QPoint(p.x, p.y), QEvent::MouseButtonRelease, b, mk, 20);
}
void click(Wnd& w, Point p, MouseButton b, uint32_t mk) {
  click_widget(widget_of(w), QPoint(p.x, p.y), b, mk);
}
void double_click(Wnd& w, Point p, uint32_t mk) {
  double_click_widget(widget_of(w), QPoint(p.x, p.y), mk);
}
void move(Wnd& w, Point p, uint32_t mk) {
  mouse(widget_of(w), QPoint(p.x, p.y), QEvent::MouseMove, MouseButton::Left, mk, 15);
}
void drag(Wnd& w, Point from, Point to, MouseButton b, uint32_t mk, int steps) {
  press(w, from, b, mk);
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    Point at{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    move(w, at, mk);
  }
  release(w, to, b, mk);
}
void wheel(Wnd& w, Point p, int delta, uint32_t mk) {
  QWidget* widget = reachable(widget_of(w));
  if (!widget) return;
  const QPointF local(p.x, p.y);
  QWheelEvent e(local, widget->mapToGlobal(local), QPoint(), QPoint(0, delta), held(),
                qt_mods_from_mk(mk), Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &e);
  settle();
}

// ---- Controls

namespace {
// Where a person aims at a control: a check box or radio at its box (its
// free space right of the caption takes no click), anything else at its middle.
QPoint aim(QWidget* w) {
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    const int box = w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w);
    return QPoint(std::min(box / 2 + 1, w->width() / 2), w->height() / 2);
  }
  return centre(w);
}
}  // namespace

void click(Wnd& control, uint32_t mk) {
  if (QWidget* w = widget_of(control)) click_widget(w, aim(w), MouseButton::Left, mk);
  else reachable(nullptr);
}
void double_click(Wnd& control) {
  if (QWidget* w = widget_of(control)) double_click_widget(w, centre(w));
  else reachable(nullptr);
}

void choose(ComboBox& c, int index) {
  auto* combo = widget_as<QComboBox>(c);
  if (!reachable(combo)) return;
  if (index < 0 || index >= combo->count()) {
    ADD_FAILURE() << "user: the combo box has no entry " << index;
    return;
  }
  no_animations();
  // An editable combo opens its list with the arrow at its right end.
  const QPoint arrow(combo->width() - 8, combo->height() / 2);
  click_widget(combo, combo->isEditable() ? arrow : centre(combo));
  QAbstractItemView* view = combo->view();
  if (!wait_for([view] { return view->isVisible(); })) {
    ADD_FAILURE() << "user: the combo box's list did not open";
    return;
  }
  wait_past_double_click_time();
  click_in_view(view, combo->model()->index(index, combo->modelColumn()), 1, 0);
  if (view->isVisible()) ADD_FAILURE() << "user: the combo box's list is still open";
}

void choose(ListBox& l, int row, uint32_t mk) {
  auto* list = widget_as<QListWidget>(l);
  if (!reachable(list)) return;
  if (row < 0 || row >= list->count()) {
    ADD_FAILURE() << "user: the list box has no row " << row;
    return;
  }
  click_in_view(list, list->model()->index(row, 0), 1, mk);
}

void double_click_row(ListBox& l, int row) {
  auto* list = widget_as<QListWidget>(l);
  if (!reachable(list)) return;
  if (row < 0 || row >= list->count()) {
    ADD_FAILURE() << "user: the list box has no row " << row;
    return;
  }
  click_in_view(list, list->model()->index(row, 0), 2, 0);
}

void choose(TabCtrl& t, int index) {
  auto* bar = widget_as<QTabBar>(t);
  if (!reachable(bar)) return;
  if (index < 0 || index >= bar->count()) {
    ADD_FAILURE() << "user: the tab strip has no tab " << index;
    return;
  }
  // The strip's scroll arrows, while the tab is off its visible part.
  for (int tries = 0; tries < 4 * bar->count(); ++tries) {
    const QRect r = bar->tabRect(index);
    QToolButton* arrow = nullptr;
    for (QToolButton* b : bar->findChildren<QToolButton*>()) {
      if (!b->isVisible()) continue;
      const bool left = b->arrowType() == Qt::LeftArrow;
      if (left && r.left() < 0) arrow = b;
      if (!left && b->arrowType() == Qt::RightArrow && r.right() >= b->geometry().left()) arrow = b;
    }
    if (!arrow) {
      click_widget(bar, r.center());
      return;
    }
    click_widget(arrow, centre(arrow));
  }
  ADD_FAILURE() << "user: tab " << index << " never came into view";
}

namespace {
QTreeWidget* tree_of(ListCtrl& l) { return reachable(widget_as<QTreeWidget>(l)) ? widget_as<QTreeWidget>(l) : nullptr; }

void click_list_item(ListCtrl& l, int item, int sub_item, int clicks, uint32_t mk, MouseButton b) {
  QTreeWidget* v = tree_of(l);
  if (!v) return;
  if (item < 0) {
    // Below the last row, inside the list.
    QWidget* vp = v->viewport();
    int y = vp->height() - 3;
    if (v->topLevelItemCount() > 0) {
      const QRect last = v->visualItemRect(v->topLevelItem(v->topLevelItemCount() - 1));
      if (last.bottom() + 4 < vp->height()) y = last.bottom() + 3;
      else {
        ADD_FAILURE() << "user: the list has no empty space below its rows";
        return;
      }
    }
    if (clicks == 2) double_click_widget(vp, QPoint(10, y), mk);
    else click_widget(vp, QPoint(10, y), b, mk);
    return;
  }
  if (item >= v->topLevelItemCount()) {
    ADD_FAILURE() << "user: the list has no row " << item;
    return;
  }
  click_in_view(v, v->model()->index(item, std::max(sub_item, 0)), clicks, mk, b);
}
}  // namespace

void click_item(ListCtrl& l, int item, int sub_item, uint32_t mk) {
  click_list_item(l, item, sub_item, 1, mk, MouseButton::Left);
}
void double_click_item(ListCtrl& l, int item, int sub_item) {
  click_list_item(l, item, sub_item, 2, 0, MouseButton::Left);
}
void right_click_item(ListCtrl& l, int item, int sub_item) {
  click_list_item(l, item, sub_item, 1, 0, MouseButton::Right);
}

void click_header(ListCtrl& l, int column, uint32_t mk) {
  QTreeWidget* v = tree_of(l);
  if (!v) return;
  QHeaderView* h = v->header();
  if (column < 0 || column >= v->columnCount() || h->isHidden()) {
    ADD_FAILURE() << "user: the list shows no header for column " << column;
    return;
  }
  if (v->topLevelItemCount() > 0) v->scrollTo(v->model()->index(0, column));
  const int x = h->sectionViewportPosition(column) + h->sectionSize(column) / 2;
  click_widget(h->viewport(), QPoint(x, h->height() / 2), MouseButton::Left, mk);
}

void click_check(ListCtrl& l, int item) {
  QTreeWidget* v = tree_of(l);
  if (!v) return;
  if (item < 0 || item >= v->topLevelItemCount()) {
    ADD_FAILURE() << "user: the list has no row " << item;
    return;
  }
  const QModelIndex index = v->model()->index(item, 0);
  v->scrollTo(index);
  settle();
  const QRect r = v->visualRect(index);
  // The check box sits at the left of the first cell, after the margin.
  const int margin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
  const int box = v->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v);
  click_widget(v->viewport(), QPoint(r.left() + margin + box / 2, r.center().y()));
}

void click_spin(SpinButtonCtrl& s, int delta) {
  QWidget* w = reachable(widget_of(s));
  if (!w) return;
  const Qt::ArrowType want = delta > 0 ? Qt::UpArrow : Qt::DownArrow;
  for (QToolButton* b : w->findChildren<QToolButton*>()) {
    if (b->arrowType() != want) continue;
    for (int i = 0; i < std::abs(delta); ++i) click_widget(b, centre(b));
    return;
  }
  ADD_FAILURE() << "user: the spin button has no arrow";
}

void click_toolbar(ToolBar& t, int32_t id) {
  auto* bar = qobject_cast<QToolBar*>(widget_of(t.window()));
  if (!reachable(bar)) return;
  for (QAction* a : bar->actions()) {
    if (a->property("velmo_cmd").toInt() != id) continue;
    QWidget* b = bar->widgetForAction(a);
    if (!b || !b->isVisible()) {
      ADD_FAILURE() << "user: the button of command " << id << " is not shown";
      return;
    }
    click_widget(b, centre(b));
    return;
  }
  ADD_FAILURE() << "user: the toolbar has no button of command " << id;
}

namespace {
QString plain(QString s) {
  s.remove('&');
  const int tab = s.indexOf('\t');
  return tab >= 0 ? s.left(tab) : s;
}
QAction* find_action(const QList<QAction*>& acts, const QString& text) {
  for (QAction* a : acts)
    if (!a->isSeparator() && plain(a->text()) == text) return a;
  return nullptr;
}
}  // namespace

bool choose_menu(Wnd& window, const std::vector<std::u16string>& path) {
  QWidget* mw = reachable(widget_of(window));
  if (!mw || path.empty()) return false;
  auto* main = qobject_cast<QMainWindow*>(mw);
  QMenuBar* bar = main ? main->menuBar() : mw->findChild<QMenuBar*>();
  if (!bar || !bar->isVisible()) {
    ADD_FAILURE() << "user: " << describe(mw).toStdString() << " shows no menu bar";
    return false;
  }
  QAction* top = find_action(bar->actions(), to_qs(path[0]));
  if (!top || !top->menu()) {
    ADD_FAILURE() << "user: the menu bar has no menu " << to_qs(path[0]).toStdString();
    return false;
  }
  no_animations();
  if (!mw->isActiveWindow()) {
    mw->activateWindow();
    wait_for([mw] { return mw->isActiveWindow(); });
  }
  QMenu* menu = top->menu();
  click_widget(bar, bar->actionGeometry(top).center());
  for (size_t i = 1; i < path.size(); ++i) {
    if (!wait_for([menu] { return menu->isVisible(); })) {
      ADD_FAILURE() << "user: the menu " << to_qs(path[i - 1]).toStdString() << " did not open";
      return false;
    }
    QAction* a = find_action(menu->actions(), to_qs(path[i]));
    if (!a) {
      ADD_FAILURE() << "user: the menu has no item " << to_qs(path[i]).toStdString();
      menu->close();
      return false;
    }
    wait_past_double_click_time();
    const QPoint at = menu->actionGeometry(a).center();
    if (a->menu()) {
      mouse(menu, at, QEvent::MouseMove, MouseButton::Left, 0, 15);
      click_widget(menu, at);
      menu = a->menu();
      continue;
    }
    click_widget(menu, at);
  }
  // A greyed item leaves its menu open: the user closes it with Escape.
  for (int presses = 0; presses < 8; ++presses) {
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!open) break;
    qt_handleKeyEvent(open->windowHandle(), QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), false, 1);
    qt_handleKeyEvent(open->windowHandle(), QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), false, 1);
    settle();
  }
  return true;
}

// ---- Keys

void key_down(Wnd& w, int vk, uint32_t mk) {
  send_key(key_window(w), QEvent::KeyPress, vk, mk, QString());
  settle();
}
void key_up(Wnd& w, int vk, uint32_t mk) {
  QWidget* widget = widget_of(w);
  if (!widget) return;  // the key down may have closed the window
  send_key(widget->window()->windowHandle(), QEvent::KeyRelease, vk, mk, QString());
  settle();
}
void key(Wnd& w, int vk, uint32_t mk) {
  QPointer<QWidget> guard(widget_of(w));
  QWindow* win = key_window(w);
  if (!win) return;
  QString text;
  if (vk == VK_RETURN) text = "\r";
  else if (vk == VK_SPACE) text = " ";
  send_key(win, QEvent::KeyPress, vk, mk, text);
  settle();
  if (guard && guard->window()->windowHandle())
    send_key(guard->window()->windowHandle(), QEvent::KeyRelease, vk, mk, text);
  settle();
}

void type(Wnd& w, const std::u16string& text) {
  QWindow* win = key_window(w);
  if (!win) return;
  for (char16_t ch : text) {
    const QString s(QChar(static_cast<ushort>(ch)));
    const QChar up = s.at(0).toUpper();
    int k = (up.unicode() >= 'A' && up.unicode() <= 'Z') || (up.unicode() >= '0' && up.unicode() <= '9')
                ? up.unicode()
                : 0;
    if (ch == u' ') k = Qt::Key_Space;
    const Qt::KeyboardModifiers mods =
        s.at(0).isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    qt_handleKeyEvent(win, QEvent::KeyPress, k, mods, s, false, 1);
    qt_handleKeyEvent(win, QEvent::KeyRelease, k, mods, s, false, 1);
  }
  settle();
}
void type(Wnd& w, const std::string& cp1252) { type(w, cp1252_to_utf16(cp1252)); }

void type_into(Wnd& edit, const std::u16string& text) {
  QWidget* w = reachable(widget_of(edit));
  if (!w) return;
  click_widget(w, centre(w));
  if (qobject_cast<QPlainTextEdit*>(w)) {
    key(edit, 'A', MK_CONTROL);
  } else {
    key(edit, VK_END);
    key(edit, VK_HOME, MK_SHIFT);
  }
  if (text.empty()) key(edit, VK_DELETE);
  else type(edit, text);
}
void type_into(Wnd& edit, const std::string& cp1252) { type_into(edit, cp1252_to_utf16(cp1252)); }

}  // namespace platform::ui::user
