// The fit, zoom and content-size rules of the view, as plain arithmetic.
#include "app/ViewMapping.h"

#include <algorithm>
#include <cmath>

FitScale FitModel(int32_t maxX, int32_t maxY) {
  FitScale fit;
  fit.x = static_cast<float>(std::max<int32_t>(maxX, 0)) / kLayoutWidth * 1.01f;
  fit.y = static_cast<float>(std::max<int32_t>(maxY, 0)) / kLayoutHeight * 1.01f;
  if (!(fit.Larger() > 0.0f)) fit.x = fit.y = 1.0f;
  return fit;
}

float ZoomFactor(int level) {
  level = std::clamp(level, kZoomMin, kZoomMax);
  if (level >= kZoomStart) return static_cast<float>(level - 5);
  return 1.0f / static_cast<float>(1 << (kZoomStart - level));
}

ViewMapping MapView(int32_t maxX, int32_t maxY, int zoomLevel) {
  ViewMapping m;
  m.divisor = FitModel(maxX, maxY).Larger() / ZoomFactor(zoomLevel);
  return m;
}

ScrollSize ContentSize(const ViewMapping& mapping, int64_t drawnX, int64_t drawnY, int viewportWidth,
                       int viewportHeight) {
  auto pixels = [&](int64_t units, int origin) {
    double v = std::ceil(mapping.ToDeviceLength(static_cast<double>(std::max<int64_t>(units, 0)))) +
               2.0 * origin;
    return static_cast<int>(std::min(v, 1.0e9));
  };
  ScrollSize s;
  s.width = std::max(pixels(drawnX, mapping.originX), viewportWidth);
  s.height = std::max(pixels(drawnY, mapping.originY), viewportHeight);
  return s;
}
