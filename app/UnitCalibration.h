// Unit calibration: the X and Y unit factors (millimetres per plotter unit) worked out from a
// size the operator measured. The dialog shows an area of known plotter units at its size under
// the current factors and takes the size that area should have; the factor that gives it is
//   new factor = old factor x adjusted size / original size = adjusted size / plotter units.
#pragma once

#include <cstdint>

// Factors outside this range are reset to 0.025 when the settings are next loaded, so none
// outside it is taken.
constexpr double kMinUnitFactor = 0.0025;
constexpr double kMaxUnitFactor = 0.25;

// The area the dialog is given: the loaded job's extents, or the machine's working size where
// the job has none (no job loaded, or a job flat along that axis). Plotter units.
struct CalibrationArea {
  int32_t unitsX = 0;
  int32_t unitsY = 0;
};
CalibrationArea CalibrationAreaFor(bool plotLoaded, int32_t modelMaxX, int32_t modelMaxY, int32_t pageWidth,
                                   int32_t pageHeight);

// The area's size in millimetres under a factor.
double CalibrationSizeMm(int32_t units, double factor);
// The adjusted sizes that give a factor in range: [kMinUnitFactor, kMaxUnitFactor] x units.
double MinAdjustedSizeMm(int32_t units);
double MaxAdjustedSizeMm(int32_t units);
// The factor an adjusted size gives; false when the area has no size or the factor would be out
// of range.
bool FactorForSize(int32_t units, double adjustedMm, float& factor);
