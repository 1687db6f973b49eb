// Label strokes are placed like a plotter draws the label: SI size, LO origin, DI direction and
// line breaks. A fake font stands in for the library: each character is the outline of its
// layout cell, turned about the origin as the library turns text.
#include "model/document/LabelStrokes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each byte gives one stroke: the bottom edge of its cell, from (i*5000, 0) to (i*5000+4000, 0),
// and one up its left side to 6000.
TextStrokesFunction CellFont(int* calls = nullptr, bool missing = false) {
  return [=](const std::string& text, double angle, double, std::vector<int>& points) {
    if (calls) ++*calls;
    points.clear();
    const double a = angle * 3.14159265358979323846 / 180.0;
    auto turn = [&](double x, double y) {
      points.push_back(static_cast<int>(std::lround(std::cos(a) * x - std::sin(a) * y)));
      points.push_back(static_cast<int>(std::lround(std::sin(a) * x + std::cos(a) * y)));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
      turn(i * 5000.0, 0);
      turn(i * 5000.0 + 4000, 0);
      turn(i * 5000.0, 0);
      turn(i * 5000.0, 6000);
    }
    return TextStrokesResult{!text.empty(), missing};
  };
}

CBRLBStr Label(const std::string& text, int origin = 1, float run = 0, float rise = 0) {
  CBRLBStr label;
  label.m_text = text;
  label.m_pen = 1;
  label.m_origin = origin;
  label.m_width = 0.25f;   // 100 units: an advance of 150
  label.m_height = 0.3f;   // 120 units
  label.m_run = run;
  label.m_rise = rise;
  label.m_position = {10000, 20000};
  return label;
}

std::vector<CBRCoordinate> AllPoints(const PatternList& list) {
  std::vector<CBRCoordinate> out;
  for (const CBRPattern& p : list)
    for (const CBRCoordinate& c : p.GetLine()->m_points) out.push_back(c);
  return out;
}

TEST(LabelStrokes, LabelBecomesMovesAndLinesOfItsPenInPlace) {
  PatternList list;
  list.emplace_back(kKindOther, CBROtherStr("IN"));
  list.emplace_back(kKindLabel, Label("AB"));
  list.emplace_back(kKindOther, CBROtherStr("SP0"));
  const LabelStrokesReport report = LabelsToStrokes(list, CellFont());
  EXPECT_EQ(report.labels, 1);
  EXPECT_EQ(report.labelsWithMissing, 0);
  ASSERT_EQ(list.front().m_kind, kKindOther);
  ASSERT_EQ(list.back().m_kind, kKindOther);
  std::vector<std::string> commands;
  for (const CBRPattern& p : list)
    if (p.IsLine()) {
      commands.push_back(p.GetLine()->m_command);
      EXPECT_EQ(p.m_kind, kKindLine);
      EXPECT_EQ(p.GetPen(), 1);
    }
  // Per character: the bottom edge, then the left side from its start (a new move).
  EXPECT_EQ(commands, (std::vector<std::string>{"PU", "PD", "PU", "PD", "PU", "PD", "PU", "PD"}));
  list.pop_front();
  list.pop_back();
  const std::vector<CBRCoordinate> pts = AllPoints(list);
  // First character at the label point, 0.8 of an advance wide and one character height high.
  EXPECT_EQ(pts[0], (CBRCoordinate{10000, 20000}));
  EXPECT_EQ(pts[1], (CBRCoordinate{10120, 20000}));
  EXPECT_EQ(pts[3], (CBRCoordinate{10000, 20120}));
  EXPECT_EQ(pts[4], (CBRCoordinate{10150, 20000})) << "the second character one advance further";
}

TEST(LabelStrokes, OriginCodesAndDirection) {
  // "AB" is 150 + 100 = 250 wide and 120 high.
  struct Case { int origin; float run, rise; CBRCoordinate first; };
  const Case cases[] = {
      {1, 0, 0, {10000, 20000}},  {3, 0, 0, {10000, 19880}},  {5, 0, 0, {9875, 19940}},
      {9, 0, 0, {9750, 19880}},   {7, 0, 0, {9750, 20000}},   {11, 0, 0, {10050, 20060}},
      {19, 0, 0, {9700, 19820}},  {15, 0, 0, {9875, 19940}},  {1, 0, 1, {10000, 20000}},
      {7, 0, 1, {10000, 19750}},  {7, -1, 0, {10250, 20000}}, {42, 0, 0, {10000, 20000}},
  };
  for (const Case& c : cases) {
    PatternList list;
    list.emplace_back(kKindLabel, Label("AB", c.origin, c.run, c.rise));
    LabelsToStrokes(list, CellFont());
    ASSERT_FALSE(list.empty());
    const CBRCoordinate first = list.front().GetLine()->m_points[0];
    EXPECT_NEAR(first.x, c.first.x, 1) << "LO " << c.origin << " DI " << c.run << "," << c.rise;
    EXPECT_NEAR(first.y, c.first.y, 1) << "LO " << c.origin << " DI " << c.run << "," << c.rise;
  }
  // Turned by 90 degrees the bottom edge runs up from the label point.
  PatternList list;
  list.emplace_back(kKindLabel, Label("A", 1, 0, 1));
  LabelsToStrokes(list, CellFont());
  const std::vector<CBRCoordinate> pts = AllPoints(list);
  EXPECT_NEAR(pts[1].x, 10000, 1);
  EXPECT_NEAR(pts[1].y, 20120, 1);
}

TEST(LabelStrokes, EachLineIsLaidOutAloneOneLineFeedLower) {
  int calls = 0;
  PatternList list;
  list.emplace_back(kKindLabel, Label("AB\r\nC\nD"));
  LabelsToStrokes(list, CellFont(&calls));
  EXPECT_EQ(calls, 3) << "CR LF is one break";
  const std::vector<CBRCoordinate> pts = AllPoints(list);
  // Line 2 starts 2 character heights (240) below line 1, line 3 another 240 lower.
  EXPECT_EQ(pts[8], (CBRCoordinate{10000, 19760}));
  EXPECT_EQ(pts[12], (CBRCoordinate{10000, 19520}));
}

TEST(LabelStrokes, MissingCharactersAreCountedAndEmptyResultsLeaveNothing) {
  PatternList list;
  list.emplace_back(kKindLabel, Label("AB"));
  list.emplace_back(kKindLabel, Label(""));
  const LabelStrokesReport report = LabelsToStrokes(list, CellFont(nullptr, true));
  EXPECT_EQ(report.labels, 2);
  EXPECT_EQ(report.labelsWithMissing, 1);
  for (const CBRPattern& p : list) EXPECT_NE(p.m_kind, kKindLabel);
}

}  // namespace
