// Piece recognition on small hand-made stroke sets: outlines of several strokes, notches and
// shared edges that must not join an outline, nesting, the near test at 2 and 3 units, the
// corner cut, and the fixed limits, which must hold without writing past any table.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "model/passes/PassCleanup.h"
#include "model/passes/PassPieces.h"
#include "tests/passes/PassFixtures.h"

namespace {

using fixture::Line;
using fixture::Pupd;

// The file and its list for one test. `l` refers to a member of the same object, so a copied Model
// would still point at the list of the first. The constructor empties the global box records so
// that tests do not see each other's.
struct Model {
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  PatternList& l = file.m_patterns;
  Model() { g_outerContourBoxes.clear(); }
  void Add(CBRPattern p) { l.push_back(std::move(p)); }
  void Add(const std::vector<CBRPattern>& ps) {
    // The source is const and stays usable, so its elements are cloned rather than moved.
    for (const CBRPattern& p : ps) l.push_back(p.Clone());
  }
  // Gives access by index. Take it after any pass that inserts elements, as later ones are missing
  // from it.
  std::vector<CBRPattern*> All() {
    std::vector<CBRPattern*> out;
    for (CBRPattern& p : l) out.push_back(&p);
    return out;
  }
  // The piece steps alone: the strokes here are PUPD lines already, which the clean-up passes
  // would join into one line.
  void Run(const PassLimits& limits = {}) { RunPiecePasses(file, nullptr, limits); }
};

TEST(PiecePasses, RectangleOfFourStrokesIsOnePieceWithOneBoxPerStroke) {
  struct Case {
    int32_t side;
    int kind;  // 4 sides of 100 units total exactly 10 mm
  } cases[] = {{100, kKindOuterContour}, {99, kKindLine}};
  for (const Case& c : cases) {
    Model m;
    m.Add(fixture::RectangleStrokes(1000, 2000, 1000 + c.side, 2000 + c.side));
    m.Run();
    const auto all = m.All();
    ASSERT_EQ(all.size(), 4u);
    for (CBRPattern* p : all) {
      // The piece number does not depend on the length. At 99 units a side the outline is 396
      // units, 9.9 mm, so it is numbered but stays a plain line.
      EXPECT_EQ(p->m_pieceId, 1);
      EXPECT_EQ(p->m_kind, c.kind) << c.side;
    }
    if (c.kind != kKindOuterContour) {
      EXPECT_TRUE(g_outerContourBoxes.empty());
      continue;
    }
    // There is one record for each stroke, and each holds the box of the whole piece, not of its
    // stroke.
    ASSERT_EQ(g_outerContourBoxes.size(), 4u);
    for (const OuterContourBox& b : g_outerContourBoxes) {
      EXPECT_EQ(b.pieceId, 1);
      EXPECT_EQ(b.minX, 1000);
      EXPECT_EQ(b.minY, 2000);
      EXPECT_EQ(b.maxX, 1100);
      EXPECT_EQ(b.maxY, 2100);
    }
  }
}

TEST(PiecePasses, EndsMeetAtTwoUnitsButNotAtThree) {
  struct Case {
    int32_t dx, dy;
    bool piece;
  } cases[] = {{0, 0, true}, {2, 2, true}, {-2, 2, true}, {3, 0, false}, {0, -3, false}, {3, 3, false}};
  for (const Case& c : cases) {
    Model m;
    m.Add(Pupd({{0, 0}, {400, 0}}));
    m.Add(Pupd({{400, 0}, {400, 400}}));
    m.Add(Pupd({{400 + c.dx, 400 + c.dy}, {0, 400}}));  // the gap at one corner
    m.Add(Pupd({{0, 400}, {0, 0}}));
    m.Run();
    // At 3 units the two strokes at the gap each have a free end. Releasing them frees their
    // neighbours in turn, so none of the four strokes keeps a number, not only the two at the gap.
    for (CBRPattern* p : m.All()) {
      EXPECT_EQ(p->m_kind, c.piece ? kKindOuterContour : kKindLine) << c.dx << "," << c.dy;
      EXPECT_EQ(p->m_pieceId != 0, c.piece) << c.dx << "," << c.dy;
    }
  }
}

TEST(PiecePasses, NotchWithAFreeEndStaysOutOfTheOutline) {
  Model m;
  m.Add(fixture::RectangleStrokes(0, 0, 400, 400));
  m.Add(Pupd({{400, 400}, {450, 480}}));  // notch at a corner, its far end free
  m.Run();
  const auto all = m.All();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(all[static_cast<std::size_t>(i)]->m_kind, kKindOuterContour);
  EXPECT_EQ(all[4]->m_kind, kKindLine);
  EXPECT_EQ(all[4]->m_pieceId, 0);
  // The notch start first counted the two outline ends at the corner. Its release sets it to 0 and
  // lowers those two from 2 to 1, which leaves the outline as a plain ring.
  EXPECT_EQ(all[4]->m_startJoins, 0);
}

TEST(PiecePasses, SharpCornerOfAnOpenLineIsCutWhereAStrokeMeetsIt) {
  Model m;
  m.Add(Pupd({{0, 0}, {400, 0}, {400, 400}}));  // two sides in one line
  m.Add(Pupd({{400, 400}, {0, 0}}));            // the third side
  m.Add(Pupd({{400, 0}, {460, -60}}));          // notch at the corner
  m.Run();
  const auto all = m.All();
  // Three strokes went in and the cut adds one. The start of the notch, (400,0), equals the middle
  // vertex of the first line, where the turn is 90 degrees. The new piece follows its line, which
  // moves the notch to index 3.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0]->GetLine()->m_points, (std::vector<CBRCoordinate>{{0, 0}, {400, 0}}));
  EXPECT_EQ(all[1]->GetLine()->m_points, (std::vector<CBRCoordinate>{{400, 0}, {400, 400}}));
  EXPECT_EQ(all[1]->GetLine()->m_command, "PUPD");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(all[static_cast<std::size_t>(i)]->m_kind, kKindOuterContour);
  EXPECT_EQ(all[3]->m_kind, kKindLine);
  EXPECT_EQ(all[3]->m_pieceId, 0);
}

TEST(PiecePasses, TJunctionCountsTwoAtEachEndAndASharedEdgeIsReleased) {
  // Two squares side by side drawn as strokes; the shared edge meets two others at each end.
  Model m;
  m.Add(Pupd({{0, 0}, {400, 0}}));
  m.Add(Pupd({{400, 0}, {800, 0}}));
  m.Add(Pupd({{800, 0}, {800, 400}}));
  m.Add(Pupd({{800, 400}, {400, 400}}));
  m.Add(Pupd({{400, 400}, {0, 400}}));
  m.Add(Pupd({{0, 400}, {0, 0}}));
  m.Add(Pupd({{400, 0}, {400, 400}}));  // shared edge
  // At (400,0) three ends meet, so each counts the other two. At an outer corner such as (800,0)
  // there is only one other.
  SetEndJoins(m.file);
  const auto all = m.All();
  EXPECT_EQ(all[0]->m_endJoins, 2);
  EXPECT_EQ(all[1]->m_startJoins, 2);
  EXPECT_EQ(all[6]->m_startJoins, 2);
  EXPECT_EQ(all[6]->m_endJoins, 2);
  EXPECT_EQ(all[1]->m_endJoins, 1);
  // Changes nothing here, since each stroke is joined at both ends. The shared edge is the one
  // stroke with 2 at both ends, so ReleaseBridges frees it and lowers its four neighbours to 1.
  ReleaseDanglingEnds(m.file);
  ReleaseBridges(m.file);
  EXPECT_EQ(all[6]->m_startJoins, 0);
  EXPECT_EQ(all[6]->m_endJoins, 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(all[static_cast<std::size_t>(i)]->m_startJoins, 1) << i;
    EXPECT_EQ(all[static_cast<std::size_t>(i)]->m_endJoins, 1) << i;
  }
  ChainTable table;
  std::size_t count = 0;
  // The null list stands for the file's own list. With the shared edge gone, the six other strokes
  // form one outline round both squares.
  NumberPieces(m.file, nullptr, table, count);
  ChainSegments(m.file, nullptr, table, count);
  ClassifyPieces(m.file, nullptr, table, count);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(all[static_cast<std::size_t>(i)]->m_kind, kKindOuterContour) << i;
  EXPECT_EQ(all[6]->m_kind, kKindLine);
}

TEST(JoinCounts, EndMatchesByNearnessAndLoweringByEquality) {
  Model m;
  m.Add(Pupd({{0, 0}, {100, 0}}));
  m.Add(Pupd({{1, 1}, {200, 0}}));   // start near (0,0)
  m.Add(Pupd({{300, 0}, {2, -2}}));  // end near (0,0)
  // With room for all, the start of the second and the end of the third match and both get 2. At a
  // limit of 1 the search stops after the second line, so the third keeps 0.
  m.Add(Pupd({{3, 0}, {400, 0}}));   // 3 units off
  struct Case {
    int limit, matches, startOfSecond, endOfThird;
  } cases[] = {{500, 2, 2, 2}, {1, 1, 1, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    // Only ends with a count of 0 are taken, so counts left by the case before would hide the
    // matches.
    for (CBRPattern* p : m.All()) p->m_startJoins = p->m_endJoins = 0;
    PassLimits limits;
    limits.matchesAtOnePlace = c.limit;
    const std::vector<CBRPattern*> open = CollectOpenLines(m.file, nullptr, false);
    EXPECT_EQ(CountEndMatches(open, {0, 0}, 1, limits), c.matches);
    EXPECT_EQ(open[1]->m_startJoins, c.startOfSecond);
    EXPECT_EQ(open[2]->m_endJoins, c.endOfThird);
    EXPECT_EQ(open[3]->m_startJoins, 0);
    EXPECT_EQ(open[0]->m_startJoins, 0) << "the asking line is not counted";
  }

  Model n;
  n.Add(Pupd({{0, 0}, {50, 50}}));
  n.Add(Pupd({{60, 60}, {0, 0}}));
  n.Add(Pupd({{0, 0}, {5, 5}, {0, 0}}));  // closed: never lowered
  n.Add(Pupd({{1, 1}, {70, 70}}));        // near, not equal: never lowered
  const auto all = n.All();
  all[0]->m_startJoins = 2;
  all[1]->m_endJoins = 2;
  all[2]->m_startJoins = all[2]->m_endJoins = 2;
  all[3]->m_startJoins = 2;
  // A budget of 1 is used up by the first equal end in the list, so the second line keeps its 2.
  LowerJoinsAt(n.file, nullptr, 1, {0, 0});
  EXPECT_EQ(all[0]->m_startJoins, 1);
  EXPECT_EQ(all[1]->m_endJoins, 2);
  // A budget larger than the number of equal ends is no error. Each end is lowered once in a call,
  // so the first goes from 1 to 0 and the second from 2 to 1.
  LowerJoinsAt(n.file, nullptr, 5, {0, 0});
  EXPECT_EQ(all[0]->m_startJoins, 0);
  EXPECT_EQ(all[1]->m_endJoins, 1);
  EXPECT_EQ(all[2]->m_startJoins, 2);
  EXPECT_EQ(all[3]->m_startJoins, 2);
}

TEST(PiecePasses, StrokesOutOfOrderAreChainedAndReversed) {
  Model m;
  m.Add(Pupd({{0, 0}, {400, 0}}));
  m.Add(Pupd({{0, 400}, {400, 400}}));  // drawn against the others, and not next in turn
  m.Add(Pupd({{400, 0}, {400, 400}}));
  m.Add(Pupd({{0, 400}, {0, 0}}));
  m.Run();
  const auto all = m.All();
  // When pieces are chained the lower number stays, so all four strokes end with 1.
  for (CBRPattern* p : all) {
    EXPECT_EQ(p->m_kind, kKindOuterContour);
    EXPECT_EQ(p->m_pieceId, 1);
  }
  // Each stroke now starts where the one before it in the outline ends.
  EXPECT_EQ(all[1]->GetLine()->m_points.front(), (CBRCoordinate{400, 400}));
}

TEST(PiecePasses, NestedAndEqualBoxes) {
  struct Case {
    const char* what;
    std::vector<CBRCoordinate> second;
    int firstKind, secondKind;
  } cases[] = {
      {"inside", {{100, 100}, {300, 100}, {300, 300}, {100, 100}}, kKindOuterContour, kKindInnerContour},
      {"equal box", {{0, 0}, {1000, 1000}, {0, 1000}, {1000, 0}, {0, 0}}, kKindOuterContour, kKindInnerContour},
      {"holding the first", {{-10, -10}, {2000, -10}, {2000, 2000}, {-10, -10}}, kKindInnerContour, kKindOuterContour},
      {"apart", {{2000, 0}, {2400, 0}, {2400, 400}, {2000, 0}}, kKindOuterContour, kKindOuterContour},
  };
  // The boxes alone decide. The triangle holding the first reaches over the square only with its
  // box, as the corner (0,1000) lies outside its outline. Of two equal boxes the later piece
  // becomes the inner one.
  for (const Case& c : cases) {
    Model m;
    m.Add(Line("PUPD", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}));
    m.Add(Line("PUPD", c.second));
    m.Run();
    const auto all = m.All();
    EXPECT_EQ(all[0]->m_kind, c.firstKind) << c.what;
    EXPECT_EQ(all[1]->m_kind, c.secondKind) << c.what;
  }
}

TEST(PiecePasses, BoxesOfAnEarlierFileAreGoneAfterTheNextLoad) {
  Model m;
  // Stale records must go in after the Model is built, because its constructor clears them.
  g_outerContourBoxes.push_back({1, 0, 0, 100000, 100000});
  g_outerContourBoxes.push_back({9, 5, 5, 6, 6});
  m.Add(Line("PU", {{0, 0}}));
  m.Add(Line("PD", {{1000, 0}, {1000, 1000}, {0, 0}}));
  RunLoadPasses(m.file);
  // The move and the draw become one closed stroke, which leaves one record. Its maxX of 1000
  // shows that it is the new one and not the stale 100000.
  ASSERT_EQ(g_outerContourBoxes.size(), 1u);
  EXPECT_EQ(g_outerContourBoxes[0].maxX, 1000);
  Model empty;
  // Put back after the second Model cleared the list. Otherwise the check below would hold even if
  // the load left old records alone.
  g_outerContourBoxes.push_back({1, 0, 0, 9, 9});
  RunLoadPasses(empty.file);
  EXPECT_TRUE(g_outerContourBoxes.empty());
}

TEST(PiecePasses, PassesOnACopyMarkTheCopyAndLeaveTheFileListAlone) {
  Model m;
  m.Add(fixture::RectangleStrokes(0, 0, 400, 400));
  PatternList copy;
  // Null as the source means the file's own list, and the elements go to `copy`.
  m.file.CopyPatterns(nullptr, &copy);
  RunPiecePasses(m.file, &copy);
  for (const CBRPattern& p : copy) EXPECT_EQ(p.m_kind, kKindOuterContour);
  for (const CBRPattern& p : m.l) {
    EXPECT_EQ(p.m_kind, kKindLine);
    EXPECT_EQ(p.m_pieceId, 0);
  }
}

TEST(CornerCut, CutsOnlyRealTurnsAtTheGivenPoints) {
  const CBRCoordinate v{100, 0};
  struct Case {
    const char* what;
    std::vector<CBRCoordinate> points;
    std::vector<std::size_t> pieceSizes;  // empty: not cut
  } cases[] = {
      {"right angle", {{0, 0}, v, {100, 100}}, {2, 2}},
      {"45 degrees", {{0, 0}, v, {200, 100}}, {2, 2}},
      {"26 degrees", {{0, 0}, v, {200, 50}}, {}},
      {"doubled sharp corner: both copies", {{0, 0}, v, v, {100, 100}}, {2, 2, 2}},
      {"doubled point on a straight run", {{0, 0}, v, v, {200, 0}}, {}},
      {"only equal points behind", {v, v, {100, 100}}, {}},
      {"vertex elsewhere", {{0, 0}, {100, 1}, {100, 100}}, {}},
      {"too short", {{0, 0}, v}, {}},
  };
  // The doubled sharp corner is cut at both copies, since each looks past the other to the same
  // neighbours. That leaves a middle piece made of the two equal points, hence sizes 2, 2, 2.
  for (const Case& c : cases) {
    // Command, type and read word differ from what a new piece should get, so a piece that copied
    // them from its line would show.
    CBRLine line("PD", 4, 61, 1);
    line.m_points = c.points;
    // No case has a vertex at (9999,9999), so a cut here comes from the second point alone.
    const bool cut = CutCornersAt(line, {9999, 9999}, v);
    EXPECT_EQ(cut, !c.pieceSizes.empty()) << c.what;
    std::vector<std::size_t> sizes;
    std::vector<CBRLine*> pieces;
    for (CBRLine* p = &line; p; p = p->m_next) {
      sizes.push_back(p->PointCount());
      if (p != &line) pieces.push_back(p);
    }
    if (cut) {
      EXPECT_EQ(sizes, c.pieceSizes) << c.what;
      EXPECT_EQ(line.m_command, "PD");
      for (CBRLine* p : pieces) {
        EXPECT_EQ(p->m_command, "PUPD");
        EXPECT_EQ(p->m_pen, 4);
        EXPECT_EQ(p->m_lineType, 0);
        EXPECT_EQ(p->m_readWord, 0);
        EXPECT_EQ(p->m_points.front(), v);
      }
      // Asks at the corner just cut. The refusal comes from the chained pieces.
      EXPECT_FALSE(CutCornersAt(line, v, v)) << "a line with pieces is not cut again";
    }
    // The pieces are separate heap objects and no list has taken them over, so the test frees
    // them. They were gathered beforehand because the chain starts in a local.
    for (CBRLine* p : pieces) delete p;
  }
}

TEST(CornerCut, HugeCoordinatesNeitherWrapNorFlipTheTurn) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    std::vector<CBRCoordinate> points;
    bool cut;
  } cases[] = {
      {{{kMin, 0}, {kMax, 0}, {kMax, kMax}}, true},  // right angle, spans the whole range
      {{{kMin, kMin}, {0, 0}, {kMax, kMax}}, false},  // straight on
      {{{kMax, kMin}, {kMin, kMin}, {kMax, kMin + 1}}, true},  // turn back
  };
  // The steps between these points span up to 2^32 - 1 units. In the turn back, the product of the
  // two x steps is about -1.8e19, below the range of a signed 64-bit integer, so narrower
  // arithmetic could turn a reversal into a straight run.
  for (const Case& c : cases) {
    CBRLine line("PUPD", 4, 0, 1);
    line.m_points = c.points;
    EXPECT_EQ(CutCornersAt(line, c.points[1], c.points[1]), c.cut);
    // When nothing was cut m_next is null, and deleting null does nothing. Each cutting case has
    // one inner vertex and so one piece.
    delete line.m_next;
  }
}

TEST(NearTest, BoxOfTwoUnitsInWideArithmetic) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    CBRCoordinate a, b;
    bool near;
  } cases[] = {
      {{0, 0}, {2, 2}, true},     {{0, 0}, {-2, -2}, true},   {{0, 0}, {3, 0}, false},
      {{0, 0}, {0, -3}, false},   {{kMin, 0}, {kMax, 0}, false}, {{0, kMax}, {0, kMin}, false},
      {{kMax, kMax}, {kMax - 2, kMax - 2}, true},
  };
  // The pairs at the far ends of the range guard the width: in 32 bits kMin - kMax wraps to 1,
  // which would pass as near. The second check asks the other way round, as the answer must not
  // depend on the order.
  for (const Case& c : cases) {
    EXPECT_EQ(IsNear(c.a, c.b), c.near) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    EXPECT_EQ(IsNear(c.b, c.a), c.near);
  }
}

TEST(PassLimitsTest, FiveHundredMatchesAtOnePlaceInListOrder) {
  // 502 strokes leave one point: the first one's search takes the next 500 starts only.
  Model m;
  // The far ends lie 10 units apart, so only the starts meet.
  for (int i = 0; i < 502; ++i) m.Add(Pupd({{0, 0}, {1000 + 10 * i, 5000}}));
  SetEndJoins(m.file);
  const auto all = m.All();
  // The first stroke claims strokes 1 to 500 by index, and all of them get 500. Stroke 501 is left
  // over, asks for itself, finds no line behind it and stays at 0.
  EXPECT_EQ(all[0]->m_startJoins, 500);
  EXPECT_EQ(all[500]->m_startJoins, 500);
  EXPECT_EQ(all[501]->m_startJoins, 0);
  EXPECT_EQ(all[501]->m_endJoins, 0);
}

TEST(PassLimitsTest, FullChainTableStopsNumbering) {
  Model m;
  // Closed triangles 1000 units apart, so each is a piece by itself and none can be chained to
  // another.
  for (int i = 0; i < 5; ++i) m.Add(Line("PUPD", {{i * 1000, 0}, {i * 1000 + 500, 0}, {i * 1000, 500}, {i * 1000, 0}}));
  ChainTable table(3);
  std::size_t count = 0;
  NumberPieces(m.file, nullptr, table, count);
  EXPECT_EQ(count, 3u);
  const auto all = m.All();
  // The table has room for three records, so the last two triangles keep 0, meaning no piece.
  const int expected[] = {1, 2, 3, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(all[static_cast<std::size_t>(i)]->m_pieceId, expected[i]) << i;
  // The later steps work with the count that was reached, so the third piece is marked while the
  // fourth stays a plain line.
  ChainSegments(m.file, nullptr, table, count);
  ClassifyPieces(m.file, nullptr, table, count);
  EXPECT_EQ(all[2]->m_kind, kKindOuterContour);
  EXPECT_EQ(all[3]->m_kind, kKindLine);
}

TEST(PassLimitsTest, OpenEndRecordsStopAtTheLimit) {
  Model m;
  for (int i = 0; i < 6; ++i) m.Add(Pupd({{i * 100, 0}, {i * 100 + 50, 50}}));
  m.Add(Pupd({{9000, 0}, {9001, 1}}));  // ends near: no record
  const std::vector<CBRPattern*> open = CollectOpenLines(m.file, nullptr, false);
  struct Case {
    std::size_t limit, capacity, records;
  } cases[] = {{500001, 500032, 6}, {4, 100, 4}, {100, 2, 2}};
  for (const Case& c : cases) {
    PassLimits limits;
    limits.openEndRecords = c.limit;
    ChainTable table(c.capacity);
    std::size_t count = 0;
    CollectOpenEnds(open, table, count, limits);
    EXPECT_EQ(count, c.records);
    // The place after the last record must read as cleared. In the third case count equals the
    // capacity, so this also asks for a record past the end of the table.
    EXPECT_EQ(table.Get(count), kChainCleared);
  }
}

TEST(PassLimitsTest, PiecesPastTheBoxLimitAreNotTestedForNesting) {
  // 10,000 small closed pieces, then one that lies inside the first: never tested, so outer.
  Model m;
  for (int i = 0; i < 10000; ++i) {
    // A grid of 100 by 100, with steps of 1000 for triangles 400 wide, so none of these boxes
    // touch and none of the pieces is nested.
    const int32_t x = (i % 100) * 1000, y = (i / 100) * 1000;
    m.Add(Line("PUPD", {{x, y}, {x + 400, y}, {x + 400, y + 400}, {x, y}}));
  }
  m.Add(Line("PUPD", {{350, 10}, {390, 10}, {390, 360}, {350, 10}}));  // 18.5 mm, inside piece 1
  m.Run();
  EXPECT_EQ(m.l.back().m_kind, kKindOuterContour);

  // The same rule at a limit of 1, against the default limit.
  struct Case {
    std::size_t limit;
    int innerKind;
  } cases[] = {{1, kKindOuterContour}, {PassLimits{}.nestedBoxes, kKindInnerContour}};
  // At a limit of 1 only the first box is kept, so there is no pair to compare and the second
  // piece stays outer although it lies inside. With the default limit the same two pieces are
  // compared and it becomes inner.
  for (const Case& c : cases) {
    PassLimits limits;
    limits.nestedBoxes = c.limit;
    Model n;
    n.Add(Line("PUPD", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}}));
    n.Add(Line("PUPD", {{300, 10}, {900, 10}, {900, 600}, {300, 10}}));
    n.Run(limits);
    EXPECT_EQ(n.l.back().m_kind, c.innerKind) << c.limit;
  }
}

}  // namespace
