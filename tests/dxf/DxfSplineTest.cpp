// Splines: the knot-span search, de Boor points against closed forms, and SPLINE entities that
// are well formed, unclamped, closed or damaged in the ways real files are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/dxf/DxfSpline.h"
#include "tests/dxf/DxfTestSupport.h"

namespace {

TEST(DxfSplineMath, FindKnotSpan) {
  const std::vector<double> u = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  const int m = static_cast<int>(u.size());
  const struct {
    double t;
    int span;
  } cases[] = {{0, 3}, {0.5, 3}, {1, 4}, {1.5, 4}, {1.999, 4}, {2, 8}, {2.5, -1}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(FindKnotSpan(c.t, u.data(), m), c.span) << c.t;
}

TEST(DxfSplineMath, DeBoorMatchesClosedForms) {
  // Clamped cubic on 0,0,0,0,1,1,1,1: the Bezier curve of its four points.
  const std::vector<double> bez = {0, 0, 0, 0, 1, 1, 1, 1};
  const std::vector<CtlPoint> p = {{0, 0}, {10, 30}, {40, -20}, {50, 10}};
  for (double t : {0.0, 0.1, 0.37, 0.5, 0.9}) {
    const double s = 1 - t;
    const double x = s * s * s * p[0].x + 3 * s * s * t * p[1].x + 3 * s * t * t * p[2].x + t * t * t * p[3].x;
    const double y = s * s * s * p[0].y + 3 * s * s * t * p[1].y + 3 * s * t * t * p[2].y + t * t * t * p[3].y;
    const CtlPoint q = DeBoorPoint(3, 3, t, bez.data(), p.data());
    EXPECT_NEAR(q.x, x, 1e-9) << t;
    EXPECT_NEAR(q.y, y, 1e-9) << t;
  }
  // Uniform quadratic: at the knot t = 2 the point is the middle of P0 and P1, at 2.5 it is
  // (P0 + 6 P1 + P2) / 8.
  const std::vector<double> uni = {0, 1, 2, 3, 4, 5};
  const std::vector<CtlPoint> q = {{0, 0}, {8, 8}, {16, 0}};
  EXPECT_NEAR(DeBoorPoint(2, 2, 2.0, uni.data(), q.data()).x, 4.0, 1e-12);
  const CtlPoint mid = DeBoorPoint(2, 2, 2.5, uni.data(), q.data());
  EXPECT_NEAR(mid.x, (0 + 6 * 8 + 16) / 8.0, 1e-12);
  EXPECT_NEAR(mid.y, 6 * 8 / 8.0, 1e-12);
}

std::string Spline(int flags, int degree, const std::vector<double>& knots,
                   const std::vector<CtlPoint>& ctrl, bool with43 = true, bool with72 = true) {
  std::string s = "0\nSPLINE\n8\n0\n70\n" + std::to_string(flags) + "\n71\n" + std::to_string(degree) + "\n";
  if (with72) s += "72\n" + std::to_string(knots.size()) + "\n";
  s += "73\n" + std::to_string(ctrl.size()) + "\n74\n0\n42\n1e-10\n";
  if (with43) s += "43\n1e-10\n";
  for (double k : knots) s += "40\n" + std::to_string(k) + "\n";
  for (const CtlPoint& c : ctrl) s += "10\n" + std::to_string(c.x) + "\n20\n" + std::to_string(c.y) + "\n30\n0\n";
  return s;
}

Polyline Drawn(const std::string& entity) {
  const Converted out = Convert(Drawing("AC1015", entity));
  EXPECT_TRUE(out.result.ok()) << out.result.reason;
  const std::vector<Polyline> lines = Polylines(out.hpgl);
  return lines.empty() ? Polyline{} : lines[0];
}

const std::vector<double> kClamped = {0, 0, 0, 0, 1, 1, 1, 1};
const std::vector<CtlPoint> kFour = {{0, 0}, {1, 3}, {4, -2}, {5, 1}};

TEST(DxfSplineEntity, ClampedSplineRunsFromFirstToLastControlPoint) {
  for (bool with43 : {true, false}) {
    SCOPED_TRACE(with43);
    const Converted out = Convert(Drawing("AC1015", Spline(8, 3, kClamped, kFour, with43)));
    ASSERT_TRUE(out.result.ok());
    const std::string body = Body(out.hpgl);
    EXPECT_TRUE(body.starts_with("SP1;PU0.000000,0.000000;PD")) << body.substr(0, 40);
    EXPECT_TRUE(body.ends_with(";PD200.000000,40.000000;")) << body.substr(body.size() - 40);
    // Every point is a command of its own, and the curve stays within its control polygon's box.
    const Polyline line = Polylines(out.hpgl)[0];
    for (const Pt& p : line) {
      EXPECT_GE(p.x, 0);
      EXPECT_LE(p.x, 200);
    }
  }
  // A straight spline: all points on the line, in order.
  const Polyline straight = Drawn(Spline(0, 3, kClamped, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  for (std::size_t i = 1; i < straight.size(); ++i) {
    EXPECT_EQ(straight[i].y, 0);
    EXPECT_GE(straight[i].x, straight[i - 1].x);
  }
  // Flag 1 closes the curve back to its start; 8 alone does not. No group 72: still drawn.
  const Polyline closed = Drawn(Spline(9, 3, kClamped, kFour));
  EXPECT_EQ(closed.back().x, 0);
  EXPECT_EQ(closed.back().y, 0);
  EXPECT_EQ(Drawn(Spline(8, 3, kClamped, kFour)).back().x, 200);
  EXPECT_EQ(Drawn(Spline(8, 3, kClamped, kFour, false, false)).back().x, 200);
}

TEST(DxfSplineEntity, UnclampedSplineEndsOnItsCurve) {
  // Uniform cubic on 0..7: the curve runs from (P0 + 4 P1 + P2) / 6 to (P1 + 4 P2 + P3) / 6.
  const Polyline line = Drawn(Spline(0, 3, {0, 1, 2, 3, 4, 5, 6, 7}, kFour));
  ASSERT_GE(line.size(), 2u);
  EXPECT_NEAR(line.front().x, 40 * (0 + 4 * 1 + 4) / 6.0, 1e-6);
  EXPECT_NEAR(line.front().y, 40 * (0 + 4 * 3 - 2) / 6.0, 1e-6);
  EXPECT_NEAR(line.back().x, 40 * (1 + 4 * 4 + 5) / 6.0, 1e-6);
  EXPECT_NEAR(line.back().y, 40 * (3 + 4 * -2 + 1) / 6.0, 1e-6);
  // Periodic and closed (70 = 3): back to the start.
  const Polyline periodic = Drawn(Spline(3, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                         {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 2}}));
  EXPECT_EQ(periodic.back().x, periodic.front().x);
  EXPECT_EQ(periodic.back().y, periodic.front().y);
}

TEST(DxfSplineEntity, DamagedSplinesNeverReadPastTheirData) {
  std::vector<double> manyKnots(60, 0.0);
  for (std::size_t i = 30; i < manyKnots.size(); ++i) manyKnots[i] = 1.0;
  std::vector<CtlPoint> manyPoints(30);
  for (std::size_t i = 0; i < manyPoints.size(); ++i) manyPoints[i] = {static_cast<double>(i), 0};
  const struct {
    const char* name;
    std::string entity;
    bool drawn;
  } cases[] = {
      {"fewer knots than degree + points + 1", Spline(0, 3, {0, 0, 0, 0, 1, 1, 1}, kFour), false},
      {"degree not below the point count", Spline(0, 3, kClamped, {{0, 0}, {1, 1}, {2, 0}}), false},
      {"degree 0", Spline(0, 0, {0, 1, 2, 3}, kFour), false},
      {"negative degree", Spline(0, -2, kClamped, kFour), false},
      {"absurd degree", Spline(0, 29, manyKnots, manyPoints), false},
      {"knots out of order", Spline(0, 3, {0, 0, 0, 0, 1, 0.5, 1, 1}, kFour), false},
      {"knot not a number", Spline(0, 3, {0, 0, 0, 0, NAN, 1, 1, 1}, kFour), false},
      {"all knots equal", Spline(0, 3, {1, 1, 1, 1, 1, 1, 1, 1}, kFour), false},
      {"fit points only", "0\nSPLINE\n70\n8\n71\n3\n72\n0\n73\n0\n74\n3\n11\n0\n21\n0\n11\n1\n21\n1\n11\n2\n21\n0\n",
       false},
      {"coordinates beyond the 32-bit range", Spline(0, 3, kClamped, {{0, 0}, {1e9, 3}, {4, -2}, {5, 1}}), false},
      {"no 30 groups, no 43",
       "0\nSPLINE\n70\n8\n71\n1\n72\n4\n73\n2\n40\n0\n40\n0\n40\n1\n40\n1\n10\n0\n20\n0\n10\n1\n20\n1\n", true},
      {"count 73 above the points given", "0\nSPLINE\n71\n1\n72\n4\n73\n9\n40\n0\n40\n0\n40\n1\n40\n1\n10\n0\n20\n0\n10\n1\n20\n0\n", true},
      {"interior knot of full multiplicity", Spline(0, 1, {0, 0, 1, 1, 2, 2}, {{0, 0}, {1, 0}, {5, 5}, {6, 5}}), true},
      {"tiny knot steps far from 0", Spline(0, 2, {1e15, 1e15, 1e15, 1e15 + 1, 1e15 + 1, 1e15 + 1}, {{0, 0}, {1, 9}, {2, 0}}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = "0\nLINE\n10\n9\n20\n9\n11\n9\n21\n8\n";
    const Converted out = Convert(Drawing("AC1015", c.entity + line));
    ASSERT_TRUE(out.result.ok()) << out.result.reason;
    const std::vector<Polyline> lines = Polylines(out.hpgl);
    ASSERT_EQ(lines.size(), c.drawn ? 2u : 1u);
    for (const Polyline& l : lines)
      for (const Pt& p : l) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}

}  // namespace
