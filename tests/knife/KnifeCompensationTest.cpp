// Knife compensation, checked by geometry: the overcut's length along the path, the lead-in's
// distance and side, the swivel arcs at corners and curve points, and that the passes only add
// points, keep pens and kinds, and change nothing when switched off.
#include <gtest/gtest.h>

#include <cmath>

#include "model/knife/ContourGeometry.h"
#include "model/knife/KnifeCompensation.h"
#include "tests/knife/KnifeTestModel.h"

namespace {

double Dist(CBRCoordinate a, CBRCoordinate b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

double Length(const Pts& pts, std::size_t from, std::size_t to) {
  double total = 0;
  for (std::size_t i = from + 1; i <= to; ++i) total += Dist(pts[i - 1], pts[i]);
  return total;
}

// The whole path of a PU + PD pair.
Pts PathOf(const PatternList& list) {
  Pts pts = PointsOf(list.front());
  const Pts& drawn = PointsOf(list.back());
  pts.insert(pts.end(), drawn.begin(), drawn.end());
  return pts;
}

PatternList Square(int pen = 4, const Pts& pts = SquareCcw(0, 0, 1000)) {
  PatternList list;
  AppendMoveAndDraw(list, 51, pen, pts);
  return list;
}

bool SameModel(const PatternList& a, const PatternList& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->m_kind != j->m_kind || i->GetPen() != j->GetPen()) return false;
    if (i->GetLine() && (i->GetLine()->m_command != j->GetLine()->m_command || PointsOf(*i) != PointsOf(*j)))
      return false;
  }
  return true;
}

// Every point of `original` appears in `out` in the same order.
bool KeepsAllPoints(const Pts& original, const Pts& out) {
  std::size_t k = 0;
  for (const CBRCoordinate& p : out)
    if (k < original.size() && p == original[k]) ++k;
  return k == original.size();
}

TEST(Overcut, GoesOnAlongThePathByTheSetLength) {
  struct Case {
    int lengthUm;
    double expected;  // plotter units past the start
  } cases[] = {
      {12500, 500},    // inside the first side
      {25000, 1000},   // to the first corner exactly
      {37500, 1500},   // round the first corner
      {50000, 2000},
      {500000, 4000},  // never longer than the contour: once round
  };
  for (const Case& c : cases) {
    PatternList list = Square();
    ApplyOvercut(list, {true, c.lengthUm});
    const Pts path = PathOf(list);
    ASSERT_TRUE(KeepsAllPoints(SquareCcw(0, 0, 1000), path));
    EXPECT_NEAR(Length(path, 4, path.size() - 1), c.expected, 0.5) << c.lengthUm;
    EXPECT_EQ(PointsOf(list.front()), (Pts{{0, 0}}));
  }
  // The end point lies on the path: 1500 units round is (1000, 500).
  PatternList list = Square();
  ApplyOvercut(list, {true, 37500});
  EXPECT_EQ(PointsOf(list.back()).back(), (CBRCoordinate{1000, 500}));
}

TEST(Overcut, LeavesOpenTinyAndPenLinesAlone) {
  PatternList open;
  AppendMoveAndDraw(open, 50, 4, {{0, 0}, {1000, 0}, {1000, 1000}});
  PatternList tiny = Square(4, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});  // 3.4 units round
  PatternList pen = Square(1);
  for (PatternList* list : {&open, &tiny, &pen}) {
    PatternList before;
    CBRHPGLFile(CBRHPGLFile::NoSettings{}).CopyPatterns(list, &before);
    ApplyOvercut(*list, {true, 10000});
    EXPECT_TRUE(SameModel(*list, before));
  }
}

TEST(LeadIn, DropsInTheWastePerpendicularToTheFirstSide) {
  const Pts ccw = SquareCcw(0, 0, 1000);
  const Pts cw(ccw.rbegin(), ccw.rend());
  const Pts slanted = {{0, 0}, {800, 600}, {200, 1400}, {-600, 800}, {0, 0}};  // sides 1000 long
  for (const Pts& contour : {ccw, cw, slanted}) {
    PatternList list = Square(4, contour);
    ApplyLeadIn(list, {true, 5000});  // 200 units
    const CBRCoordinate lead = PointsOf(list.front()).front();
    EXPECT_NEAR(Dist(lead, contour[0]), 200.0, 0.75);
    // Perpendicular to the first side.
    const double dot = (double(lead.x) - contour[0].x) * (contour[1].x - contour[0].x) +
                       (double(lead.y) - contour[0].y) * (contour[1].y - contour[0].y);
    EXPECT_NEAR(dot / (200.0 * Dist(contour[0], contour[1])), 0.0, 0.005);
    ContourOutline outline;
    CBRLine line = MakeLine("PUPD", 4, contour);
    outline.AddLine(line, nullptr);
    outline.Finish();
    EXPECT_FALSE(IsPointInContour(outline, lead));
    // The knife enters the contour at its first point and cuts the contour unchanged.
    EXPECT_EQ(PointsOf(list.back()), contour);
  }
  // A PUPD contour gets the point at its head; leaving the lead-in out changes nothing.
  PatternList pupd;
  pupd.push_back(MakeElement(51, "PUPD", 4, ccw));
  ApplyLeadIn(pupd, {true, 5000});
  EXPECT_EQ(PointsOf(pupd.front()).front(), (CBRCoordinate{0, -200}));
  // A hole's waste is inside it: there the knife drops inside, never into the piece.
  for (const Pts& contour : {ccw, cw}) {
    PatternList hole;
    AppendMoveAndDraw(hole, 52, 4, contour);
    ApplyLeadIn(hole, {true, 5000});
    ContourOutline outline;
    CBRLine line = MakeLine("PUPD", 4, contour);
    outline.AddLine(line, nullptr);
    outline.Finish();
    const CBRCoordinate lead = PointsOf(hole.front()).front();
    EXPECT_TRUE(IsPointInContour(outline, lead));
    EXPECT_NEAR(Dist(lead, contour[0]), 200.0, 0.75);
  }
  PatternList kept = Square();
  ApplyKnifeCompensation(kept, {{}, {true, 5000}, {}, {}}, false);
  EXPECT_TRUE(SameModel(kept, Square()));
}

// Checks the swivel after `corner` in `out`: overshoot along `in`, points at `radius` from the
// corner, ending along `outDir`; returns how many points were added.
std::size_t CheckSwivel(const Pts& out, CBRCoordinate corner, CBRCoordinate in, CBRCoordinate outDir,
                        double radius) {
  std::size_t at = 0;
  while (at < out.size() && out[at] != corner) ++at;
  EXPECT_LT(at, out.size());
  const CBRCoordinate overshoot{static_cast<int32_t>(std::lround(corner.x + radius * in.x)),
                                static_cast<int32_t>(std::lround(corner.y + radius * in.y))};
  const CBRCoordinate end{static_cast<int32_t>(std::lround(corner.x + radius * outDir.x)),
                          static_cast<int32_t>(std::lround(corner.y + radius * outDir.y))};
  EXPECT_EQ(out[at + 1], overshoot);
  std::size_t k = at + 1;
  for (; k < out.size() && out[k] != end; ++k) EXPECT_NEAR(Dist(out[k], corner), radius, 0.75);
  EXPECT_LT(k, out.size());
  return k - at;
}

TEST(CornerCompensation, SwivelsAtCornersInTheRangeOnly) {
  // Three 90-degree corners (the closing one included) and two 45-degree ones.
  const Pts contour = {{0, 0}, {1000, 0}, {2000, 1000}, {2000, 2000}, {0, 2000}, {0, 0}};
  struct Case {
    int from, to, step;
    std::size_t swivels;
    std::size_t added;  // points per 90-degree swivel
  } cases[] = {
      {80, 100, 30, 3, 3},  // 90 in 3 steps: overshoot, 2 arc points, end
      {80, 100, 0, 3, 9},   // step 0: 10 degrees
      {90, 90, 45, 3, 2},   // bounds included
      {100, 180, 30, 0, 0}, // every corner outside the range
      {100, 80, 30, 0, 0},  // start above end: empty
  };
  for (const Case& c : cases) {
    PatternList list = Square(4, contour);
    ApplyCornerCompensation(list, {true, 1000, c.from, c.to, c.step});  // radius 40 units
    const Pts path = PathOf(list);
    EXPECT_TRUE(KeepsAllPoints(contour, path));
    if (c.swivels == 0) {
      EXPECT_EQ(path, contour);
      continue;
    }
    EXPECT_EQ(path.size(), contour.size() + c.swivels * (c.added + 1));
    EXPECT_EQ(CheckSwivel(path, {2000, 2000}, {0, 1}, {-1, 0}, 40), c.added + 1);
    // The closing corner turns back onto the first side.
    const Pts tail(path.end() - static_cast<std::ptrdiff_t>(c.added + 2), path.end());
    EXPECT_EQ(tail.front(), (CBRCoordinate{0, 0}));
    EXPECT_EQ(tail.back(), (CBRCoordinate{40, 0}));
    // The 45-degree point is untouched.
    auto at = std::find(path.begin(), path.end(), CBRCoordinate{1000, 0});
    EXPECT_EQ(*(at + 1), (CBRCoordinate{2000, 1000}));
  }
}

TEST(ArcCompensation, SwivelsOnCurvePointsByTheBladeOffset) {
  // Half a circle of radius 2000 in 5-degree steps (sides of 174 units), closed by a diameter.
  Pts contour;
  for (int k = 0; k <= 36; ++k) {
    const double a = M_PI * k / 36;
    contour.push_back({static_cast<int32_t>(std::lround(2000 * std::cos(a))),
                       static_cast<int32_t>(std::lround(2000 * std::sin(a)))});
  }
  contour.push_back(contour.front());
  PatternList list = Square(4, contour);
  // Offset 20 units, curves of sides under 200 units, turns of 1..20 degrees.
  ApplyArcCompensation(list, {true, 500, 5000, 1, 20});
  const Pts path = PathOf(list);
  EXPECT_TRUE(KeepsAllPoints(contour, path));
  // Each of the 35 inner curve points: overshoot and end, 20 units from the point; the corners
  // with the long diameter are no curve and stay untouched.
  EXPECT_EQ(path.size(), contour.size() + 35 * 2);
  for (std::size_t i = 1; i < contour.size() - 2; ++i) {
    auto at = std::find(path.begin(), path.end(), contour[i]);
    ASSERT_NE(at, path.end());
    EXPECT_NEAR(Dist(*(at + 1), contour[i]), 20.0, 0.75);
    EXPECT_NEAR(Dist(*(at + 2), contour[i]), 20.0, 0.75);
    EXPECT_EQ(*(at + 3), contour[i + 1]);
  }
  auto diameterEnd = std::find(path.begin(), path.end(), CBRCoordinate{-2000, 0});
  EXPECT_EQ(*(diameterEnd + 1), (CBRCoordinate{2000, 0}));
}

TEST(KnifeCompensation, SwitchesOffLeaveTheModelUnchanged) {
  PatternList list = Square();
  list.push_back(MakeElement(50, "PUPD", 4, {{0, 0}, {500, 0}, {500, 500}}));
  list.push_back(CBRPattern(55, CBRLBStr{}));
  PatternList before;
  CBRHPGLFile(CBRHPGLFile::NoSettings{}).CopyPatterns(&list, &before);
  KnifeCompSettings off;
  off.overcut = {false, 5000};
  off.leadIn = {false, 5000};
  off.arc = {false, 500, 5000, 0, 180};
  off.corner = {false, 1000, 0, 180, 10};
  ApplyKnifeCompensation(list, off, true);
  EXPECT_TRUE(SameModel(list, before));
}

// All passes together on contours of both forms: pens, kinds and every drawn point stay, the
// contour is still cut round from its start, and only lead-in, overcut and swivel points come in.
TEST(KnifeCompensation, AllPassesKeepTheContour) {
  const Pts contour = {{0, 0}, {1000, 0}, {1100, 50}, {1180, 130}, {1200, 1000}, {0, 1000}, {0, 0}};
  PatternList list = Square(4, contour);
  list.push_back(MakeElement(52, "PUPD", 4, SquareCcw(300, 300, 200)));
  KnifeCompSettings all;
  all.overcut = {true, 10000};
  all.leadIn = {true, 2000};
  all.arc = {true, 250, 5000, 1, 60};
  all.corner = {true, 500, 60, 180, 15};
  ApplyKnifeCompensation(list, all, true);
  auto it = list.begin();
  EXPECT_EQ(it->m_kind, 51);
  EXPECT_EQ(it->GetLine()->m_command, "PU");
  ASSERT_EQ(PointsOf(*it).size(), 1u);
  const CBRCoordinate lead = PointsOf(*it).front();
  EXPECT_NEAR(Dist(lead, {0, 0}), 80.0, 0.75);
  ++it;
  EXPECT_EQ(it->m_kind, 51);
  EXPECT_EQ(it->GetPen(), 4);
  const Pts& drawn = PointsOf(*it);
  EXPECT_EQ(drawn.front(), (CBRCoordinate{0, 0}));  // enters at the first point
  EXPECT_TRUE(KeepsAllPoints(contour, drawn));
  ++it;
  EXPECT_EQ(it->m_kind, 52);
  EXPECT_TRUE(KeepsAllPoints(SquareCcw(300, 300, 200), PointsOf(*it)));
  // The overcut runs past the start again: 400 units along the first side.
  EXPECT_EQ(drawn.back(), (CBRCoordinate{400, 0}));
}

}  // namespace
