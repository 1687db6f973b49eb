// Knife drop points: the automatic start on the left at mid height, which keeps the closed
// path point for point, and the operator's move of a start to a segment's midpoint.
#include <gtest/gtest.h>

#include <cmath>

#include "model/knife/KnifeCutPoint.h"
#include "tests/knife/KnifeTestModel.h"

namespace {

Pts AutoSet(const Pts& pts, int kind = 52) {
  CBRPattern p = MakeElement(kind, "PUPD", 4, pts);
  AutoSetCutPoint(p);
  return PointsOf(p);
}

// The closed chain started at vertex k (k = 0 is the chain as given).
Pts Rotated(const Pts& closed, std::size_t k) {
  const std::size_t n = closed.size() - 1;
  Pts out;
  for (std::size_t i = 0; i <= n; ++i) out.push_back(closed[(k + i) % n]);
  return out;
}

TEST(AutoSetCutPoint, SquareStartsAtMidHeightOfTheLeftSideFromAnyCorner) {
  const Pts square = SquareCcw(0, 0, 1000);
  const Pts expected = {{0, 500}, {0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 500}};
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(AutoSet(Rotated(square, k)), expected) << "corner " << k;
}

TEST(AutoSetCutPoint, NewStartLiesOnTheKeptSegment) {
  struct Case {
    const char* name;
    Pts points;
    Pts expected;
  } cases[] = {
      // The left side slants from (1000,1000) to (0,400): at y 500 it is at x 167 (the midpoint
      // of the two x values, 500, would lie off the contour).
      {"slanted", {{0, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {0, 400}, {0, 0}},
       {{167, 500}, {0, 400}, {0, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {167, 500}}},
      // The kept segment lies at mid height: its midpoint.
      {"horizontal", {{2500, 500}, {2500, 0}, {3500, 0}, {3500, 1000}, {2000, 1000}, {1000, 500}, {2500, 500}},
       {{1750, 500}, {2500, 500}, {2500, 0}, {3500, 0}, {3500, 1000}, {2000, 1000}, {1000, 500}, {1750, 500}}},
      // Short kept segment (under 301 both ways): its nearer end, no new point.
      {"short, first end nearer", {{0, 0}, {100, 0}, {100, 100}, {0, 52}, {0, 0}},
       {{0, 52}, {0, 0}, {100, 0}, {100, 100}, {0, 52}}},
      {"short, tie takes the second end", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}},
       {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}},
      // Open line of 3 segments: closed first.
      {"open, 3 segments", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
       {{0, 500}, {0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 500}}},
      {"open, 2 segments", {{0, 0}, {1000, 0}, {1000, 1000}}, {{0, 0}, {1000, 0}, {1000, 1000}}},
  };
  for (const Case& c : cases) EXPECT_EQ(AutoSet(c.points), c.expected) << c.name;
}

TEST(AutoSetCutPoint, SkipsSettledLinesAndOtherElements) {
  CBRPattern twoSegments = MakeElement(50, "PUPD", 4, {{0, 0}, {1000, 0}, {1000, 1000}});
  AutoSetCutPoint(twoSegments);
  EXPECT_FALSE(twoSegments.GetLine()->m_skipAutoCut);

  CBRPattern square = MakeElement(51, "PUPD", 4, SquareCcw(0, 0, 1000));
  square.GetLine()->m_skipAutoCut = true;
  AutoSetCutPoint(square);
  EXPECT_EQ(PointsOf(square), SquareCcw(0, 0, 1000));

  square.GetLine()->m_skipAutoCut = false;
  AutoSetCutPoint(square);
  EXPECT_TRUE(square.GetLine()->m_skipAutoCut);
  const Pts once = PointsOf(square);
  AutoSetCutPoint(square);
  EXPECT_EQ(PointsOf(square), once);

  CBRPattern label(55, CBRLBStr{});
  AutoSetCutPoint(label);
  EXPECT_NE(label.GetLabel(), nullptr);
  int segment = 1, y = 0;
  EXPECT_FALSE(label.MoveCutPoint({0, 0}, segment, y));
  CBRPattern other(56, CBROtherStr("VS10;"));
  EXPECT_FALSE(other.MoveCutPoint({0, 0}, segment, y));
}

// Any closed line, of any length, started anywhere: the knife cuts the same closed path.
TEST(AutoSetCutPoint, KeepsEveryPointOfLongContours) {
  for (int n : {7, 20000}) {
    Pts ring;
    for (int k = 0; k < n; ++k) {
      const double a = 2 * M_PI * k / n + 0.3;
      ring.push_back({static_cast<int32_t>(std::lround(50000 * std::cos(a) * (1 + 0.2 * std::sin(5 * a)))),
                      static_cast<int32_t>(std::lround(30000 * std::sin(a)))});
    }
    ring.push_back(ring.front());
    const Pts out = AutoSet(ring);
    ASSERT_EQ(out.front(), out.back());
    // Every vertex follows in the same cyclic order; at most one new point, at mid height.
    std::size_t k = 0;
    while (k < ring.size() - 1 && ring[k] != out[1]) ++k;
    ASSERT_LT(k, ring.size() - 1);
    std::size_t added = 0;
    std::size_t i = 1;
    for (std::size_t seen = 0; seen < ring.size() - 1; ++seen, ++i)
      ASSERT_EQ(out[i], ring[(k + seen) % (ring.size() - 1)]) << n;
    added = out.size() - ring.size();
    EXPECT_LE(added, 1u);
  }
}

TEST(MoveCutPoint, MovesTheStartToTheChosenSegment) {
  // A closed square after the output split: PU (0,0), PD to the other corners and back.
  const Pts drawn = {{1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
  struct Case {
    int segment;
    Pts expected;
    CBRCoordinate newStart;
    int segmentAfter;
  } cases[] = {
      {1, {{1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}, {500, 0}}, {500, 0}, 1},
      {2, {{1000, 1000}, {0, 1000}, {0, 0}, {1000, 0}, {1000, 500}}, {1000, 500}, 1},
      {4, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 500}}, {0, 500}, 3},
  };
  for (const Case& c : cases) {
    CBRPattern pd = MakeElement(51, "PD", 4, drawn);
    int segment = c.segment, y = 0;
    g_newCutPointX = g_newCutPointY = -1;
    EXPECT_TRUE(pd.MoveCutPoint({0, 0}, segment, y));
    EXPECT_EQ(PointsOf(pd), c.expected) << c.segment;
    EXPECT_EQ(CBRCoordinate({g_newCutPointX, g_newCutPointY}), c.newStart) << c.segment;
    EXPECT_EQ(segment, c.segmentAfter);
  }
  // Past the line's points: nothing changes.
  CBRPattern pd = MakeElement(51, "PD", 4, drawn);
  int segment = 6, y = 0;
  EXPECT_TRUE(pd.MoveCutPoint({0, 0}, segment, y));
  EXPECT_EQ(PointsOf(pd), drawn);
  // A PUPD line is neither a move nor a drawn line.
  CBRPattern pupd = MakeElement(51, "PUPD", 4, drawn);
  EXPECT_FALSE(pupd.MoveCutPoint({0, 0}, segment, y));
}

TEST(MoveCutPoint, FileWrappersActOnElementN) {
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  PatternList list;
  AppendMoveAndDraw(list, 51, 4, SquareCcw(0, 0, 1000));
  int x = 500, y = 0, segment = 1;
  ASSERT_TRUE(file.MoveCutPointAt(&list, 2, {0, 0}, segment, y));
  ASSERT_TRUE(file.MoveCutPointAt(&list, 1, {0, 0}, x, y));  // the move takes (x, y)
  EXPECT_EQ(PointsOf(list.front()), (Pts{{500, 0}}));
  EXPECT_EQ(PointsOf(list.back()).back(), (CBRCoordinate{500, 0}));

  // A number past the end names the last element.
  PatternList other;
  other.push_back(MakeElement(51, "PUPD", 4, SquareCcw(0, 0, 1000)));
  EXPECT_TRUE(file.AutoSetCutPointAt(&other, 9));
  EXPECT_EQ(PointsOf(other.front()).front(), (CBRCoordinate{0, 500}));
  PatternList empty;
  EXPECT_FALSE(file.AutoSetCutPointAt(&empty, 1));
  EXPECT_FALSE(file.MoveCutPointAt(&empty, 1, {0, 0}, segment, y));
}

}  // namespace
