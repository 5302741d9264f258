#include "platform/ui/wnd.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVariant>

#include "platform/base/codepage.h"
#include "platform/ui/app.h"
#include "platform/ui/resources.h"
#include "platform/ui/wnd_qt.h"

namespace platform::ui {

namespace {
constexpr const char* kWndProperty = "velmo_wnd";
}

QString to_q(const std::u16string& s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}
QString to_q(const std::string& cp1252) { return to_q(cp1252_to_utf16(cp1252)); }
std::u16string to_u16(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}
std::string to_cp(const QString& s) { return utf16_to_cp1252(to_u16(s)); }

struct ManualTimerClock::Entry {
  WndImpl* impl;
  uint32_t id;
  uint32_t interval;
  uint64_t due;
};

namespace {
ManualTimerClock* g_timer_clock = nullptr;
}  // namespace

void ManualTimerClock::forget(WndImpl* impl, uint32_t id, bool every_id) {
  if (!g_timer_clock) return;
  std::erase_if(g_timer_clock->entries_,
                [&](const Entry& x) { return x.impl == impl && (every_id || x.id == id); });
}

ManualTimerClock::ManualTimerClock() { g_timer_clock = this; }
ManualTimerClock::~ManualTimerClock() {
  if (g_timer_clock == this) g_timer_clock = nullptr;
}
size_t ManualTimerClock::PendingTimers() const { return entries_.size(); }

void ManualTimerClock::Advance(uint32_t ms) {
  const uint64_t end = now_ + ms;
  for (;;) {
    auto next = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->due <= end && (next == entries_.end() || it->due < next->due)) next = it;
    if (next == entries_.end()) break;
    now_ = next->due;
    next->due += next->interval > 0 ? next->interval : 1;
    WndImpl* impl = next->impl;
    const uint32_t id = next->id;
    impl->fire_timer(id);  // may kill or set timers
  }
  now_ = end;
}

WndImpl::WndImpl(Wnd* s) : self(s), poster(std::make_unique<QObject>()) {}

WndImpl::~WndImpl() { release(); }

void WndImpl::attach(QWidget* w, bool owns, bool primary) {
  release();
  widget = w;
  owns_widget = owns;
  if (w && primary) w->setProperty(kWndProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(self)));
}

void WndImpl::release() {
  timers.clear();
  ManualTimerClock::forget(this, 0, true);
  filter.reset();  // a deleted filter leaves the widget's filter list
  if (!widget) return;
  ++window_generation;
  QWidget* w = widget.data();
  widget = nullptr;
  if (w->property(kWndProperty).value<quintptr>() == reinterpret_cast<quintptr>(self))
    w->setProperty(kWndProperty, QVariant());
  if (owns_widget) delete w;
  owns_widget = false;
}

Wnd* wnd_of(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    QVariant v = w->property(kWndProperty);
    if (v.isValid()) return reinterpret_cast<Wnd*>(v.value<quintptr>());
  }
  return nullptr;
}

Wnd* primary_wnd(const QWidget* w) {
  QVariant v = w ? w->property(kWndProperty) : QVariant();
  return v.isValid() ? reinterpret_cast<Wnd*>(v.value<quintptr>()) : nullptr;
}

void notify_parent(Wnd& control, int32_t code, Notify n) {
  n.id = control.GetDlgCtrlID();
  n.code = code;
  if (Wnd* own = primary_wnd(control.impl().widget); own && own->OnChildNotify(n)) return;
  Wnd* target = control.impl().parent;
  if (!target) return;
  CmdMsg msg;
  msg.id = n.id;
  msg.code = code;
  msg.notify = &n;
  target->OnCmdMsg(msg);
}

Wnd::Wnd() : impl_(std::make_unique<WndImpl>(this)) {}
Wnd::~Wnd() {
  // The application must not go on handing out a main window that is gone.
  if (WinApp* app = AfxGetApp(); app && app->main_wnd() == this) app->set_main_wnd(nullptr);
}

namespace {
constexpr const char* kStyleProperty = "velmo_style";
constexpr const char* kExStyleProperty = "velmo_ex_style";
uint32_t style_bits(const QWidget* w, const char* name) {
  return w ? w->property(name).toUInt() : 0;
}
void change_bits(QWidget* w, const char* name, uint32_t remove, uint32_t add) {
  if (!w) return;
  w->setProperty(name, (style_bits(w, name) & ~remove) | add);
  w->update();
}
}  // namespace

void set_window_styles(QWidget* w, uint32_t style, uint32_t ex_style) {
  w->setProperty(kStyleProperty, style);
  w->setProperty(kExStyleProperty, ex_style);
}

uint32_t Wnd::GetStyle() const { return style_bits(impl_->widget, kStyleProperty); }
uint32_t Wnd::GetExStyle() const { return style_bits(impl_->widget, kExStyleProperty); }
void Wnd::ModifyStyle(uint32_t remove, uint32_t add) {
  change_bits(impl_->widget, kStyleProperty, remove, add);
}
void Wnd::ModifyStyleEx(uint32_t remove, uint32_t add) {
  change_bits(impl_->widget, kExStyleProperty, remove, add);
}

WindowFont Wnd::GetFont() const {
  WindowFont f;
  QWidget* w = impl_->widget;
  QFont q = w ? w->font() : QApplication::font();
  f.family = to_u16(q.family());
  f.pixel_height = q.pixelSize() > 0 ? q.pixelSize() : qRound(q.pointSizeF() * 96.0 / 72.0);
  f.weight = q.weight();
  f.italic = q.italic();
  f.underline = q.underline();
  return f;
}

void Wnd::NotifyParent(int32_t code, Notify n) { notify_parent(*this, code, std::move(n)); }
bool Wnd::OnChildNotify(Notify&) { return false; }
void Wnd::PreSubclassWindow() {}

bool Wnd::IsWindow() const { return impl_->widget != nullptr; }
int32_t Wnd::GetDlgCtrlID() const { return impl_->id; }
Wnd* Wnd::GetParent() const { return impl_->parent; }

void Wnd::ShowWindow(bool show) {
  if (QWidget* w = impl_->widget) w->setVisible(show);
}
void Wnd::ShowMaximized() {
  if (QWidget* w = impl_->widget) w->window()->showMaximized();
}
void Wnd::ShowMinimized() {
  if (QWidget* w = impl_->widget) w->window()->showMinimized();
}
bool Wnd::IsIconic() const {
  QWidget* w = impl_->widget;
  return w && (w->window()->windowState() & Qt::WindowMinimized);
}
void Wnd::RestoreWindow() {
  QWidget* w = impl_->widget;
  if (!w) return;
  QWidget* top = w->window();
  // Back to the state it had before it was minimised.
  top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
  top->show();
}
void Wnd::SetMinTrackSize(Size s) {
  if (QWidget* w = impl_->widget) w->window()->setMinimumSize(s.cx, s.cy);
}
bool Wnd::SetIcon(int32_t icon_id) {
  QWidget* w = impl_->widget;
  const auto bytes = resources::icon(icon_id);
  QPixmap pix;
  if (!w || !bytes || !pix.loadFromData(bytes->data(), static_cast<uint>(bytes->size())))
    return false;
  w->window()->setWindowIcon(QIcon(pix));
  return true;
}
void Wnd::SetToolTip(const std::u16string& text) {
  if (QWidget* w = impl_->widget) w->setToolTip(to_q(text));
}
std::u16string Wnd::GetToolTip() const {
  QWidget* w = impl_->widget;
  return w ? to_u16(w->toolTip()) : std::u16string();
}
bool Wnd::IsWindowVisible() const {
  QWidget* w = impl_->widget;
  return w && w->isVisible();
}
void Wnd::EnableWindow(bool enable) {
  if (QWidget* w = impl_->widget) w->setEnabled(enable);
}
bool Wnd::IsWindowEnabled() const {
  QWidget* w = impl_->widget;
  return w && w->isEnabled();
}

void Wnd::SetWindowText(const std::string& cp1252) { SetWindowText(cp1252_to_utf16(cp1252)); }
void Wnd::SetWindowText(const std::u16string& text) {
  QWidget* w = impl_->widget;
  if (!w) return;
  QString t = to_q(text);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    // A multi-line edit sends no EN_CHANGE for text set by the program.
    QSignalBlocker quiet(pe);
    pe->setPlainText(t);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
  else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->isEditable()) {
      QSignalBlocker quiet(c);
      c->setEditText(t);
    }
    else c->setCurrentIndex(c->findText(t));
  } else w->setWindowTitle(t);
}
std::string Wnd::GetWindowText() const { return utf16_to_cp1252(GetWindowTextW()); }
std::u16string Wnd::GetWindowTextW() const {
  QWidget* w = impl_->widget;
  if (!w) return {};
  QString t;
  if (auto* e = qobject_cast<QLineEdit*>(w)) t = e->text();
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) t = pe->toPlainText();
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) t = b->text();
  else if (auto* l = qobject_cast<QLabel*>(w)) t = l->text();
  else if (auto* g = qobject_cast<QGroupBox*>(w)) t = g->title();
  else if (auto* c = qobject_cast<QComboBox*>(w)) t = c->currentText();
  else t = w->windowTitle();
  return to_u16(t);
}

void Wnd::MoveWindow(const Rect& r) {
  if (QWidget* w = impl_->widget) w->setGeometry(r.left, r.top, r.Width(), r.Height());
}
void Wnd::SetPosition(Point p) {
  if (QWidget* w = impl_->widget) w->move(p.x, p.y);
}
Rect Wnd::GetWindowRect() const {
  QWidget* w = impl_->widget;
  if (!w) return {};
  QPoint tl = w->isWindow() ? w->frameGeometry().topLeft() : w->mapToGlobal(QPoint(0, 0));
  QSize sz = w->isWindow() ? w->frameGeometry().size() : w->size();
  return {tl.x(), tl.y(), tl.x() + sz.width(), tl.y() + sz.height()};
}
Rect Wnd::GetClientRect() const {
  QWidget* w = impl_->widget;
  if (!w) return {};
  return {0, 0, w->width(), w->height()};
}
Point Wnd::ScreenToClient(Point p) const {
  QWidget* w = impl_->widget;
  if (!w) return p;
  QPoint q = w->mapFromGlobal(QPoint(p.x, p.y));
  return {q.x(), q.y()};
}
Point Wnd::ClientToScreen(Point p) const {
  QWidget* w = impl_->widget;
  if (!w) return p;
  QPoint q = w->mapToGlobal(QPoint(p.x, p.y));
  return {q.x(), q.y()};
}

void Wnd::SetFocus() {
  if (QWidget* w = impl_->widget) w->setFocus(Qt::OtherFocusReason);
}
bool Wnd::HasFocus() const {
  QWidget* w = impl_->widget;
  return w && w->hasFocus();
}
void Wnd::BringWindowToTop() {
  if (QWidget* w = impl_->widget) {
    QWidget* top = w->window();
    top->raise();
    top->activateWindow();
  }
}
bool Wnd::IsActiveWindow() const {
  QWidget* w = impl_->widget;
  return w && w->window()->isActiveWindow();
}
void Wnd::SetTopMost(bool on) {
  QWidget* w = impl_->widget;
  if (!w) return;
  QWidget* top = w->window();
  bool visible = top->isVisible();
  top->setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (visible) top->show();  // changing flags hides a window
}

void Wnd::SetTimer(uint32_t id, uint32_t ms) {
  if (g_timer_clock) {
    ManualTimerClock::forget(impl_.get(), id, false);
    g_timer_clock->entries_.push_back(
        {impl_.get(), id, ms, g_timer_clock->now_ + (ms > 0 ? ms : 1)});
    return;
  }
  auto& slot = impl_->timers[id];
  if (!slot) {
    slot = std::make_unique<QTimer>();
    WndImpl* impl = impl_.get();
    QObject::connect(slot.get(), &QTimer::timeout, [impl, id] { impl->fire_timer(id); });
  }
  slot->start(static_cast<int>(ms));
}
void Wnd::KillTimer(uint32_t id) {
  ManualTimerClock::forget(impl_.get(), id, false);
  impl_->timers.erase(id);
}
void Wnd::OnTimer(uint32_t) {}

namespace {
// A list, tree or multi-line edit draws its rows in its viewport, which a
// repaint of the control alone leaves as it was.
QWidget* viewport_of(QWidget* w) {
  auto* area = qobject_cast<QAbstractScrollArea*>(w);
  return area ? area->viewport() : nullptr;
}
}  // namespace

void Wnd::Invalidate() {
  if (QWidget* w = impl_->widget) {
    w->update();
    if (QWidget* v = viewport_of(w)) v->update();
  }
}
void Wnd::UpdateWindow() {
  if (QWidget* w = impl_->widget) {
    w->repaint();
    if (QWidget* v = viewport_of(w)) v->repaint();
  }
}
void Wnd::SetRedraw(bool on) {
  if (QWidget* w = impl_->widget) {
    w->setUpdatesEnabled(on);
    if (on) {
      w->update();
      if (QWidget* v = viewport_of(w)) v->update();
    }
  }
}

void Wnd::DestroyWindow() { impl_->release(); }

Wnd* Wnd::GetDlgItem(int32_t) const { return nullptr; }

bool Wnd::PostMessage(uint32_t message, uint64_t w, int64_t l) {
  WndImpl* impl = impl_.get();
  const uint32_t generation = impl->window_generation.load();
  return QMetaObject::invokeMethod(
      impl->poster.get(), [impl, generation, message, w, l] { impl->deliver(generation, message, w, l); },
      Qt::QueuedConnection);
}

int64_t Wnd::SendMessage(uint32_t message, uint64_t w, int64_t l) { return WindowProc(message, w, l); }

int64_t Wnd::WindowProc(uint32_t message, uint64_t w, int64_t l) {
  int64_t ret = 0;
  DispatchMessageEntry(message, w, l, &ret);
  return ret;
}

}  // namespace platform::ui
