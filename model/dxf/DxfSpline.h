// B-spline helpers of the DXF importer: the knot-span search, de Boor evaluation and the
// three-point flatness measure, and the adaptive sampling of one SPLINE entity. Weights are not
// used: every spline is evaluated as a non-rational B-spline.
#pragma once

#include <cstddef>
#include <vector>

// The importer's point, in plotter units.
struct CtlPoint {
  double x = 0.0;
  double y = 0.0;
  CtlPoint operator*(double f) const { return {x * f, y * f}; }
  CtlPoint operator/(double f) const { return {x / f, y / f}; }
  CtlPoint operator+(const CtlPoint& o) const { return {x + o.x, y + o.y}; }
};

// Degrees above this are refused; DXF writers rarely go above 3.
constexpr int kMaxSplineDegree = 25;

// Span of parameter t among the first m knots (sorted): the index i - 1 of the first knot
// u[i] > t (i from 1); m - 1 when t equals the last knot; otherwise -1.
int FindKnotSpan(double t, const double* knots, int m);

// Point at t of the spline of degree p on span k, by the iterative de Boor scheme (the same
// values as the textbook recursion, without its 2^p cost). Needs p <= kMaxSplineDegree,
// p <= k < number of control points, and k + p + 1 knots or more.
CtlPoint DeBoorPoint(int p, int k, double t, const double* knots, const CtlPoint* ctrl);

// Twice the distance of c from the line through a and b (law of cosines; NaN when degenerate).
double ThreePointDeviation(const CtlPoint& a, const CtlPoint& b, const CtlPoint& c);

// One SPLINE as read: header values, knots and control points in plotter units.
struct DxfSplineData {
  int flags = 0;
  int degree = 0;
  bool hasKnotCount = false;  // group 72 was given
  int controlCount = 0;       // group 73, 0 when absent
  std::vector<double> knots;
  std::vector<CtlPoint> ctrl;
};

enum class DxfSampleResult { Ok, Skip, TooLarge };

// Samples the curve into pts (start, adaptive main steps, tail, end, and the start again when
// closed). Skip: the data describe no evaluable B-spline, or control points beyond the plotter
// range. TooLarge: more than maxPoints points, or more work than a real curve needs.
DxfSampleResult SampleDxfSpline(const DxfSplineData& spline, std::vector<CtlPoint>& pts,
                                std::size_t maxPoints);
