#include "platform/ui/modal_hooks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPixmap>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/gfx/qt_bridge.h"
#include "platform/ui/app.h"
#include "platform/ui/modal_internal.h"
#include "platform/ui/wnd_qt.h"

namespace platform::ui {

namespace {

std::shared_ptr<ModalHooks>& current() {
  static std::shared_ptr<ModalHooks> h;
  return h;
}

// Counts the events the application delivers, to tell when it is idle.
class EventCounter : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent*) override {
    ++count;
    return false;
  }
};

}  // namespace

void set_modal_hooks(ModalHooks hooks) { current() = std::make_shared<ModalHooks>(std::move(hooks)); }
void clear_modal_hooks() { current().reset(); }
bool modal_hooks_active() { return current() != nullptr; }

namespace detail {

std::shared_ptr<const ModalHooks> hooks() { return current(); }

bool headless() {
  if (current()) return true;
  return QGuiApplication::platformName() == QLatin1String("offscreen");
}

void report_unanswered(const std::string& what) {
  const auto h = hooks();
  if (h && h->unanswered) {
    h->unanswered(what);
    return;
  }
  std::fprintf(stderr, "platform/ui: nobody can answer: %s\n", what.c_str());
  std::abort();
}

}  // namespace detail

void pump_until_idle(int max_rounds) {
  if (!QCoreApplication::instance()) return;
  EventCounter counter;
  QCoreApplication::instance()->installEventFilter(&counter);
  for (int i = 0; i < max_rounds; ++i) {
    counter.count = 0;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (counter.count == 0) break;
  }
  QCoreApplication::instance()->removeEventFilter(&counter);
}

namespace {
// The window's rendering, laid out first when it was never shown.
QPixmap render(const Wnd& w) {
  QWidget* widget = w.impl().widget;
  if (!widget) return {};
  widget->ensurePolished();
  if (QLayout* l = widget->layout()) l->activate();
  if (!widget->isVisible()) widget->adjustSize();
  return widget->grab();
}
}  // namespace

bool save_window_png(const Wnd& w, const std::string& path_cp1252) {
  QPixmap shot = render(w);
  return !shot.isNull() && shot.save(to_q(path_cp1252), "PNG");
}

std::unique_ptr<gfx::Bitmap> grab_window(const Wnd& w) {
  QPixmap shot = render(w);
  return shot.isNull() ? nullptr : gfx::bitmap_from_qimage(shot.toImage());
}

std::unique_ptr<gfx::Bitmap> grab_window_icon(const Wnd& w, Size size) {
  QWidget* widget = w.impl().widget;
  if (!widget) return nullptr;
  QWidget* top = widget->window();
  // Without its own, a window reports the application's icon.
  if (!top->testAttribute(Qt::WA_SetWindowIcon)) return nullptr;
  // What the window system was handed, once the window exists there.
  const QIcon icon = top->windowHandle() ? top->windowHandle()->icon() : top->windowIcon();
  const QPixmap pix = icon.pixmap(QSize(size.cx, size.cy));
  return pix.isNull() ? nullptr : gfx::bitmap_from_qimage(pix.toImage());
}

namespace {
QApplication* g_made_app = nullptr;
}

void ensure_application() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_FONT_DPI", "96");
  static int argc = 1;
  static char name[] = "velmo";
  static char* argv[] = {name, nullptr};
  g_made_app = new QApplication(argc, argv);
  load_toolkit_translations(kProgramLanguage);
}

void close_application() {
  delete g_made_app;
  g_made_app = nullptr;
}

}  // namespace platform::ui
