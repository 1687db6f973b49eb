// Paints the model's recorded primitives with a QPainter: the one place where the view's
// drawing meets Qt. Lines are cosmetic one-pixel lines without antialiasing, as the machine's
// operators have always seen their pieces.
#pragma once

#include <QColor>
#include <QPainter>

#include "model/plot/PlotDraw.h"

// A COLORREF (0x00BBGGRR) as a QColor, and back.
QColor ToQColor(ColorRef color);
ColorRef FromQColor(const QColor& color);

// Every point is drawn at its place less `origin` (the viewport's top left in the list's units).
void PaintDrawList(QPainter& painter, const DrawList& list, QPoint origin = {});
