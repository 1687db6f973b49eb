// Page splitting: which page each element lands on, and how crossing lines are cut.
#include "model/pages/PageSplit.h"

#include <gtest/gtest.h>

namespace {

CBRPattern Line(const char* command, std::vector<CBRCoordinate> points, int pen = 4, int kind = kKindOuterContour) {
  CBRLine line(command, pen, 0, 1);
  line.m_points = std::move(points);
  return CBRPattern(kind, std::move(line), 3);
}

std::vector<std::vector<CBRCoordinate>> PointsOf(const PatternList& page) {
  std::vector<std::vector<CBRCoordinate>> out;
  for (const CBRPattern& p : page) out.push_back(p.GetLine() ? p.GetLine()->m_points : std::vector<CBRCoordinate>{});
  return out;
}

TEST(PageSplit, PageOfEqualWidthAndBorderTable) {
  const PageGeometry equal = PageGeometry::EqualWidth(3, 1000);
  struct Case { int32_t x; int page; };
  for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{999, 0}, Case{1000, 1}, Case{2999, 2}, Case{3000, 2},
                        Case{2147483647, 2}}) {
    EXPECT_EQ(equal.PageOf(c.x), c.page) << c.x;
  }
  const int32_t borders[11] = {0, 400, 1000, 1600, 1601, 1601, 1601, 1601, 1601, 1601, 1601};
  const PageGeometry table = PageGeometry::FromBorders(3, borders, 11);
  for (const Case& c : {Case{0, 0}, Case{399, 0}, Case{400, 1}, Case{999, 1}, Case{1000, 2}, Case{1600, 2},
                        Case{5000, 2}}) {
    EXPECT_EQ(table.PageOf(c.x), c.page) << c.x;
  }
  // Never more pages than the table has borders for.
  EXPECT_EQ(PageGeometry::FromBorders(50, borders, 11).pageCount, 10);
  EXPECT_EQ(PageGeometry::EqualWidth(4, 0).pageCount, 1) << "no width: one page";
}

TEST(PageSplit, LineOverTwoPagesBecomesTwoPiecesStartingWithAMove) {
  const int32_t w = 60000;
  PatternList list;
  list.push_back(Line("PU", {{0, 100}}));
  list.push_back(Line("PD", {{2 * w, 100 + 2 * w}}));
  const std::vector<PatternList> pages = SplitIntoPages(list, PageGeometry::EqualWidth(2, w));
  ASSERT_EQ(pages.size(), 2u);
  // The first segment runs from the move's point: it belongs to no element's own points.
  ASSERT_EQ(pages[0].size(), 2u);
  EXPECT_EQ(pages[0].front().GetLine()->m_command, "PU");
  const CBRPattern& left = pages[0].back();
  EXPECT_EQ(left.m_kind, kKindSplitPiece);
  EXPECT_EQ(left.GetLine()->m_command, "PUPD");
  EXPECT_EQ(left.GetLine()->m_points, (std::vector<CBRCoordinate>{{0, 100}, {w - 1, 100 + w - 1}}));
  EXPECT_EQ(left.GetLine()->m_pen, 4);
  EXPECT_EQ(left.m_pieceId, 3);
  ASSERT_EQ(pages[1].size(), 1u);
  EXPECT_EQ(pages[1].front().GetLine()->m_command, "PUPD");
  EXPECT_EQ(pages[1].front().GetLine()->m_points, (std::vector<CBRCoordinate>{{w, 100 + w}, {2 * w, 100 + 2 * w}}));
}

TEST(PageSplit, LeftwardAndMultiBorderCrossings) {
  PatternList list;
  list.push_back(Line("PU", {{3500, 0}}));
  list.push_back(Line("PD", {{500, 3000}}));  // right to left over two borders
  const std::vector<PatternList> pages = SplitIntoPages(list, PageGeometry::EqualWidth(4, 1000));
  EXPECT_EQ(PointsOf(pages[3]).back(), (std::vector<CBRCoordinate>{{3500, 0}, {3000, 500}}));
  EXPECT_EQ(PointsOf(pages[2]).back(), (std::vector<CBRCoordinate>{{2999, 501}, {2000, 1500}}));
  EXPECT_EQ(PointsOf(pages[1]).back(), (std::vector<CBRCoordinate>{{1999, 1501}, {1000, 2500}}));
  EXPECT_EQ(PointsOf(pages[0]).back(), (std::vector<CBRCoordinate>{{999, 2501}, {500, 3000}}));
}

TEST(PageSplit, CrossingPointNeedsNoThirtyTwoBitProducts) {
  PatternList list;
  list.push_back(Line("PU", {{0, 0}}));
  list.push_back(Line("PD", {{120000, 120000}}));
  const std::vector<PatternList> pages = SplitIntoPages(list, PageGeometry::EqualWidth(2, 60000));
  EXPECT_EQ(PointsOf(pages[1]).back().front(), (CBRCoordinate{60000, 60000}));
  EXPECT_EQ(PointsOf(pages[0]).back().back(), (CBRCoordinate{59999, 59999}));
}

TEST(PageSplit, ElementsStayOnTheirPageInOrderWithKindAndPen) {
  PatternList list;
  list.push_back(Line("PU", {{100, 0}}, 1, kKindLine));
  list.push_back(Line("PD", {{200, 0}, {200, 50}}, 1, kKindLine));
  list.push_back(Line("PU", {{1500, 0}}));
  list.push_back(Line("PD", {{1600, 0}, {1600, 90}}));
  CBRLBStr label;
  label.m_position = {1200, 5};
  list.emplace_back(kKindLabel, label);
  const std::vector<PatternList> pages = SplitIntoPages(list, PageGeometry::EqualWidth(2, 1000));
  ASSERT_EQ(pages[0].size(), 2u);
  EXPECT_EQ(pages[0].back().m_kind, kKindLine);
  EXPECT_EQ(pages[0].back().GetLine()->m_command, "PD");
  ASSERT_EQ(pages[1].size(), 3u);
  EXPECT_EQ(pages[1].front().GetLine()->m_pen, 4);
  EXPECT_EQ(std::next(pages[1].begin())->m_kind, kKindOuterContour) << "a line that stays on its page is unchanged";
  EXPECT_EQ(pages[1].back().m_kind, kKindLabel);
}

}  // namespace
