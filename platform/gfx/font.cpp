#include "platform/gfx/font.h"

#include "platform/base/codepage.h"
#include "platform/gfx/qt_internal.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

#include <mutex>

namespace platform::gfx {
namespace {

// The Tahoma clone ships outside fontconfig's folders.
constexpr const char* kExtraFonts[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

const QStringList& installed_families() {
  static const QStringList families = [] {
    for (const char* file : kExtraFonts) QFontDatabase::addApplicationFont(QString::fromUtf8(file));
    return QFontDatabase::families();
  }();
  return families;
}

bool installed(const QString& family) {
  return installed_families().contains(family, Qt::CaseInsensitive);
}

struct Alias {
  const char* requested;
  const char* first;
  const char* second;
};

constexpr Alias kAliases[] = {
    {"arial", "Liberation Sans", nullptr},
    {"helvetica", "Liberation Sans", nullptr},
    {"ms sans serif", "Liberation Sans", nullptr},
    {"microsoft sans serif", "Liberation Sans", nullptr},
    {"sans-serif", "Liberation Sans", nullptr},
    {"sans serif", "Liberation Sans", nullptr},
    {"", "Liberation Sans", nullptr},
    {"times new roman", "Liberation Serif", nullptr},
    {"times", "Liberation Serif", nullptr},
    {"serif", "Liberation Serif", nullptr},
    {"courier new", "Liberation Mono", nullptr},
    {"courier", "Liberation Mono", nullptr},
    {"monospace", "Liberation Mono", nullptr},
    {"tahoma", "Tahoma", "DejaVu Sans"},
};

}  // namespace

std::u16string resolve_font_family(std::u16string_view requested) {
  static std::mutex mu;
  std::lock_guard<std::mutex> lock(mu);
  const QString name = qstring(requested).trimmed();
  const QString lower = name.toLower();
  for (const Alias& a : kAliases) {
    if (lower != QLatin1String(a.requested)) continue;
    QString pick = QString::fromLatin1(a.first);
    if (a.second && !installed(pick)) pick = QString::fromLatin1(a.second);
    return pick.toStdU16String();
  }
  if (installed(name)) return name.toStdU16String();
  return u"Liberation Sans";
}

Font::Font(std::u16string family, double em_size, int32_t style, Unit unit)
    : family_(std::move(family)), size_(em_size), style_(style), unit_(unit) {}

Font::Font(std::string_view family, double em_size, int32_t style, Unit unit)
    : Font(platform::cp1252_to_utf16(family), em_size, style, unit) {}

double Font::em_pixels(double dpi) const {
  switch (unit_) {
    case Unit::kPoint: return size_ * dpi / 72.0;
    case Unit::kInch: return size_ * dpi;
    case Unit::kDocument: return size_ * dpi / 300.0;
    case Unit::kMillimeter: return size_ * dpi / 25.4;
    case Unit::kWorld:
    case Unit::kDisplay:
    case Unit::kPixel: return size_;
  }
  return size_;
}

std::u16string Font::resolved_family() const { return resolve_font_family(family_); }

double Font::height(double dpi) const {
  const QFont f = qfont(family_, style_, em_pixels(dpi), 96.0);
  return QFontMetricsF(f, measuring_device()).lineSpacing();
}

double Font::ascent(double dpi) const {
  const QFont f = qfont(family_, style_, em_pixels(dpi), 96.0);
  return QFontMetricsF(f, measuring_device()).ascent();
}

}  // namespace platform::gfx
