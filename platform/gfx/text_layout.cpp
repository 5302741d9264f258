#include "platform/gfx/qt_internal.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace platform::gfx {
namespace {

// Greedy word wrap: breaks after spaces, and inside a word only when the word
// alone is wider than the line.
void wrap(const QString& para, const QFontMetricsF& fm, double width, QStringList* out) {
  if (para.isEmpty() || fm.horizontalAdvance(para) <= width) {
    out->append(para);
    return;
  }
  QString line;
  qsizetype i = 0;
  while (i < para.size()) {
    qsizetype j = i;
    while (j < para.size() && para[j] != u' ') ++j;
    while (j < para.size() && para[j] == u' ') ++j;  // the word with its spaces
    const QString word = para.mid(i, j - i);
    if (fm.horizontalAdvance(line + word.trimmed()) <= width || line.isEmpty()) {
      if (line.isEmpty() && fm.horizontalAdvance(word.trimmed()) > width) {
        // Break the word itself.
        QString chunk;
        for (QChar c : word) {
          if (!chunk.isEmpty() && fm.horizontalAdvance(chunk + c) > width) {
            out->append(chunk);
            chunk.clear();
          }
          chunk += c;
        }
        line = chunk;
      } else {
        line += word;
      }
    } else {
      out->append(line.trimmed());
      line = word;
    }
    i = j;
  }
  if (!line.isEmpty()) out->append(line.trimmed());
}

}  // namespace

double aligned(StringAlignment a, double start, double extent, double size) {
  switch (a) {
    case StringAlignment::kNear: return start;
    case StringAlignment::kCenter: return start + (extent - size) / 2;
    case StringAlignment::kFar: return start + extent - size;
  }
  return start;
}

TextBlock layout_text(const QString& text, const QFont& font, const QPaintDevice* device,
                      double em_px, const QRectF& layout, const StringFormat& format) {
  TextBlock block;
  if (text.isEmpty()) {
    block.box = QRectF(layout.topLeft(), QSizeF(0, 0));
    return block;
  }
  const QFontMetricsF fm(font, const_cast<QPaintDevice*>(device));
  const double pad = (format.flags & kStringTypographic) ? 0.0 : em_px / 6.0;
  const bool at_point = layout.width() <= 0 && layout.height() <= 0;
  const bool wraps = layout.width() > 0 && !(format.flags & kStringNoWrap);

  QString normal = text;
  normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines;
  for (const QString& para : normal.split(u'\n')) {
    if (wraps) wrap(para, fm, std::max(layout.width() - 2 * pad, 1.0), &lines);
    else lines.append(para);
  }

  // Tabs: stops every eight average characters when expanded, else a space.
  const bool tabs = format.flags & kStringExpandTabs;
  const double tab = 8 * fm.averageCharWidth();
  struct Run {
    QString text;
    double offset;
  };
  auto runs_of = [&](const QString& line, double* width) {
    std::vector<Run> out;
    double pos = 0;
    const QStringList parts = line.split(u'\t');
    for (qsizetype k = 0; k < parts.size(); ++k) {
      if (k > 0) pos = tab > 0 ? (std::floor(pos / tab + 1e-9) + 1) * tab : pos;
      if (!parts[k].isEmpty()) out.push_back({parts[k], pos});
      pos += fm.horizontalAdvance(parts[k]);
    }
    *width = pos;
    return out;
  };
  if (!tabs)
    for (QString& l : lines) l.replace(u'\t', u' ');

  const double line_h = fm.lineSpacing();
  const double total_h = line_h * double(lines.size());
  std::vector<std::vector<Run>> laid;
  std::vector<double> widths;
  double widest = 0;
  for (const QString& l : lines) {
    double w = 0;
    laid.push_back(runs_of(l, &w));
    widths.push_back(w);
    widest = std::max(widest, w);
  }

  // At a point the alignment box has no extent: near starts there, far ends there.
  const double box_x = layout.x(), box_w = at_point ? 0.0 : layout.width();
  const double box_y = layout.y(), box_h = at_point ? 0.0 : layout.height();
  const double top = aligned(format.line_alignment, box_y, box_h, total_h);
  const double ascent = fm.ascent();
  for (size_t i = 0; i < laid.size(); ++i) {
    const double x = aligned(format.alignment, box_x, box_w, widths[i] + 2 * pad) + pad;
    for (Run& chunk : laid[i]) {
      TextLine tl;
      tl.width = fm.horizontalAdvance(chunk.text);
      tl.text = std::move(chunk.text);
      tl.x = x + chunk.offset;
      tl.baseline = top + double(i) * line_h + ascent;
      block.lines.push_back(std::move(tl));
    }
  }
  const double left = aligned(format.alignment, box_x, box_w, widest + 2 * pad);
  block.box = QRectF(left, top, widest + 2 * pad, total_h);
  return block;
}

}  // namespace platform::gfx
