// Caches behind string drawing. A map frame draws thousands of short labels
// with a handful of fonts, and the same labels again on the next frame:
// resolving the family, building the QFont and shaping each text every call
// cost more than filling the shapes. Per thread, as painting is; bounded.
#include "platform/gfx/qt_internal.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace platform::gfx {
namespace {

constexpr size_t kMaxFonts = 64;
constexpr size_t kMaxRunsPerFont = 8192;

using font_key = std::tuple<std::u16string, int32_t, double, double, bool>;

// A 1 x 1 image at the target's resolution, so that measuring and shaping
// see the font at the size it is drawn.
QImage device_at(double dpi) {
  QImage img(1, 1, QImage::Format_ARGB32);
  const int per_meter = int(std::lround(dpi / 0.0254));
  img.setDotsPerMeterX(per_meter);
  img.setDotsPerMeterY(per_meter);
  return img;
}

// Set once the thread's cache is destroyed: an application object that
// outlives it (a static one) must not touch it.
thread_local bool fonts_gone = false;

struct font_cache {
  ~font_cache() { fonts_gone = true; }
  std::map<font_key, cached_font> map;
};

std::map<font_key, cached_font>& fonts() {
  thread_local font_cache cache;
  return cache.map;
}

thread_local const QCoreApplication* bound_app = nullptr;

void drop_fonts() {
  if (!fonts_gone) fonts().clear();
  bound_app = nullptr;
}

// Fonts belong to the application object that made them: the cache goes
// with it and starts afresh under a new one.
void bind_to_application() {
  const QCoreApplication* app = QCoreApplication::instance();
  if (app == bound_app) return;
  fonts().clear();
  bound_app = app;
  if (app) qAddPostRoutine(drop_fonts);
}

}  // namespace

const cached_font& font_of(std::u16string_view family, int32_t style, double em_px,
                           double device_dpi, bool anti_aliased) {
  bind_to_application();
  auto& cache = fonts();
  font_key key{std::u16string(family), style, em_px, device_dpi, anti_aliased};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() >= kMaxFonts) cache.clear();
  QFont f = qfont(family, style, em_px, device_dpi);
  if (!anti_aliased) f.setStyleStrategy(QFont::NoAntialias);
  QImage device = device_at(device_dpi);
  QFontMetricsF metrics(f, &device);
  return cache.try_emplace(std::move(key), std::move(f), std::move(metrics), std::move(device))
      .first->second;
}

const single_line& single_line_of(const cached_font& font, std::u16string_view text) {
  auto& runs = font.runs;
  auto it = runs.find(std::u16string(text));
  if (it != runs.end()) return it->second;
  if (runs.size() >= kMaxRunsPerFont) runs.clear();
  single_line line;
  const QString q = qstring(text);
  line.width = font.metrics.horizontalAdvance(q);
  QTextLayout layout(q, font.font, &font.device);
  layout.beginLayout();
  QTextLine tl = layout.createLine();
  layout.endLayout();
  if (tl.isValid()) {
    line.runs = tl.glyphRuns();
    line.ascent = tl.ascent();
  }
  return runs.emplace(std::u16string(text), std::move(line)).first->second;
}

}  // namespace platform::gfx
