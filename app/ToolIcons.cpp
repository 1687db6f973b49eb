// Small pictures for the tool bar: a folder (Open), a printer (Print), a magnifier with + or -
// (zooms), a red knife line, a blue pen line and a cross (line types), and a contour with a
// drop point for the knife point commands.
#include "app/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>

#include "app/MenuTables.h"

namespace {
using Draw = void (*)(QPainter&);

// Renders one drawing function at four pixel sizes, so that Qt can pick a close bitmap instead of
// stretching a single one. The drawing functions all work in a square of 24 by 24 units and never
// learn the pixel size.
QIcon Make(Draw draw) {
  QIcon icon;
  for (int size : {16, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps 24 units to the pixel size: at 48 the factor is 2.0 and a pen of width 1.2 comes out
    // 2.4 pixels wide. Dividing by 24.0 keeps the fraction; 16 / 24 in integers would be 0.
    p.scale(size / 24.0, size / 24.0);
    draw(p);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void Folder(QPainter& p) {
  p.setPen(QPen(QColor(140, 100, 20), 1.2));
  p.setBrush(QColor(240, 200, 90));
  QPainterPath path;
  path.moveTo(2, 6);
  path.lineTo(9, 6);
  path.lineTo(11, 8);
  path.lineTo(21, 8);
  path.lineTo(21, 19);
  path.lineTo(2, 19);
  // The fill would close the shape by itself, but the outline needs this to get its left edge from
  // (2, 19) up to (2, 6).
  path.closeSubpath();
  p.drawPath(path);
}

void Printer(QPainter& p) {
  p.setPen(QPen(QColor(60, 60, 60), 1.2));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 3, 10, 6));
  p.setBrush(QColor(150, 150, 160));
  p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
  // Drawn after the body because the sheet overlaps it from y 14 to 17 and must lie on top.
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 14, 10, 7));
}

void Magnifier(QPainter& p, bool plus) {
  p.setPen(QPen(QColor(50, 50, 50), 2));
  p.setBrush(QColor(220, 235, 255));
  p.drawEllipse(QRectF(3, 3, 13, 13));
  p.drawLine(QPointF(14, 14), QPointF(21, 21));
  p.setPen(QPen(QColor(20, 20, 20), 1.8));
  // Both signs share this bar, centred on the lens at 3 + 13 / 2 = 9.5; the upright bar turns the
  // minus into a plus.
  p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
  if (plus) p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}
void ZoomIn(QPainter& p) { Magnifier(p, true); }
void ZoomOut(QPainter& p) { Magnifier(p, false); }

void KnifeLine(QPainter& p) {
  p.setPen(QPen(QColor(220, 30, 30), 2.5));
  p.drawLine(QPointF(3, 20), QPointF(14, 9));
  QPainterPath blade;
  blade.moveTo(13, 10);
  blade.lineTo(21, 2);
  blade.lineTo(22, 6);
  blade.closeSubpath();
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(200, 200, 210));
  p.drawPath(blade);
}

void PenLine(QPainter& p) {
  p.setPen(QPen(QColor(30, 60, 220), 2.5));
  p.drawLine(QPointF(3, 20), QPointF(13, 10));
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(250, 210, 80));
  QPainterPath pen;
  pen.moveTo(12, 11);
  pen.lineTo(19, 4);
  pen.lineTo(21, 6);
  pen.lineTo(14, 13);
  pen.closeSubpath();
  p.drawPath(pen);
}

void Cross(QPainter& p) {
  p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(6, 6), QPointF(18, 18));
  p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void Contour(QPainter& p) {
  p.setPen(QPen(QColor(30, 30, 220), 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(3, 5, 18, 14));
}
// The centre (12, 5) is the topmost point of the ellipse Contour draws: x is 3 + 18 / 2. It leaves
// the painter without a pen, so a caller that draws lines afterwards must set one.
void DropPoint(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(12, 5), 2.6, 2.6);
}
void DelKnifePoint(QPainter& p) {
  Contour(p);
  DropPoint(p);
  p.setPen(QPen(QColor(200, 40, 40), 2));
  p.drawLine(QPointF(8, 9), QPointF(16, 17));
  p.drawLine(QPointF(16, 9), QPointF(8, 17));
}
void SetKnifePoint(QPainter& p) {
  Contour(p);
  DropPoint(p);
  p.setPen(QPen(QColor(20, 140, 20), 2));
  p.drawLine(QPointF(12, 9), QPointF(12, 17));
  p.drawLine(QPointF(8, 13), QPointF(16, 13));
}
void ConfirmKnifePoints(QPainter& p) {
  Contour(p);
  DropPoint(p);
  p.setPen(QPen(QColor(20, 140, 20), 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(7, 13), QPointF(11, 17));
  p.drawLine(QPointF(11, 17), QPointF(18, 9));
}
// Unlike the other knife point icons, this one has no drop point, only the contour with an arrow
// to the left.
void QuitKnifePoints(QPainter& p) {
  Contour(p);
  p.setPen(QPen(QColor(90, 90, 90), 2));
  p.drawLine(QPointF(15, 13), QPointF(8, 13));
  p.drawLine(QPointF(8, 13), QPointF(11, 10));
  p.drawLine(QPointF(8, 13), QPointF(11, 16));
}
}  // namespace

// Nothing is cached: each call for a known command renders its icon anew.
QIcon ToolIcon(int id) {
  switch (id) {
    case cmd::kFileOpen: return Make(Folder);
    case cmd::kFilePrint: return Make(Printer);
    case cmd::kZoomIn: return Make(ZoomIn);
    case cmd::kZoomOut: return Make(ZoomOut);
    case cmd::kLineCut: return Make(KnifeLine);
    case cmd::kLineDraw: return Make(PenLine);
    case cmd::kCancelEdit: return Make(Cross);
    case cmd::kDelKnifePoint: return Make(DelKnifePoint);
    case cmd::kSetKnifePoint: return Make(SetKnifePoint);
    case cmd::kConfirmKnifePoints: return Make(ConfirmKnifePoints);
    case cmd::kQuitKnifePoints: return Make(QuitKnifePoints);
    default: return {};
  }
}
