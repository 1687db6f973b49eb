// The QPainter adapter of the recording canvas. Consecutive primitives of one colour share one
// pen, and runs of polylines go to the painter as batches of segments.
#include "app/DrawListPainter.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>

QColor ToQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

ColorRef FromQColor(const QColor& color) {
  return static_cast<ColorRef>(color.red()) | (static_cast<ColorRef>(color.green()) << 8) |
         (static_cast<ColorRef>(color.blue()) << 16);
}

void PaintDrawList(QPainter& painter, const DrawList& list, QPoint origin) {
  const int ox = origin.x(), oy = origin.y();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Polylines of one colour in a row go to the painter as one batch of segments: a marker seen
  // whole is tens of thousands of short lines, and each painter call has its own cost.
  std::vector<QLine> lines;
  ColorRef linesColor = 0;
  bool havePen = false;
  ColorRef penColor = 0;
  auto usePen = [&](ColorRef c) {
    if (havePen && c == penColor) return;
    painter.setPen(QPen(ToQColor(c), 1, Qt::SolidLine));
    penColor = c;
    havePen = true;
  };
  auto flush = [&] {
    if (lines.empty()) return;
    usePen(linesColor);
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    lines.clear();
  };
  // Made at the first text only: a list of lines needs no font (nor a font database).
  std::optional<QFont> arrowFont;
  auto font = [&]() -> const QFont& {
    if (!arrowFont) {
      arrowFont.emplace();
      arrowFont->setFamilies({QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
      arrowFont->setPixelSize(8);
      arrowFont->setBold(true);
      // Characters 8 pixels wide, as the arrows have always been written.
      const int average = QFontMetrics(*arrowFont).averageCharWidth();
      if (average > 0) arrowFont->setStretch(std::clamp(800 / average, 1, 4000));
    }
    return *arrowFont;
  };
  for (const DrawList::Item& item : list.m_items) {
    const CBRCoordinate* p = list.m_points.data() + item.first;
    if (item.kind == DrawList::Kind::Polyline) {
      if (!lines.empty() && item.color != linesColor) flush();
      linesColor = item.color;
      for (uint32_t i = 1; i < item.count; ++i)
        lines.emplace_back(p[i - 1].x - ox, p[i - 1].y - oy, p[i].x - ox, p[i].y - oy);
      continue;
    }
    flush();
    switch (item.kind) {
      case DrawList::Kind::FillRect:
        painter.fillRect(QRect(QPoint(p[0].x - ox, p[0].y - oy), QPoint(p[1].x - ox, p[1].y - oy)), ToQColor(item.color));
        break;
      case DrawList::Kind::FillCircle:
        usePen(item.color);
        painter.setBrush(ToQColor(item.color));
        painter.drawEllipse(QPoint(p[0].x - ox, p[0].y - oy), item.radius, item.radius);
        painter.setBrush(Qt::NoBrush);
        break;
      case DrawList::Kind::Text:
        usePen(item.color);
        painter.save();
        painter.setFont(font());
        painter.translate(p[0].x - ox, p[0].y - oy);
        painter.rotate(item.angleTenths / 10.0);
        painter.drawText(QRect(0, 0, 200, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                         QString::fromUtf8(list.m_texts[item.text]));
        painter.restore();
        break;
      case DrawList::Kind::Polyline:
        break;
    }
  }
  flush();
  painter.restore();
}
