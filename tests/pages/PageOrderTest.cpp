// Pen grouping and cut order: groups stay whole, moves stay with their lines, nothing is lost.
#include "model/pages/PageOrder.h"

#include <gtest/gtest.h>

namespace {

CBRPattern Line(const char* command, int kind, int pen, CBRCoordinate at) {
  CBRLine line(command, pen, 0, 1);
  line.AddPoint(at.x, at.y);
  if (std::string(command) != "PU") line.AddPoint(at.x + 10, at.y + 10);
  return CBRPattern(kind, std::move(line));
}

std::vector<int> Pens(const PatternList& list) {
  std::vector<int> pens;
  for (const CBRPattern& p : list) pens.push_back(p.GetPen());
  return pens;
}

TEST(PageOrder, GroupByPenKeepsEveryElement) {
  PatternList list;
  for (int pen : {4, 1, 8, 3, 2, 4, 1, 0}) list.push_back(Line("PD", kKindLine, pen, {pen, 0}));
  list.emplace_back(kKindOther, CBROtherStr("VS10"));  // other commands count as pen 1
  GroupByPen(list);
  EXPECT_EQ(Pens(list), (std::vector<int>{1, 1, 1, 2, 4, 4, 8, 3, 0}));
  EXPECT_EQ(std::next(list.begin(), 2)->m_kind, kKindOther) << "list order within a pen";
}

TEST(PageOrder, CutOrderPutsOthersFirstAndKeepsGroupsWhole) {
  PatternList list;
  // Three pieces far apart in the file's order: 3000, then 0, then 9000, then 6000.
  const int xs[] = {3000, 10, 9000, 6000};
  for (int x : xs) {
    list.push_back(Line("PU", kKindOuterContour, 4, {x, 0}));
    list.push_back(Line("PD", kKindOuterContour, 4, {x, 0}));
    list.push_back(Line("PU", kKindInnerContour, 4, {x + 5, 5}));
    list.push_back(Line("PD", kKindInnerContour, 4, {x + 5, 5}));
    list.push_back(Line("PD", kKindLine, 1, {x, 100}));  // pen line inside the piece
  }
  OrderCuts(list);
  ASSERT_EQ(list.size(), 20u);
  auto it = list.begin();
  for (int i = 0; i < 4; ++i, ++it) {
    EXPECT_EQ(it->GetPen(), 1);
    EXPECT_EQ(it->m_cutOrder, -99);
  }
  // Then the groups from the origin outwards: 10, 3000, 6000, 9000; each move before its line.
  for (int x : {10, 3000, 6000, 9000}) {
    const int group = it->m_cutOrder;
    for (const char* command : {"PU", "PD", "PU", "PD"}) {
      ASSERT_NE(it, list.end());
      EXPECT_EQ(it->GetLine()->m_command, command);
      EXPECT_EQ(it->m_cutOrder, group);
      EXPECT_EQ(it->GetLine()->m_points[0].x / 10 * 10, x / 10 * 10);
      ++it;
    }
  }
}

TEST(PageOrder, MoveStaysWithItsLineWhateverTheKinds) {
  PatternList list;
  list.push_back(Line("PU", kKindInnerContour, 4, {100, 0}));  // no outer contour before it
  list.push_back(Line("PD", kKindInnerContour, 4, {100, 0}));
  list.push_back(Line("PU", kKindLine, 4, {500, 0}));
  list.push_back(Line("PD", kKindLine, 4, {500, 0}));
  list.push_back(Line("PU", kKindOuterContour, 4, {300, 0}));
  list.push_back(Line("PD", kKindSplitPiece, 4, {300, 0}));
  OrderCuts(list);
  std::vector<std::pair<std::string, int>> seen;
  for (const CBRPattern& p : list) seen.emplace_back(p.GetLine()->m_command, p.GetLine()->m_points[0].x);
  const std::vector<std::pair<std::string, int>> expected = {
      {"PU", 100}, {"PD", 100}, {"PU", 300}, {"PD", 300}, {"PU", 500}, {"PD", 500}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
