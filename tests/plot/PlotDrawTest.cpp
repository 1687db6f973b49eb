// The model's drawing into a recording canvas, its hit tests and the grid over a list.
#include "model/plot/PlotDraw.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/MarkerGenerator.h"

namespace {

CBRPattern Line(const char* command, int pen, std::initializer_list<CBRCoordinate> points, int kind = kKindLine) {
  CBRLine line(command, pen, 0, 1);
  for (const CBRCoordinate& p : points) line.AddPoint(p.x, p.y);
  return CBRPattern(kind, std::move(line));
}

const ColorRef kColors[6] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15};

TEST(PlotDraw, HitTestCountsSegmentOneFromTheMoveStartAndIgnoresWhatDrawsNoLine) {
  const CBRPattern pd = Line("PD", 1, {{100, 0}, {100, 100}});
  const CBRPattern pupd = Line("PUPD", 1, {{100, 0}, {100, 100}});
  const CBRCoordinate move{0, 0};
  struct Case {
    const CBRPattern* pattern;
    CBRCoordinate point;
    int result, segment;
    CBRCoordinate hitPoint;
  } cases[] = {
      {&pd, {50, 3}, kHit, 1, {100, 0}},      // on segment 1, at the tolerance
      {&pd, {50, 4}, kHitMiss, 0, {}},        // just beyond it
      {&pd, {97, 60}, kHit, 2, {100, 100}},
      {&pd, {99, 1}, kHit, 1, {100, 0}},      // the nearer of two segments at a corner
      {&pupd, {50, 0}, kHitMiss, 0, {}},      // a PUPD line has no segment from the move start
      {&pupd, {100, 50}, kHit, 1, {100, 100}},
  };
  for (const Case& c : cases) {
    CBRCoordinate hit{-1, -1};
    int segment = 0;
    EXPECT_EQ(c.pattern->HitTest(c.point, move, 3.0, hit, &segment), c.result) << c.point.x << "," << c.point.y;
    if (c.result == kHit) {
      EXPECT_EQ(segment, c.segment);
      EXPECT_EQ(hit, c.hitPoint);
    }
  }
  CBRLBStr label;
  const CBRPattern ignored[] = {Line("PU", 1, {{50, 0}}), CBRPattern(kKindLabel, label),
                                CBRPattern(kKindOther, CBROtherStr("IN")), Line("PD", 1, {})};
  for (const CBRPattern& p : ignored) {
    CBRCoordinate hit{};
    EXPECT_EQ(p.HitTest({50, 0}, move, 3.0, hit), kHitIgnored);
    EXPECT_EQ(p.IntersectsRect({0, 0}, {200, 200}, move), kHitIgnored);
  }
}

TEST(PlotDraw, RectangleMeetsASegmentThatCrossesItWithNoPointInside) {
  const CBRPattern pd = Line("PD", 1, {{100, 100}});
  const CBRCoordinate move{0, 0};
  EXPECT_EQ(pd.IntersectsRect({40, 60}, {60, 40}, move), kHit);    // the diagonal crosses it
  EXPECT_EQ(pd.IntersectsRect({60, 0}, {100, 30}, move), kHitMiss);  // below the diagonal
  EXPECT_EQ(pd.IntersectsRect({100, 100}, {120, 120}, move), kHit);  // the end point on its corner
}

TEST(PlotDraw, DrawPaintsPenClassColoursSegmentOneAndOuterContoursLast) {
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  file.Append(nullptr, Line("PU", 4, {{0, 0}}, kKindOuterContour));
  file.Append(nullptr, Line("PD", 4, {{10, 0}, {10, 10}, {0, 0}}, kKindOuterContour));
  file.Append(nullptr, Line("PU", 1, {{20, 0}}));
  file.Append(nullptr, Line("PD", 1, {{30, 0}, {30, 0}, {30, 5}}));  // a repeated point is merged
  file.Append(nullptr, Line("PUPD", 7, {{40, 0}, {50, 0}}));
  file.Append(nullptr, Line("PUPD", 5, {{60, 0}, {70, 0}}));
  DrawList canvas;
  const std::vector<uint8_t> selected = {0, 0, 0, 0, 0, 1};
  DrawOptions options;
  options.selected = &selected;
  file.Draw(nullptr, kColors, canvas, &options);
  ASSERT_EQ(canvas.m_items.size(), 4u);
  EXPECT_EQ(canvas.m_items[0].color, kColors[0]);  // pen 1
  EXPECT_EQ(canvas.m_items[0].count, 3u);          // from the move start (20,0)
  EXPECT_EQ(canvas.m_points[canvas.m_items[0].first], (CBRCoordinate{20, 0}));
  EXPECT_EQ(canvas.m_items[1].color, kColors[3]);  // pen 7: the other pens
  EXPECT_EQ(canvas.m_items[2].color, kColors[2]);  // selected
  EXPECT_EQ(canvas.m_items[3].color, kColors[1]);  // the outer contour, last
  EXPECT_EQ(canvas.m_items[3].count, 4u);
}

// The grid must find every element a rectangle meets, wherever it lies and after elements (moves
// too) changed in place, and paint the whole list as the walk does.
TEST(PlotDraw, GridFindsEveryElementARectangleMeets) {
  MarkerOptions options;
  options.pieces = 60;
  options.columns = 8;
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  BuildMarkerModel(options, file);
  file.Scale(nullptr, 37.0f);
  PatternGrid grid;
  grid.Build(file.m_patterns);
  // Edit some elements after the build: moves shifted far out, lines reversed.
  int n = 0;
  for (CBRPattern& p : file.m_patterns) {
    if (++n % 17 != 0 || !p.GetLine()) continue;
    if (p.IsMoveLine()) p.GetLine()->m_points.front().x += 900;
    else p.GetLine()->Reverse();
    grid.Update(static_cast<std::size_t>(n - 1));
  }
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-200, 2200);
  std::vector<uint32_t> found;
  for (int trial = 0; trial < 200; ++trial) {
    const CBRCoordinate a{coord(rng), coord(rng)};
    const CBRCoordinate b = trial % 2 ? CBRCoordinate{a.x + 4, a.y + 4} : CBRCoordinate{coord(rng), coord(rng)};
    grid.Query(DrawRect::Spanning(a, b), found);
    CBRCoordinate move{};
    uint32_t i = 0;
    for (const CBRPattern& p : file.m_patterns) {
      if (p.IsMoveLine()) move = p.GetLine()->m_points.front();
      if (p.IntersectsRect(a, b, move) == kHit) {
        EXPECT_TRUE(std::binary_search(found.begin(), found.end(), i)) << trial << " element " << i;
      }
      ++i;
    }
  }
  DrawList walked, gridded;
  file.Draw(nullptr, kColors, walked);
  DrawOptions o;
  o.grid = &grid;
  file.Draw(nullptr, kColors, gridded, &o);
  EXPECT_EQ(walked.m_points, gridded.m_points);
}

}  // namespace
