// The painter and dialog exports of a build without Qt: they are there, so the library offers
// the same names, and refuse, since there is nothing to draw on.
#include "fontlib/Tesmar.h"

TESMAR_API bool ShapeDrawInfo(const char*, const char*, const char*, CPoint, CRect, double, double,
                              QPainter*, int* status) {
  if (status) *status = TESMAR_REFUSED;
  return false;
}
TESMAR_API bool ShapeDrawInfoEx(const char*, const char*, const char*, _FontDispPurpoAdjParam,
                                QPainter*, int* status) {
  if (status) *status = TESMAR_REFUSED;
  return false;
}
TESMAR_API bool ShapeDrawInfoEx_Ex(_FontDispPurpoAdjParam, int* status) {
  if (status) *status = TESMAR_REFUSED;
  return false;
}
TESMAR_API bool ShapeDrawInfoEx_Ex_(_FontDispPurpoAdjParam, int* status) {
  if (status) *status = TESMAR_REFUSED;
  return false;
}
TESMAR_API bool ShapeGetSampleTextFormatDefine(_FontDispPurpoAdjParam&) { return false; }
TESMAR_API bool DrawShxFormatText(QPainter*) { return false; }
