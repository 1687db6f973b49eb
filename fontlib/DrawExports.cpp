// The four drawing exports on a QPainter: the painter adapter turns the line sink's moves and
// lines into polylines drawn with the painter's own pen and transform. Everything else (folders,
// fonts, layouts) is the Qt-free DrawShapeText.
#include <QPainter>
#include <QLineF>
#include <QPointF>
#include <QTransform>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fontlib/FlatEngine.h"
#include "fontlib/TextExports.h"
#include "fontlib/Tesmar.h"

namespace tesmar {
namespace {

// Chords within a quarter of a device pixel, whatever the painter's transform. The lines are
// handed to the painter in one batch: its aliased cosmetic pen draws a batch of lines far
// faster than the same lines as many short polylines.
class PainterSink : public LineSink {
 public:
  explicit PainterSink(QPainter& painter) : painter_(painter) {
    const QTransform t = painter.combinedTransform();
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    tolerance_ = scale > 1e-12 ? 0.25 / scale : 0.25;
  }
  ~PainterSink() override {
    if (!lines_.isEmpty()) painter_.drawLines(lines_.constData(), int(lines_.size()));
  }

  void MoveTo(double x, double y) override { at_ = QPointF(x, y); }
  void LineTo(double x, double y) override {
    const QPointF to(x, y);
    lines_.push_back(QLineF(at_, to));
    at_ = to;
  }
  double ChordTolerance() const override { return tolerance_; }

 private:
  QPainter& painter_;
  QVector<QLineF> lines_;
  QPointF at_;
  double tolerance_ = 0.25;
};

bool Draw(DrawLayout how, const char* text, const char* folder, const char* bigFont,
          const _FontDispPurpoAdjParam& param, QPainter* painter, int* status) {
  if (status) *status = TESMAR_REFUSED;
  if (!painter || !painter->isActive()) return false;
  PainterSink sink(*painter);
  return DrawShapeText(how, text, folder, bigFont, param, sink, status);
}

QPainter* PainterOf(const _FontDispPurpoAdjParam& param) {
  return reinterpret_cast<QPainter*>(param.extra1);
}

// The record's own strings, only when they end within their fields.
bool Terminated(const char (&field)[256]) { return std::memchr(field, 0, 256) != nullptr; }

}  // namespace
}  // namespace tesmar

using namespace tesmar;

TESMAR_API bool ShapeDrawInfo(const char* text, const char* folder, const char* bigFont,
                              CPoint, CRect, double, double, QPainter* painter, int* status) {
  return Draw(DrawLayout::kPlain, text, folder, bigFont, _FontDispPurpoAdjParam(0, 0), painter,
              status);
}

TESMAR_API bool ShapeDrawInfoEx(const char* text, const char* folder, const char* bigFont,
                                _FontDispPurpoAdjParam param, QPainter* painter, int* status) {
  return Draw(DrawLayout::kForDc, text, folder, bigFont, param, painter, status);
}

TESMAR_API bool ShapeDrawInfoEx_Ex(_FontDispPurpoAdjParam param, int* status) {
  if (status) *status = TESMAR_REFUSED;
  if (!Terminated(param.text) || !Terminated(param.fontFolder) || !Terminated(param.bigFontFile))
    return false;
  return Draw(DrawLayout::kForDc, param.text, param.fontFolder, param.bigFontFile, param,
              PainterOf(param), status);
}

TESMAR_API bool ShapeDrawInfoEx_Ex_(_FontDispPurpoAdjParam param, int* status) {
  if (status) *status = TESMAR_REFUSED;
  if (!Terminated(param.text) || !Terminated(param.fontFolder) || !Terminated(param.bigFontFile))
    return false;
  return Draw(DrawLayout::kBoxed, param.text, param.fontFolder, param.bigFontFile, param,
              PainterOf(param), status);
}

TESMAR_API bool DrawShxFormatText(QPainter* painter) {
  if (!painter || !painter->isActive()) return false;
  PainterSink sink(*painter);
  return DrawLegacyPoints(sink);
}
