// How the view maps plotter units to its drawing: the fit of the model into the layout extent,
// the zoom level's factor, the painting divisor and the margin. One mapping serves painting,
// hit tests and every rebuild of the view's element list, so they never disagree.
#pragma once

#include <cstdint>

// The layout extent the model is fitted into, in device pixels.
constexpr int kLayoutWidth = 1200;
constexpr int kLayoutHeight = 780;
constexpr int kZoomStart = 6;
constexpr int kZoomMin = 1;
constexpr int kZoomMax = 30;
// Blank device pixels left and above the drawing.
constexpr int kViewMargin = 10;

struct FitScale {
  float x = 1.0f;  // plotter units per pixel that fit the model's width into kLayoutWidth
  float y = 1.0f;
  float Larger() const { return x > y ? x : y; }
};

// The model's extent divided by the layout extent, times 1.01. An axis without extent gives 0;
// when both are 0 (an empty model, or all points at 0) the scale is 1, so the copy that is
// divided by it stays finite.
FitScale FitModel(int32_t maxX, int32_t maxY);

// The zoom level's factor: 1 / 2^(6 - level) below level 6, level - 5 from 6 on. Levels outside
// 1..30 are clamped.
float ZoomFactor(int level);

// Plotter units per device pixel and the origin of the drawing in the scroll area's content.
struct ViewMapping {
  float divisor = 1.0f;
  int originX = kViewMargin;
  int originY = kViewMargin;

  double ToDeviceX(double modelX) const { return modelX / divisor + originX; }
  double ToDeviceY(double modelY) const { return modelY / divisor + originY; }
  double ToModelX(double deviceX) const { return (deviceX - originX) * divisor; }
  double ToModelY(double deviceY) const { return (deviceY - originY) * divisor; }
  // A length in plotter units as pixels.
  double ToDeviceLength(double units) const { return units / divisor; }
};

// The mapping for a model of that extent at a zoom level: divisor = the larger fit / factor.
ViewMapping MapView(int32_t maxX, int32_t maxY, int zoomLevel);

struct ScrollSize {
  int width = 0;
  int height = 0;
};
// The scroll area's content for a drawing of (drawnX, drawnY) plotter units: the drawing with
// its margins, at least the viewport.
ScrollSize ContentSize(const ViewMapping& mapping, int64_t drawnX, int64_t drawnY, int viewportWidth,
                       int viewportHeight);
