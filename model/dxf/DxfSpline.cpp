// Spline sampling for the DXF importer. Every index is checked against the control points and
// knots before use, and every loop is guarded for progress, so no file can make it read out of
// bounds or run without end.
#include "model/dxf/DxfSpline.h"

#include <algorithm>
#include <cmath>

int FindKnotSpan(double t, const double* knots, int m) {
  if (m < 2) return (m == 1 && t == knots[0]) ? 0 : -1;
  const double* found = std::upper_bound(knots + 1, knots + m, t);
  if (found != knots + m) return static_cast<int>(found - knots) - 1;
  if (t == knots[m - 1]) return m - 1;
  return -1;
}

CtlPoint DeBoorPoint(int p, int k, double t, const double* u, const CtlPoint* ctrl) {
  // Plain arrays: this runs for every sampled point, and only p + 1 entries are used.
  double dx[kMaxSplineDegree + 1];
  double dy[kMaxSplineDegree + 1];
  for (int j = 0; j <= p; ++j) {
    dx[j] = ctrl[k - p + j].x;
    dy[j] = ctrl[k - p + j].y;
  }
  for (int r = 1; r <= p; ++r) {
    for (int j = p; j >= r; --j) {
      const int i = k - p + j;
      const double denom = u[i + p - r + 1] - u[i];
      const double alpha = denom != 0.0 ? (t - u[i]) / denom : 0.0;
      dx[j] = dx[j - 1] * (1.0 - alpha) + dx[j] * alpha;
      dy[j] = dy[j - 1] * (1.0 - alpha) + dy[j] * alpha;
    }
  }
  return {dx[p], dy[p]};
}

double ThreePointDeviation(const CtlPoint& a, const CtlPoint& b, const CtlPoint& c) {
  auto length = [](double x, double y) { return std::sqrt(x * x + y * y); };
  const double ab = length(b.x - a.x, b.y - a.y);
  const double ac = length(c.x - a.x, c.y - a.y);
  const double bc = length(c.x - b.x, c.y - b.y);
  const double cosC = (ac * ac + bc * bc - ab * ab) / (2.0 * ac * bc);
  const double sinC = std::sqrt(1.0 - cosC * cosC);
  return 2.0 * ac * bc * sinC / ab;
}

namespace {
// Halving limit of one step: 2^-30 of a step is far below a plotter unit on any real curve.
constexpr int kMaxHalvings = 30;
// Work of one spline, in de Boor steps (a point costs about (p + 1)^2): a few tenths of a second.
// A curve that needs more is refused as too large rather than holding the operator up.
constexpr double kMaxSplineWork = 2e8;
}  // namespace

DxfSampleResult SampleDxfSpline(const DxfSplineData& s, std::vector<CtlPoint>& pts,
                                std::size_t maxPoints) {
  pts.clear();
  const int p = s.degree;
  int n = static_cast<int>(s.ctrl.size());
  if (s.controlCount > 0 && s.controlCount < n) n = s.controlCount;
  if (p < 1 || p > kMaxSplineDegree || n < p + 1) return DxfSampleResult::Skip;
  const int m = n + p + 1;
  if (static_cast<int>(s.knots.size()) < m) return DxfSampleResult::Skip;
  const double* u = s.knots.data();
  for (int i = 0; i < m; ++i) {
    if (!std::isfinite(u[i])) return DxfSampleResult::Skip;
    if (i > 0 && u[i] < u[i - 1]) return DxfSampleResult::Skip;
  }
  const double a = u[p];
  const double b = u[n];
  if (!(b > a)) return DxfSampleResult::Skip;
  const CtlPoint* ctrl = s.ctrl.data();
  // The curve lies within its control points' hull: with them in the plotter range it is too.
  for (int i = 0; i < n; ++i) {
    if (!(std::fabs(ctrl[i].x) <= 2147483647.0 && std::fabs(ctrl[i].y) <= 2147483647.0))
      return DxfSampleResult::Skip;
  }

  const double workPerPoint = static_cast<double>((p + 1) * (p + 1));
  double work = 0.0;
  bool tooMuchWork = false;
  auto point = [&](double t) {
    work += workPerPoint;
    if (work > kMaxSplineWork) tooMuchWork = true;
    const int k = std::clamp(FindKnotSpan(t, u, m), p, n - 1);
    return DeBoorPoint(p, k, t, u, ctrl);
  };
  auto push = [&](const CtlPoint& q) {
    pts.push_back(q);
    return pts.size() <= maxPoints && !tooMuchWork;
  };

  const double samples = s.hasKnotCount ? 3.0 * static_cast<double>(s.knots.size()) : 300.0;
  const double step = (b - a) / samples;

  CtlPoint prev = point(a);
  const CtlPoint start = prev;
  if (!push(prev)) return DxfSampleResult::TooLarge;
  double tPrev = a;
  double t = a + step;
  while (b > t) {
    double tq = t;
    CtlPoint q = point(tq);
    CtlPoint mid = point((tPrev + tq) / 2);
    for (int depth = 1; depth <= kMaxHalvings && ThreePointDeviation(prev, q, mid) > 1.0; ++depth) {
      const double next = tPrev + std::ldexp(step, -depth);
      if (!(next > tPrev)) break;
      tq = next;
      q = point(tq);
      mid = point((tPrev + tq) / 2);
    }
    if (!push(q)) return DxfSampleResult::TooLarge;
    prev = q;
    tPrev = tq;
    t = tPrev + step;
    if (!(t > tPrev)) break;
  }
  // Tail up to the end of the curve's range.
  if (tPrev != b) {
    const double step2 = (b - tPrev) / samples;
    tPrev = tPrev + step2;
    while (b > tPrev) {
      if (!push(point(tPrev))) return DxfSampleResult::TooLarge;
      const double next = tPrev + step2;
      if (!(next > tPrev)) break;
      tPrev = next;
    }
  }
  // A clamped end is its last control point; an unclamped curve ends off its control polygon.
  bool clampedEnd = true;
  for (int i = n; i < m; ++i) clampedEnd = clampedEnd && u[i] == b;
  if (!push(clampedEnd ? ctrl[n - 1] : point(b))) return DxfSampleResult::TooLarge;
  if (s.flags & 1) {
    if (!push(start)) return DxfSampleResult::TooLarge;
  }
  return DxfSampleResult::Ok;
}
