// The model's list and point-chain operations.
#include "model/plot/PlotModel.h"

#include <gtest/gtest.h>

namespace {

// Builds small models through Line and Append and checks the list operations of CBRHPGLFile and
// the point operations of CBRLine and CBRPattern. A null list argument stands for the file's own
// list, which is how the tests read back what they appended. Several tests fix what happens at the
// edges: an empty list, a number out of range, a chain with no points left.
CBRPattern Line(std::initializer_list<CBRCoordinate> points, const char* command = "PD") {
  CBRLine line(command, 1, 0, 1);
  for (const CBRCoordinate& p : points) line.AddPoint(p.x, p.y);
  return CBRPattern(kKindLine, std::move(line));
}

// Number 7 in a list of three gives the third element, but 0 gives null, and so does an empty list
// even for number 1. Callers have to check for null in those two cases.
TEST(PlotModel, ElementNumbersCountFromOneAndPastTheEndMeansLast) {
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  file.Append(nullptr, Line({{1, 1}}));
  file.Append(nullptr, Line({{2, 2}}));
  file.Append(nullptr, Line({{3, 3}}));
  EXPECT_EQ(file.GetPatternAt(nullptr, 1)->GetLine()->m_points[0].x, 1);
  EXPECT_EQ(file.GetPatternAt(nullptr, 7)->GetLine()->m_points[0].x, 3);
  EXPECT_EQ(file.GetPatternAt(nullptr, 0), nullptr);
  PatternList empty;
  EXPECT_EQ(file.GetPatternAt(&empty, 1), nullptr);
}

TEST(PlotModel, CornersOfAnEmptyList) {
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  // The start values differ from both expected results, so the test shows that the corners are
  // overwritten even when there is nothing to measure.
  int32_t x = -5, y = -5;
  EXPECT_TRUE(file.GetMinCorner(nullptr, x, y));
  EXPECT_EQ(x, 10000000);
  EXPECT_EQ(y, 10000000);
  file.GetMaxCorner(nullptr, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

// The extremes are spread over both kinds: the line gives the largest y (300) and smallest x (-5),
// the label the largest x (400) and smallest y (-7). Leaving out either kind would fail the test.
TEST(PlotModel, CornersCoverLinesAndLabelsButNotOtherCommands) {
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  file.Append(nullptr, Line({{10, 20}, {-5, 300}}));
  CBRLBStr label;
  label.m_position = {400, -7};
  file.Append(nullptr, CBRPattern(kKindLabel, label));
  file.Append(nullptr, CBRPattern(kKindOther, CBROtherStr("IN")));
  int32_t x, y;
  file.GetMaxCorner(nullptr, x, y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
  file.GetMinCorner(nullptr, x, y);
  EXPECT_EQ(x, -5);
  EXPECT_EQ(y, -7);
}

// The class stops at 2 for longer chains. The segment count is 1 for one point as well as for two,
// so only the class tells these apart.
TEST(PlotModel, PointClassAndSegmentCount) {
  struct Case { std::vector<CBRCoordinate> points; int pointClass; int segments; };
  const Case cases[] = {{{}, 0, 0}, {{{1, 1}}, 1, 1}, {{{1, 1}, {2, 2}}, 2, 1},
                        {{{1, 1}, {2, 2}, {3, 3}}, 2, 2}};
  for (const Case& c : cases) {
    CBRLine line;
    line.m_points = c.points;
    EXPECT_EQ(line.GetPointClass(), c.pointClass);
    EXPECT_EQ(line.GetSegmentCount(), c.segments);
  }
}

TEST(PlotModel, PointWalkAndEditing) {
  CBRLine line;
  line.AddPoint(1, 1);
  line.AddPoint(2, 2);
  line.InsertPointAtHead(0, 0);
  std::vector<int32_t> xs;
  int32_t x = -1, y = -1;
  // The walk starts from kNoPoint, and the call that delivers the last point returns kNoPoint
  // again. The coordinates must therefore be stored before the end check, or the last point would
  // be lost.
  for (std::size_t node = line.GetNextPoint(CBRLine::kNoPoint, x, y);; node = line.GetNextPoint(node, x, y)) {
    xs.push_back(x);
    if (node == CBRLine::kNoPoint) break;
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{0, 1, 2}));
  // Point numbers count from 0: this takes out {1,1}, and removing the head then leaves only
  // {2,2}.
  line.RemovePoint(1);
  line.RemoveHeadPoint();
  ASSERT_EQ(line.PointCount(), 1u);
  EXPECT_EQ(line.m_points[0].x, 2);
  line.RemoveTailPoint();
  x = 42;
  line.GetFirstPoint(x, y);
  EXPECT_EQ(x, 42) << "the default stays when there is no point";
}

TEST(PlotModel, LengthAndReverse) {
  CBRLine line;
  line.AddPoint(0, 0);
  line.AddPoint(3, 4);
  line.AddPoint(3, 10);
  // A 3-4-5 step and a straight 6 make 11.
  EXPECT_FLOAT_EQ(line.GetLength(), 11.0f);
  line.Reverse();
  EXPECT_EQ(line.m_points.front(), (CBRCoordinate{3, 10}));
  EXPECT_EQ(line.m_points.back(), (CBRCoordinate{0, 0}));
}

TEST(PlotModel, CloneCopiesLinesAndLabelsButNoOtherPayload) {
  CBRPattern line = Line({{1, 2}, {3, 4}});
  line.m_pieceId = 7;
  line.m_directionTag = 2;
  CBRPattern copy = line.Clone();
  EXPECT_EQ(copy.m_kind, kKindLine);
  EXPECT_EQ(copy.m_pieceId, 7);
  EXPECT_EQ(copy.m_directionTag, 2);
  ASSERT_NE(copy.GetLine(), nullptr);
  EXPECT_EQ(copy.GetLine()->m_points, line.GetLine()->m_points);

  CBRPattern other(kKindOther, CBROtherStr("IN"));
  // The clone of an other command has no payload, so GetOther can return null on a copy.
  EXPECT_EQ(other.Clone().GetOther(), nullptr);
}

// Fractions are dropped toward zero: -10 / 4 = -2.5 gives -2, where rounding down would give -3,
// and 7 / 2 = 3.5 gives 3.
TEST(PlotModel, ScaleDividesAndTruncates) {
  CBRPattern line = Line({{10, -10}, {7, 9}});
  line.Scale(2.0, 4.0);
  EXPECT_EQ(line.GetLine()->m_points[0], (CBRCoordinate{5, -2}));
  EXPECT_EQ(line.GetLine()->m_points[1], (CBRCoordinate{3, 2}));
}

// The outer two bytes change places and the middle one stays.
TEST(PlotModel, ColoursSwapRedAndBlue) {
  EXPECT_EQ(ColorRefFromSetting(0xFF0000), 0x0000FFu);
  EXPECT_EQ(ColorRefFromSetting(0x123456), 0x563412u);
}

}  // namespace
