// The clean-up passes on small hand-made lists: folding moves into drawings, joining runs, the
// loop and length cuts at their limits, splitting PUPD lines for output and duplicate removal.
#include <gtest/gtest.h>

#include <vector>

#include "model/passes/PassCleanup.h"
#include "tests/passes/PassFixtures.h"

namespace {

using fixture::Line;
using fixture::Pupd;

// Feeds hand-made pattern lists to one clean-up pass at a time, or to two in a row, and checks
// which elements remain, in what order and with which points. A test fills the list through Add,
// runs the pass on the file and then reads the result through All. The passes change the list in
// place, so each table case builds its own Model. Kind, piece id and pen are often set to telling
// values beforehand, to show whether new elements inherit them.
struct Model {
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  // Bound to the file's own list, so what is added here is what the passes see. It must stay
  // declared after file, since members are initialised in that order.
  PatternList& l = file.m_patterns;
  void Add(CBRPattern p) { l.push_back(std::move(p)); }
  // Call this after the pass: a pointer taken earlier would dangle if the pass removed its
  // element.
  std::vector<const CBRPattern*> All() const {
    std::vector<const CBRPattern*> out;
    for (const CBRPattern& p : l) out.push_back(&p);
    return out;
  }
};

// Each x is from plus the point's index, so with from = 0 the first x of a piece tells where the
// line was cut.
std::vector<CBRCoordinate> Straight(int from, int count) {
  std::vector<CBRCoordinate> pts;
  for (int i = 0; i < count; ++i) pts.push_back({from + i, 0});
  return pts;
}

TEST(CleanupPasses, RepeatedMovesFoldIntoOneDrawing) {
  Model m;
  m.Add(Line("PU", {{10, 10}}));
  m.Add(fixture::Other("VS10"));
  m.Add(Line("PU", {{20, 20}}));
  m.Add(Line("PD", {{30, 30}}));
  RemoveOtherAndRepeatedMoves(m.file);
  MergeMoveIntoDraw(m.file);
  ASSERT_EQ(m.l.size(), 1u);
  EXPECT_EQ(m.l.front().GetLine()->m_command, "PUPD");
  // The drawing starts at (20,20), where the last move left the pen; the earlier move to (10,10)
  // has no effect on what is drawn.
  EXPECT_EQ(m.l.front().GetLine()->m_points, (std::vector<CBRCoordinate>{{20, 20}, {30, 30}}));
}

TEST(CleanupPasses, MoveMergesAcrossALabelAndOnlyWithTheSamePen) {
  struct Case {
    int drawPen;
    bool merged;
  } cases[] = {{4, true}, {1, false}};
  for (const Case& c : cases) {
    Model m;
    m.Add(Line("PU", {{0, 0}}, 4));
    m.Add(fixture::Label({0, 0}));
    m.Add(Line("PD", {{50, 0}}, c.drawPen));
    MergeMoveIntoDraw(m.file);
    const auto all = m.All();
    if (c.merged) {
      ASSERT_EQ(all.size(), 2u);
      // The label now comes first: the merged line stays at the place of the drawing, and the
      // move's own element is gone.
      EXPECT_EQ(all[0]->m_kind, kKindLabel);
      EXPECT_EQ(all[1]->GetLine()->m_command, "PUPD");
      EXPECT_EQ(all[1]->GetLine()->m_points, (std::vector<CBRCoordinate>{{0, 0}, {50, 0}}));
    } else {
      ASSERT_EQ(all.size(), 3u);
      EXPECT_EQ(all[2]->GetLine()->m_command, "PD");
    }
  }
}

TEST(CleanupPasses, DrawnRunsJoinOnlyWithTheSamePenAndWithoutAMoveBetween) {
  struct Case {
    int secondPen;
    bool moveBetween;
    std::size_t lines;
  } cases[] = {{4, false, 1}, {1, false, 2}, {4, true, 3}};
  for (const Case& c : cases) {
    Model m;
    m.Add(Line("PD", {{0, 0}, {10, 0}}, 4));
    // This move goes to the point where the pen already is, and still it keeps the two runs apart.
    if (c.moveBetween) m.Add(Line("PU", {{10, 0}}, 4));
    m.Add(Line("PD", {{10, 0}, {20, 0}}, c.secondPen));
    JoinSamePenLines(m.file);
    ASSERT_EQ(m.l.size(), c.lines);
    if (c.lines == 1) {  // the junction point stands twice
      EXPECT_EQ(m.l.front().GetLine()->m_points,
                (std::vector<CBRCoordinate>{{0, 0}, {10, 0}, {10, 0}, {20, 0}}));
    }
  }
}

TEST(CleanupPasses, RepeatedStartIsRemovedUntilSomethingElseComes) {
  Model m;
  m.Add(Line("PU", {{5, 5}}));
  m.Add(Line("PU", {{1, 1}, {2, 2}}));  // several points: passed over
  m.Add(Line("PU", {{5, 5}}));          // repeats (5,5): removed
  m.Add(Line("PD", {{9, 9}}));          // clears the state
  // Same point as the first move, but it stays because a drawing came between. Of the five
  // elements only the third goes.
  m.Add(Line("PU", {{5, 5}}));
  RemoveRepeatedStarts(m.file);
  const auto all = m.All();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[1]->GetLine()->PointCount(), 2u);
  EXPECT_EQ(all[2]->GetLine()->m_command, "PD");
}

TEST(CleanupPasses, ClosedLoopsAreCutAtEachReturnToTheStart) {
  struct Case {
    std::vector<CBRCoordinate> points;
    // A cut point ends one piece and starts the next, so the sizes add up to the points plus the
    // cuts. In the last case six points are cut at indexes 2 and 4, giving 0-2, 2-4 and 4-5: 3 + 3
    // + 2 = 8. A return at the very last point makes no cut, as nothing follows it.
    std::vector<std::size_t> pieceSizes;
  } cases[] = {
      // A square drawn twice around: point 5 is point 1.
      {{{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}}, {5, 5}},
      // Closed only by its last point.
      {{{0, 0}, {9, 0}, {9, 9}, {0, 0}}, {4}},
      // The second point is never compared.
      {{{0, 0}, {0, 0}, {9, 9}, {9, 0}}, {4}},
      // Back at the third point.
      {{{0, 0}, {9, 0}, {0, 0}, {9, 9}}, {3, 2}},
      // Back at the third and the fifth point: the new line starts at the third and looks from
      // its own third point on.
      {{{0, 0}, {9, 0}, {0, 0}, {5, 5}, {0, 0}, {9, 9}}, {3, 3, 2}},
  };
  for (const Case& c : cases) {
    Model m;
    m.Add(Line("PUPD", c.points));
    m.l.front().m_pieceId = 7;
    SplitClosedLoops(m.file);
    const auto all = m.All();
    ASSERT_EQ(all.size(), c.pieceSizes.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      EXPECT_EQ(all[i]->GetLine()->PointCount(), c.pieceSizes[i]);
      // The first piece keeps the line's kind; only the pieces cut off behind it are marked as
      // split pieces.
      EXPECT_EQ(all[i]->m_kind, i == 0 ? kKindLine : kKindSplitPiece);
      EXPECT_EQ(all[i]->m_pieceId, 7);
      EXPECT_EQ(all[i]->GetLine()->m_command, "PUPD");
      if (i > 0) {
        EXPECT_EQ(all[i]->GetLine()->m_points.front(), all[i - 1]->GetLine()->m_points.back());
      }
    }
  }
}

TEST(CleanupPasses, LongLinesAreCutAfterEvery4003rdPoint) {
  struct Case {
    int points;
    // For 10000 points the pieces cover indexes 0-4002, 4002-8004 and 8004-9999, the last with
    // 1996 points. With 4004 points the second piece is just the cut point and the one after it.
    std::vector<std::size_t> pieceSizes;
  } cases[] = {{4003, {4003}}, {4004, {4003, 2}}, {10000, {4003, 4003, 1996}}};
  for (const Case& c : cases) {
    Model m;
    m.Add(Line("PUPD", Straight(0, c.points)));
    // Shows that the cut pieces go in right behind their line, ahead of the element that followed
    // it.
    m.Add(Line("PU", {{0, 0}}));
    SplitLongLines(m.file);
    const auto all = m.All();
    ASSERT_EQ(all.size(), c.pieceSizes.size() + 1) << c.points;
    int expectedStart = 0;
    for (std::size_t i = 0; i < c.pieceSizes.size(); ++i) {
      const CBRLine& line = *all[i]->GetLine();
      EXPECT_EQ(line.PointCount(), c.pieceSizes[i]);
      EXPECT_EQ(line.m_points.front().x, expectedStart);  // the cut point is in both pieces
      expectedStart += static_cast<int>(c.pieceSizes[i]) - 1;
    }
    EXPECT_EQ(all.back()->GetLine()->m_command, "PU");
  }
}

TEST(CleanupPasses, UnchainedPiecesFollowTheirLineInChainOrder) {
  Model m;
  m.Add(Pupd({{0, 0}, {1, 0}}));
  // An unrelated line behind the chained one: the pieces must land before it, not at the end of
  // the list.
  m.Add(Pupd({{50, 50}, {60, 60}}));
  CBRPattern& first = m.l.front();
  first.m_pieceId = 3;
  auto* b = new CBRLine("PUPD", 4, 0, 0);
  b->AddPoint(1, 0);
  b->AddPoint(2, 0);
  auto* c = new CBRLine("PUPD", 4, 0, 0);
  c->AddPoint(2, 0);
  c->AddPoint(3, 0);
  b->m_next = c;
  first.GetLine()->m_next = b;
  UnchainLines(m.file);
  const auto all = m.All();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[1]->GetLine()->m_points.front().x, 1);
  EXPECT_EQ(all[2]->GetLine()->m_points.front().x, 2);
  EXPECT_EQ(all[3]->GetLine()->m_points.front().x, 50);
  // The links must be cleared, or a later walk along m_next would meet pieces that are now list
  // elements of their own.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(all[static_cast<std::size_t>(i)]->GetLine()->m_next, nullptr);
  // Unlike the pieces of a loop cut, unchained ones take the first line's kind as well as its
  // piece id.
  EXPECT_EQ(all[2]->m_kind, kKindLine);
  EXPECT_EQ(all[2]->m_pieceId, 3);
}

TEST(CleanupPasses, PupdLinesSplitIntoAMoveAndADrawing) {
  Model m;
  m.Add(Pupd({{0, 0}, {5, 0}, {5, 5}}));
  m.l.back().m_kind = kKindOuterContour;
  m.l.back().m_pieceId = 2;
  m.Add(fixture::Label({1, 1}));
  m.Add(Pupd({{7, 7}, {8, 8}}, 1));
  SplitPupdLines(m.file);
  const auto all = m.All();
  ASSERT_EQ(all.size(), 5u);
  // Indexes 0 and 3 are the two moves, each followed by its drawing; the label at index 2 stays
  // between the pairs.
  for (std::size_t i : {0u, 3u}) {
    const CBRPattern& move = *all[i];
    const CBRPattern& draw = *all[i + 1];
    EXPECT_EQ(move.GetLine()->m_command, "PU");
    EXPECT_EQ(move.GetLine()->PointCount(), 1u);
    EXPECT_EQ(move.m_kind, draw.m_kind);
    EXPECT_EQ(move.m_pieceId, draw.m_pieceId);
    EXPECT_EQ(move.GetLine()->m_pen, draw.GetLine()->m_pen);
    EXPECT_EQ(draw.GetLine()->m_command, "PD");
  }
  EXPECT_EQ(all[0]->m_kind, kKindOuterContour);
  // The first point now stands only in the move, so three points become one and two.
  EXPECT_EQ(all[1]->GetLine()->m_points, (std::vector<CBRCoordinate>{{5, 0}, {5, 5}}));
  EXPECT_EQ(all[0]->GetLine()->m_points.front(), (CBRCoordinate{0, 0}));
}

TEST(CleanupPasses, OnlyTrueRepeatsOfALineAreRemoved) {
  // Both legs start at (0,0) and are 50 long (30, 40, 50), so a comparison by start and length
  // alone would drop half of the notch.
  const std::vector<CBRCoordinate> v1{{0, 0}, {30, 40}}, v2{{0, 0}, {-30, 40}};  // V notch legs
  struct Case {
    const char* what;
    CBRPattern second;
    bool removed;
  } cases[] = {
      {"identical", Line("PUPD", v1), true},
      {"reversed", Line("PUPD", {{30, 40}, {0, 0}}), false},
      {"other leg of a V notch: same start and length", Line("PUPD", v2), false},
      {"same points, other pen", Line("PUPD", v1, 1), false},
      {"same points, other command", Line("PD", v1), false},
  };
  // Not const, because the second line is moved out of the case into the list.
  for (Case& c : cases) {
    Model m;
    m.Add(Line("PUPD", v1));
    m.Add(fixture::Label({0, 0}));
    m.Add(std::move(c.second));
    // The label and the second line stand between this copy and the first, so comparing neighbours
    // only would miss it.
    m.Add(Line("PUPD", v1));  // a third copy always goes
    RemoveDuplicateLines(m.file);
    const auto all = m.All();
    // Four elements go in. The last copy always leaves, and the second line too when it is
    // identical, which gives 2 or 3.
    ASSERT_EQ(all.size(), c.removed ? 2u : 3u) << c.what;
    EXPECT_EQ(all[0]->GetLine()->m_points, v1);
    EXPECT_EQ(all[1]->m_kind, kKindLabel);
  }
}

}  // namespace
