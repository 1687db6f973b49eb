// Unit calibration arithmetic, free of the window so that tests check the factors exactly.
#include "app/UnitCalibration.h"

// Converts between plotter units and millimetres; each axis takes the job's extent only if it is
// positive, and the page size otherwise.
CalibrationArea CalibrationAreaFor(bool plotLoaded, int32_t modelMaxX, int32_t modelMaxY, int32_t pageWidth,
                                   int32_t pageHeight) {
  CalibrationArea area{pageWidth, pageHeight};
  if (plotLoaded) {
    if (modelMaxX > 0) area.unitsX = modelMaxX;
    if (modelMaxY > 0) area.unitsY = modelMaxY;
  }
  return area;
}

double CalibrationSizeMm(int32_t units, double factor) { return static_cast<double>(units) * factor; }

double MinAdjustedSizeMm(int32_t units) { return CalibrationSizeMm(units, kMinUnitFactor); }
double MaxAdjustedSizeMm(int32_t units) { return CalibrationSizeMm(units, kMaxUnitFactor); }

bool FactorForSize(int32_t units, double adjustedMm, float& factor) {
  if (units <= 0) return false;
  const double f = adjustedMm / static_cast<double>(units);
  // Written as a negated range test so that NaN is refused too. 25 mm over 1000 units gives 0.025,
  // which passes; on refusal factor is left unchanged.
  if (!(f >= kMinUnitFactor && f <= kMaxUnitFactor)) return false;
  factor = static_cast<float>(f);
  return true;
}
