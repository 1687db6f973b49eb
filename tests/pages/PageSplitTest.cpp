// Page splitting: which page each element lands on, and how crossing lines are cut.
#include "model/pages/PageSplit.h"

#include <gtest/gtest.h>

namespace {

CBRPattern Line(const char* command, std::vector<CBRCoordinate> points, int pen = 4, int kind = kKindOuterContour) {
  CBRLine line(command, pen, 0, 1);
  line.m_points = std::move(points);
  return CBRPattern(kind, std::move(line), 3);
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
  EXPECT_EQ(left.GetLine()->m_points, (std::vector<CBRCoordinate>{{0, 100}, {w - 1, 100 + w}}));
  EXPECT_EQ(left.GetLine()->m_pen, 4);
  EXPECT_EQ(left.m_pieceId, 3);
  ASSERT_EQ(pages[1].size(), 1u);
  EXPECT_EQ(pages[1].front().GetLine()->m_command, "PUPD");
  EXPECT_EQ(pages[1].front().GetLine()->m_points, (std::vector<CBRCoordinate>{{w, 100 + w}, {2 * w, 100 + 2 * w}}));
}

// Drawn elements of each page, as point lists (moves left out).
std::vector<std::vector<std::vector<CBRCoordinate>>> DrawnPointsOf(const std::vector<PatternList>& pages) {
  std::vector<std::vector<std::vector<CBRCoordinate>>> out;
  for (const PatternList& page : pages) {
    out.emplace_back();
    for (const CBRPattern& p : page) {
      if (p.GetLine() && p.GetLine()->m_command != "PU") out.back().push_back(p.GetLine()->m_points);
    }
  }
  return out;
}

// Each border gives one crossing point, y at the border itself: the piece that leaves a page
// ends at border - 1 (going right) or at the border (going left) with that same y, so a steep
// segment loses nothing between border - 1 and the border.
TEST(PageSplit, CrossingPointsAreTakenAtTheBorder) {
  using Pts = std::vector<CBRCoordinate>;
  struct Case {
    const char* name;
    int pageCount;
    int32_t width;
    std::vector<std::pair<const char*, Pts>> input;
    std::vector<std::vector<Pts>> pages;  // drawn point lists per page
  };
  const std::vector<Case> cases = {
      {"leftward over two borders", 4, 1000,
       {{"PU", {{3500, 0}}}, {"PD", {{500, 3000}}}},
       {{{{999, 2500}, {500, 3000}}}, {{{1999, 1500}, {1000, 2500}}}, {{{2999, 500}, {2000, 1500}}},
        {{{3500, 0}, {3000, 500}}}}},
      {"products beyond 32 bits", 2, 60000,
       {{"PU", {{0, 0}}}, {"PD", {{120000, 120000}}}},
       {{{{0, 0}, {59999, 60000}}}, {{{60000, 60000}, {120000, 120000}}}}},
      {"steep segment going right", 2, 48000,
       {{"PU", {{47998, 0}}}, {"PD", {{48001, 3000}}}},
       {{{{47998, 0}, {47999, 2000}}}, {{{48000, 2000}, {48001, 3000}}}}},
      {"one unit left, 2.5 m up", 2, 48000,
       {{"PU", {{48000, 0}}}, {"PD", {{47999, 100000}}}, {"PU", {{60000, 0}}}, {"PD", {{60001, 1}}}},
       {{{{47999, 0}, {47999, 100000}}}, {{{60001, 1}}}}},
  };
  for (const Case& c : cases) {
    PatternList list;
    for (const auto& [command, points] : c.input) list.push_back(Line(command, points));
    const auto pages = DrawnPointsOf(SplitIntoPages(list, PageGeometry::EqualWidth(c.pageCount, c.width)));
    EXPECT_EQ(pages, c.pages) << c.name;
  }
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
