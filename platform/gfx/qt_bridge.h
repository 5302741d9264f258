// The drawing layer's meeting point with Qt, for code inside platform/ only
// (the windows layer): a graphics object over a QPainter that is painting a
// window, and the QImage behind a bitmap.
//
// graphics_over(painter) does not own the painter; it saves the painter's
// state and restores it when the graphics object is destroyed, which must
// happen before the painter ends. Not thread-safe: use on the painting
// thread.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

namespace platform::gfx {

Graphics graphics_over(QPainter& painter);

// The image holding the bitmap's pixels (Format_ARGB32 or Format_RGB32). Do
// not change its size or format; copying it shares, and writing to a copy
// detaches, so write through the reference.
QImage& qimage_of(Bitmap& bitmap);
const QImage& qimage_of(const Bitmap& bitmap);

// A bitmap holding a copy of the image, converted to 32 bits.
std::unique_ptr<Bitmap> bitmap_from_qimage(const QImage& image);

QColor to_qcolor(Color c);
Color from_qcolor(const QColor& c);

// The Qt font drawn for a font on a device of the given dots per inch
// (the em size in pixels is kept exactly, fractions included).
QFont to_qfont(const Font& font, double target_dpi, double device_dpi);

QString to_qstring(std::u16string_view text);

}  // namespace platform::gfx
