#include "platform/gfx/screen.h"

#include "platform/gfx/font.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::gfx {
namespace {

const QScreen* real_screen() {
  if (!QGuiApplication::instance()) return nullptr;
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return nullptr;
  return QGuiApplication::primaryScreen();
}

}  // namespace

double screen_dpi_x() {
  const QScreen* s = real_screen();
  return s ? s->logicalDotsPerInchX() : kDefaultDpi;
}

double screen_dpi_y() {
  const QScreen* s = real_screen();
  return s ? s->logicalDotsPerInchY() : kDefaultDpi;
}

}  // namespace platform::gfx
