#include "platform/ui/custom_wnd.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>

#include <string>

#include "platform/ui/custom_wnd_qt.h"
#include "platform/ui/keys_qt.h"
#include "platform/ui/modal_internal.h"
#include "platform/ui/resources.h"
#include "platform/ui/wnd_qt.h"

namespace platform::ui {

namespace {
Point pt(const QPointF& p) { return {static_cast<int32_t>(p.x()), static_cast<int32_t>(p.y())}; }

// The toolkit's events as the handlers take them, for a created window and
// a subclassed one alike.
void mouse_press(CustomWnd& o, QMouseEvent* e) {
  uint32_t f = mk_flags(e->buttons(), e->modifiers());
  Point p = pt(e->position());
  if (e->button() == Qt::LeftButton) CustomWnd::Access::lbd(o, f, p);
  else if (e->button() == Qt::RightButton) CustomWnd::Access::rbd(o, f, p);
  else if (e->button() == Qt::MiddleButton) CustomWnd::Access::mbd(o, f, p);
}

void mouse_release(CustomWnd& o, QMouseEvent* e) {
  uint32_t f = mk_flags(e->buttons(), e->modifiers());
  Point p = pt(e->position());
  if (e->button() == Qt::LeftButton) CustomWnd::Access::lbu(o, f, p);
  else if (e->button() == Qt::RightButton) CustomWnd::Access::rbu(o, f, p);
  else if (e->button() == Qt::MiddleButton) CustomWnd::Access::mbu(o, f, p);
}

void mouse_double_click(CustomWnd& o, QMouseEvent* e) {
  // Only the left button has a double-click handler; others press again.
  if (e->button() == Qt::LeftButton)
    CustomWnd::Access::lbdbl(o, mk_flags(e->buttons(), e->modifiers()), pt(e->position()));
  else mouse_press(o, e);
}

void mouse_move(CustomWnd& o, QMouseEvent* e) {
  CustomWnd::Access::setcursor(o);
  CustomWnd::Access::move(o, mk_flags(e->buttons(), e->modifiers()), pt(e->position()));
}

// Paint, mouse and size events of a subclassed control go to its CustomWnd.
class SubclassFilter : public QObject {
 public:
  explicit SubclassFilter(CustomWnd* owner) : owner_(owner) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = static_cast<QWidget*>(o);
    switch (e->type()) {
      case QEvent::Paint: {
        QPainter painter(w);
        paint_subclassed(*owner_, painter);
        return true;
      }
      // The control itself sees the event only when the handler asked for
      // the default handling (the base handler).
      case QEvent::MouseButtonPress:
        CustomWnd::Access::begin_event(*owner_);
        mouse_press(*owner_, static_cast<QMouseEvent*>(e));
        return !CustomWnd::Access::wants_default(*owner_);
      case QEvent::MouseButtonRelease:
        CustomWnd::Access::begin_event(*owner_);
        mouse_release(*owner_, static_cast<QMouseEvent*>(e));
        return !CustomWnd::Access::wants_default(*owner_);
      case QEvent::MouseButtonDblClick:
        CustomWnd::Access::begin_event(*owner_);
        mouse_double_click(*owner_, static_cast<QMouseEvent*>(e));
        return !CustomWnd::Access::wants_default(*owner_);
      case QEvent::MouseMove:
        CustomWnd::Access::begin_event(*owner_);
        mouse_move(*owner_, static_cast<QMouseEvent*>(e));
        return !CustomWnd::Access::wants_default(*owner_);
      case QEvent::Enter:
        CustomWnd::Access::enter(*owner_);
        return false;
      case QEvent::Leave:
        CustomWnd::Access::leave(*owner_);
        return false;
      case QEvent::Resize:
        CustomWnd::Access::size(*owner_, w->width(), w->height());
        return false;
      default:
        return false;
    }
  }

 private:
  CustomWnd* owner_;
};
}  // namespace

HostWidget::HostWidget(QWidget* parent, CustomWnd* owner) : QWidget(parent), owner_(owner) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void HostWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint_custom(*owner_, painter);
}

void HostWidget::resizeEvent(QResizeEvent*) { CustomWnd::Access::size(*owner_, width(), height()); }
void HostWidget::mousePressEvent(QMouseEvent* e) { mouse_press(*owner_, e); }
void HostWidget::mouseReleaseEvent(QMouseEvent* e) { mouse_release(*owner_, e); }
void HostWidget::mouseDoubleClickEvent(QMouseEvent* e) { mouse_double_click(*owner_, e); }
void HostWidget::mouseMoveEvent(QMouseEvent* e) { mouse_move(*owner_, e); }
void HostWidget::enterEvent(QEnterEvent*) { CustomWnd::Access::enter(*owner_); }
void HostWidget::leaveEvent(QEvent*) { CustomWnd::Access::leave(*owner_); }

void HostWidget::wheelEvent(QWheelEvent* e) {
  int16_t delta = static_cast<int16_t>(e->angleDelta().y());
  if (!CustomWnd::Access::wheel(*owner_, mk_flags(e->buttons(), e->modifiers()), delta, pt(e->globalPosition())))
    e->ignore();
}

void HostWidget::keyPressEvent(QKeyEvent* e) {
  int vk = vk_from_qt(e->key());
  if (vk != 0) CustomWnd::Access::keydown(*owner_, vk, e->isAutoRepeat() ? 1 : 0);
  QString t = e->text();
  if (t.size() == 1 && (t[0].isPrint() || t[0] == '\r' || t[0] == '\b' || t[0] == '\x1b'))
    CustomWnd::Access::chr(*owner_, t[0].unicode());
}

void HostWidget::keyReleaseEvent(QKeyEvent* e) {
  if (e->isAutoRepeat()) return;
  int vk = vk_from_qt(e->key());
  if (vk != 0) CustomWnd::Access::keyup(*owner_, vk, 1);
}

void HostWidget::focusInEvent(QFocusEvent*) { CustomWnd::Access::focusin(*owner_); }
void HostWidget::focusOutEvent(QFocusEvent*) { CustomWnd::Access::focusout(*owner_); }

CustomWnd::CustomWnd() = default;
CustomWnd::~CustomWnd() { impl().release(); }

bool CustomWnd::Create(Wnd* parent, int32_t id, const Rect& r) {
  if (IsWindow()) return false;
  QWidget* pw = parent ? parent->impl().widget.data() : nullptr;
  auto* w = new HostWidget(pw, this);
  impl().attach(w, true);
  impl().id = id;
  impl().parent = parent;
  if (r.Width() > 0 && r.Height() > 0) w->setGeometry(r.left, r.top, r.Width(), r.Height());
  if (pw) w->show();
  return true;
}

bool CustomWnd::SubclassWindow(Wnd& control) {
  QWidget* w = control.impl().widget;
  if (IsWindow() || !w) return false;
  impl().attach(w, false);
  impl().id = control.GetDlgCtrlID();
  impl().parent = control.GetParent();
  auto filter = std::make_unique<SubclassFilter>(this);
  w->installEventFilter(filter.get());
  w->setMouseTracking(true);
  impl().filter = std::move(filter);
  w->update();
  PreSubclassWindow();
  return true;
}

bool CustomWnd::SubclassDlgItem(int32_t id, Wnd* parent) {
  Wnd* control = parent ? parent->GetDlgItem(id) : nullptr;
  return control && SubclassWindow(*control);
}

void CustomWnd::SetCursor(StandardCursor c) {
  QWidget* w = impl().widget;
  if (!w) return;
  Qt::CursorShape s = Qt::ArrowCursor;
  switch (c) {
    case StandardCursor::Arrow: s = Qt::ArrowCursor; break;
    case StandardCursor::Cross: s = Qt::CrossCursor; break;
    case StandardCursor::Wait: s = Qt::WaitCursor; break;
    case StandardCursor::Hand: s = Qt::PointingHandCursor; break;
    case StandardCursor::SizeAll: s = Qt::SizeAllCursor; break;
    case StandardCursor::IBeam: s = Qt::IBeamCursor; break;
    case StandardCursor::No: s = Qt::ForbiddenCursor; break;
  }
  w->setCursor(s);
}

bool CustomWnd::SetCursor(int32_t cursor_id) {
  QWidget* w = impl().widget;
  auto def = resources::cursor(cursor_id);
  if (!def && detail::hooks())  // a program's fault: tests fail on it
    detail::report_unanswered("cursor resource " + std::to_string(cursor_id) + " is missing");
  if (!w || !def) return false;
  auto bytes = resources::bitmap(def->bitmap_id);
  QPixmap pix;
  if (!bytes || !pix.loadFromData(bytes->data(), static_cast<uint>(bytes->size()))) return false;
  w->setCursor(QCursor(pix, def->hot_spot.x, def->hot_spot.y));
  return true;
}

void CustomWnd::OnPaint(gfx::Graphics&) {}
void CustomWnd::OnSize(int32_t, int32_t) {}
void CustomWnd::OnLButtonDown(uint32_t, Point) { Access::want_default(*this); }
void CustomWnd::OnLButtonUp(uint32_t, Point) { Access::want_default(*this); }
void CustomWnd::OnLButtonDblClk(uint32_t, Point) { Access::want_default(*this); }
void CustomWnd::OnRButtonDown(uint32_t, Point) { Access::want_default(*this); }
void CustomWnd::OnRButtonUp(uint32_t, Point) { Access::want_default(*this); }
void CustomWnd::OnMButtonDown(uint32_t, Point) { Access::want_default(*this); }
void CustomWnd::OnMButtonUp(uint32_t, Point) { Access::want_default(*this); }
void CustomWnd::OnMouseMove(uint32_t, Point) { Access::want_default(*this); }
void CustomWnd::OnMouseEnter() {}
void CustomWnd::OnMouseLeave() {}
bool CustomWnd::OnMouseWheel(uint32_t, int16_t, Point) { return false; }
void CustomWnd::OnKeyDown(int, uint32_t) {}
void CustomWnd::OnKeyUp(int, uint32_t) {}
void CustomWnd::OnChar(char16_t) {}
bool CustomWnd::OnSetCursor() { return false; }
void CustomWnd::OnSetFocus() {}
void CustomWnd::OnKillFocus() {}

}  // namespace platform::ui
