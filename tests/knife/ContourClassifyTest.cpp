// Contour classification: closed lines, nesting against a piece's whole outline (checked
// against the plain box-by-box form as an oracle), cutting direction and the knife pen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "model/knife/ContourGeometry.h"
#include "model/passes/PassPieces.h"
#include "tests/support/MarkerGenerator.h"
#include "tests/knife/KnifeTestModel.h"

namespace {

// A polygon of n points round (cx, cy), counter-clockwise, closed.
Pts Circle(int32_t cx, int32_t cy, double r, int n) {
  Pts pts;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * M_PI * k / n;
    pts.push_back({static_cast<int32_t>(std::lround(cx + r * std::cos(a))),
                   static_cast<int32_t>(std::lround(cy + r * std::sin(a)))});
  }
  pts.push_back(pts.front());
  return pts;
}

// The closed outline cut into `strokes` PUPD lines that meet end to end.
void AppendStrokes(PatternList& list, int kind, int piece, const Pts& closed, int strokes) {
  const std::size_t n = closed.size() - 1;
  for (int s = 0; s < strokes; ++s) {
    const std::size_t from = n * s / strokes, to = n * (s + 1) / strokes;
    list.push_back(MakeElement(kind, "PUPD", 4, Pts(closed.begin() + from, closed.begin() + to + 1), piece));
  }
}

OuterContourBox BoxOf(int piece, const Pts& pts) {
  OuterContourBox b{piece, pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const CBRCoordinate& p : pts) {
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
  }
  return b;
}

bool SameBoxes(const std::vector<OuterContourBox>& a, const std::vector<OuterContourBox>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].pieceId != b[i].pieceId || a[i].minX != b[i].minX || a[i].minY != b[i].minY ||
        a[i].maxX != b[i].maxX || a[i].maxY != b[i].maxY)
      return false;
  return true;
}

// The classification in its plain form: every box against every element in list order.
void PlainClassify(PatternList& list) {
  std::vector<OuterContourBox> unique;
  for (const OuterContourBox& r : g_outerContourBoxes) {
    bool seen = false;
    for (const OuterContourBox& u : unique) seen = seen || u.pieceId == r.pieceId;
    if (!seen) unique.push_back(r);
  }
  g_outerContourBoxes = unique;
  std::vector<CBRPattern*> settled;
  auto isSettled = [&](CBRPattern* p) { return std::find(settled.begin(), settled.end(), p) != settled.end(); };
  auto pieceBox = [&](int piece) {
    OuterContourBox box{piece, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (CBRPattern& e : list)
      if (e.IsLine() && e.m_pieceId == piece)
        for (const CBRCoordinate& p : PointsOf(e)) {
          box.minX = std::min(box.minX, p.x);
          box.minY = std::min(box.minY, p.y);
          box.maxX = std::max(box.maxX, p.x);
          box.maxY = std::max(box.maxY, p.y);
        }
    return box;
  };
  const std::size_t count = g_outerContourBoxes.size();
  for (std::size_t b = 0; b < count; ++b) {
    const OuterContourBox box = g_outerContourBoxes[b];
    ContourOutline outline;
    const CBRLine* last = nullptr;
    bool any = false;
    for (CBRPattern& e : list) {
      if (!e.IsLine()) continue;
      if (e.m_pieceId == box.pieceId) {
        outline.AddLine(*e.GetLine(), last && last->m_command == "PU" ? last : nullptr);
        any = true;
      }
      last = e.GetLine();
    }
    if (!any) continue;
    outline.Finish();
    for (CBRPattern& e : list)
      if (e.IsLine() && e.m_pieceId == box.pieceId) e.m_directionTag = DirectionTagOfSum(outline.ShoelaceSum());
    auto inBox = [&](CBRCoordinate p) {
      return p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;
    };
    for (CBRPattern& e : list) {
      if (!e.IsLine() || (e.m_kind != 51 && e.m_kind != 52) || isSettled(&e) || e.m_pieceId == box.pieceId ||
          PointsOf(e).empty())
        continue;
      const Pts& pts = PointsOf(e);
      if (!inBox(pts.front()) || !inBox(pts.back())) continue;
      bool outside = false;
      if (pts.front() != pts.back()) {
        outside = !IsPointInContour(outline, pts.front()) || !IsPointInContour(outline, pts.back());
      } else {
        for (const CBRCoordinate& s : ContourSamplePoints(*e.GetLine()))
          outside = outside || !IsPointInContour(outline, s);
      }
      if (outside) {
        e.m_kind = 51;
        OuterContourBox rec = pieceBox(e.m_pieceId);
        g_outerContourBoxes.push_back(rec);
      } else {
        e.m_kind = 52;
        settled.push_back(&e);
      }
    }
  }
}

class ContourTest : public ::testing::Test {
 protected:
  void SetUp() override { g_outerContourBoxes.clear(); }
  void TearDown() override { g_outerContourBoxes.clear(); }
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
};

TEST_F(ContourTest, MarkClosedContoursMarksClosedLinesAndMovePairs) {
  const Pts closed = SquareCcw(0, 0, 1000);
  const Pts open = {{0, 0}, {1000, 0}, {1000, 1000}};
  struct Case {
    const char* name;
    PatternList list;
    std::vector<int> kinds;
  };
  std::vector<Case> cases;
  cases.push_back({"closed PUPD", {}, {52}});
  cases.back().list.push_back(MakeElement(50, "PUPD", 1, closed));
  cases.push_back({"closed PUPD outer stays", {}, {51}});
  cases.back().list.push_back(MakeElement(51, "PUPD", 1, closed));
  cases.push_back({"open PUPD", {}, {50}});
  cases.back().list.push_back(MakeElement(50, "PUPD", 1, open));
  cases.push_back({"PU outer + closing PD", {}, {52, 52}});
  cases.back().list.push_back(MakeElement(51, "PU", 1, {{0, 0}}));
  cases.back().list.push_back(MakeElement(50, "PD", 1, Pts(closed.begin() + 1, closed.end())));
  cases.push_back({"PU plain + closing PD", {}, {50, 50}});
  cases.back().list.push_back(MakeElement(50, "PU", 1, {{0, 0}}));
  cases.back().list.push_back(MakeElement(50, "PD", 1, Pts(closed.begin() + 1, closed.end())));
  cases.push_back({"PU outer + open PD", {}, {51, 50}});
  cases.back().list.push_back(MakeElement(51, "PU", 1, {{0, 0}}));
  cases.back().list.push_back(MakeElement(50, "PD", 1, open));
  for (Case& c : cases) {
    file.MarkClosedContours(&c.list);
    std::vector<int> kinds;
    for (const CBRPattern& p : c.list) kinds.push_back(p.m_kind);
    EXPECT_EQ(kinds, c.kinds) << c.name;
  }
}

// A round piece with holes and strokes inside its box: judged against the round outline, not
// its box, so a hole in the box corner outside the circle counts as reaching outside.
TEST_F(ContourTest, ClassifyJudgesAgainstTheWholeOutline) {
  // Also with an outline of 60,000 points: contours of any size are judged the same way.
  for (int points : {72, 60000}) {
    g_outerContourBoxes.clear();
    PatternList list;
    const Pts round = Circle(5000, 5000, 5000, points);
    AppendStrokes(list, 51, 1, round, 6);
    list.push_back(MakeElement(52, "PUPD", 4, SquareCcw(4500, 4500, 1000), 2));   // centre hole
    list.push_back(MakeElement(52, "PUPD", 4, SquareCcw(100, 100, 400), 3));      // box corner
    list.push_back(MakeElement(51, "PUPD", 4, {{3000, 5000}, {7000, 5000}}, 4));  // slit inside
    list.push_back(MakeElement(52, "PUPD", 4, {{5000, 5000}, {9900, 9900}}, 5));  // reaches out
    list.push_back(MakeElement(52, "PUPD", 4, SquareCcw(20000, 0, 500), 6));      // outside the box
    g_outerContourBoxes = {BoxOf(1, round), BoxOf(1, round)};

    file.ClassifyContours(&list);

    std::vector<int> kinds;
    for (const CBRPattern& p : list) kinds.push_back(p.m_kind);
    EXPECT_EQ(kinds, (std::vector<int>{51, 51, 51, 51, 51, 51, 52, 51, 52, 51, 52}));
    for (const CBRPattern& p : list) {
      if (p.m_pieceId == 1) {
        EXPECT_EQ(p.m_directionTag, +1);  // counter-clockwise outline
      }
    }
    // One box per piece, then one record per element that became outer.
    ASSERT_EQ(g_outerContourBoxes.size(), 3u);
    EXPECT_EQ(g_outerContourBoxes[1].pieceId, 3);
    EXPECT_EQ(g_outerContourBoxes[1].minX, 100);
    EXPECT_EQ(g_outerContourBoxes[1].maxX, 500);
    EXPECT_EQ(g_outerContourBoxes[2].pieceId, 5);
  }
}

// Records appended while the pass runs are not visited again, so pieces reaching into each
// other cannot keep it going; a piece that only got such a record does not judge others.
TEST_F(ContourTest, ClassifyVisitsOnlyTheBoxesItStartedWith) {
  PatternList list;
  const Pts a = {{0, 0}, {4000, 0}, {0, 4000}, {0, 0}};
  const Pts c = SquareCcw(4500, 1000, 300);  // inside b, outside a's box
  list.push_back(MakeElement(51, "PUPD", 4, a, 1));
  // b reaches out of the triangle a at (3500, 3500), inside a's box.
  list.push_back(MakeElement(52, "PUPD", 4, {{500, 500}, {6000, 500}, {3500, 3500}}, 2));
  list.push_back(MakeElement(52, "PUPD", 4, {{3500, 3500}, {500, 3500}, {500, 500}}, 2));
  list.push_back(MakeElement(51, "PUPD", 4, c, 3));
  g_outerContourBoxes = {BoxOf(1, a)};
  file.ClassifyContours(&list);
  std::vector<int> kinds;
  for (const CBRPattern& p : list) kinds.push_back(p.m_kind);
  // Both strokes of b become outer, each appending b's box; c, inside b, is not judged against
  // those records and keeps its kind.
  EXPECT_EQ(kinds, (std::vector<int>{51, 51, 51, 51}));
  ASSERT_EQ(g_outerContourBoxes.size(), 3u);
  EXPECT_EQ(g_outerContourBoxes[1].pieceId, 2);
  EXPECT_EQ(g_outerContourBoxes[1].maxX, 6000);
  EXPECT_EQ(g_outerContourBoxes[2].pieceId, 2);
}

TEST_F(ContourTest, ClassifyMatchesThePlainFormOnRandomMarkers) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    PatternList list;
    std::vector<OuterContourBox> boxes;
    const int pieces = uni(20, 60);
    for (int piece = 1; piece <= pieces; ++piece) {
      // A star-shaped outline, so shapes overlap and nest in every way.
      const int n = uni(5, 40);
      const int cx = uni(0, 30000), cy = uni(0, 30000), r = uni(300, 8000);
      Pts pts;
      for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n, rr = r * (0.5 + uni(0, 50) / 100.0);
        pts.push_back({static_cast<int32_t>(cx + rr * std::cos(a)), static_cast<int32_t>(cy + rr * std::sin(a))});
      }
      if (uni(0, 1)) std::reverse(pts.begin(), pts.end());
      pts.push_back(pts.front());
      const int kind = uni(0, 2) ? 51 : 52;
      AppendStrokes(list, kind, piece, pts, uni(1, 4));
      if (uni(0, 3) == 0) {
        list.push_back(MakeElement(uni(0, 1) ? 51 : 52, "PUPD", 4,
                                   {{cx, cy}, {cx + uni(-9000, 9000), cy + uni(-9000, 9000)}}, piece + 1000));
      }
      if (kind == 51 || uni(0, 4) == 0) {
        boxes.push_back(BoxOf(piece, pts));
        if (uni(0, 2) == 0) boxes.push_back(BoxOf(piece, pts));
      }
    }
    std::shuffle(boxes.begin(), boxes.end(), rng);
    PatternList plain;
    file.CopyPatterns(&list, &plain);

    g_outerContourBoxes = boxes;
    file.ClassifyContours(&list);
    const std::vector<OuterContourBox> fastBoxes = g_outerContourBoxes;
    g_outerContourBoxes = boxes;
    PlainClassify(plain);

    ASSERT_TRUE(SameBoxes(fastBoxes, g_outerContourBoxes)) << "seed " << seed;
    auto f = list.begin();
    for (auto l = plain.begin(); l != plain.end(); ++l, ++f) {
      ASSERT_EQ(f->m_kind, l->m_kind) << "seed " << seed;
      ASSERT_EQ(f->m_directionTag, l->m_directionTag) << "seed " << seed;
    }
  }
}

// Piles of equal pieces, as a file that draws the same outline thousands of times gives: past
// the nesting limit every copy is an outer contour with a box of its own, and every box meets
// every other copy.
TEST_F(ContourTest, ClassifyMatchesThePlainFormOnStackedPieces) {
  struct Case {
    const char* name;
    std::function<void(PatternList&)> make;
  };
  const Case cases[] = {
      {"equal diagonal strokes",
       [](PatternList& l) {
         for (int i = 0; i < 600; ++i) l.push_back(MakeElement(50, "PUPD", 4, {{0, 0}, {1000, 1000}}));
       }},
      {"squares in four strokes, some a unit off, with holes",
       [](PatternList& l) {
         for (int i = 0; i < 300; ++i) {
           const int32_t d = i % 7 == 0 ? 1 : 0;
           const Pts square{{d, 0}, {4000 + d, 0}, {4000 + d, 4000}, {d, 4000}, {d, 0}};
           for (int s = 0; s < 4; ++s) l.push_back(MakeElement(50, "PUPD", 4, {square[s], square[s + 1]}));
           if (i % 3 == 0)
             l.push_back(MakeElement(50, "PUPD", 4, {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 1000}}));
         }
       }},
  };
  PassLimits limits;
  limits.nestedBoxes = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PatternList list;
    c.make(list);
    g_outerContourBoxes.clear();
    RunLoadPasses(file, &list, limits);
    const std::vector<OuterContourBox> boxes = g_outerContourBoxes;
    ASSERT_GT(boxes.size(), 50u);
    PatternList plain;
    file.CopyPatterns(&list, &plain);
    file.ClassifyContours(&list);
    const std::vector<OuterContourBox> fastBoxes = g_outerContourBoxes;
    g_outerContourBoxes = boxes;
    PlainClassify(plain);
    ASSERT_TRUE(SameBoxes(fastBoxes, g_outerContourBoxes));
    auto f = list.begin();
    for (auto l = plain.begin(); l != plain.end(); ++l, ++f) {
      ASSERT_EQ(f->m_kind, l->m_kind);
      ASSERT_EQ(f->m_directionTag, l->m_directionTag);
    }
  }
}

// From plot strokes through piece recognition: each piece's outline stays outer and its hole
// becomes inner; then clockwise cutting turns every contour the same way.
TEST_F(ContourTest, RecognisedMarkerKeepsOutlinesOuterAndHolesInner) {
  MarkerOptions options;
  options.pieces = 6;
  options.columns = 3;
  BuildMarkerModel(options, file);
  RunLoadPasses(file);
  file.MarkClosedContours(nullptr);
  file.ClassifyContours(nullptr);
  file.SetLineDirection(nullptr, -1);
  std::set<int> outer, inner;
  for (const CBRPattern& p : file.m_patterns) {
    if (!p.IsLine()) continue;
    if (p.m_kind == 51) outer.insert(p.m_pieceId);
    if (p.m_kind == 52) inner.insert(p.m_pieceId);
    if (p.m_kind == 51 || p.m_kind == 52) {
      EXPECT_EQ(p.m_directionTag, -1);
      double sum = 0;
      const Pts& pts = PointsOf(p);
      for (std::size_t i = 1; i < pts.size(); ++i)
        sum += (double(pts[i].x) - pts[i - 1].x) * (double(pts[i].y) + pts[i - 1].y);
      if (pts.front() == pts.back()) {
        EXPECT_GT(sum, 0.0);  // clockwise
      }
    }
  }
  EXPECT_EQ(outer.size(), 6u);
  EXPECT_EQ(inner.size(), 6u);
  file.m_patterns.clear();
}

// The banded lookup of a large outline answers as a scan over every segment does.
TEST(PointInContour, BandsAnswerAsAFullScan) {
  std::mt19937 rng(7);
  Pts star;
  for (int k = 0; k < 600; ++k) {
    const double a = 2 * M_PI * k / 600, r = (k % 2 ? 3000 : 9000) + std::uniform_int_distribution<int>(0, 500)(rng);
    star.push_back({static_cast<int32_t>(r * std::cos(a)), static_cast<int32_t>(r * std::sin(a))});
  }
  star.push_back(star.front());
  const CBRLine line = MakeLine("PUPD", 4, star);
  ContourOutline banded, scanned;
  banded.AddLine(line, nullptr);
  banded.Finish();
  scanned.AddLine(line, nullptr);  // not finished: no bands
  EXPECT_TRUE(IsPointInContour(banded, {0, 0}));
  EXPECT_FALSE(IsPointInContour(banded, {0, 20000}));
  EXPECT_TRUE(IsPointInContour(banded, star[1]));
  EXPECT_TRUE(IsPointInContour(banded, {star[1].x + 1, star[1].y - 1}));  // within the tolerance
  std::uniform_int_distribution<int> coord(-10000, 10000);
  for (int i = 0; i < 3000; ++i) {
    const CBRCoordinate p{coord(rng), coord(rng)};
    ASSERT_EQ(IsPointInContour(banded, p), IsPointInContour(scanned, p)) << p.x << "," << p.y;
  }
  // Points near the vertices, where the tolerance and the band edges matter.
  for (const CBRCoordinate& v : star) {
    for (int d = -3; d <= 3; ++d) {
      const CBRCoordinate p{v.x + d, v.y - d};
      ASSERT_EQ(IsPointInContour(banded, p), IsPointInContour(scanned, p)) << p.x << "," << p.y;
    }
  }
}

TEST_F(ContourTest, SetLineDirectionOrientsClosedLinesAndReversesToTheWantedTag) {
  const Pts ccw = SquareCcw(0, 0, 1000);
  const Pts cw(ccw.rbegin(), ccw.rend());
  const int32_t big = 2'000'000'000;  // products beyond 64 bits if formed in integers
  const Pts hugeCcw = {{-big, -big}, {big, -big}, {big, big}, {-big, big}, {-big, -big}};
  struct Case {
    const char* name;
    Pts points;
    int wanted;
    int tag;
    bool reversed;
  } cases[] = {
      {"ccw to clockwise", ccw, -1, -1, true},
      {"ccw kept", ccw, +1, +1, false},
      {"cw kept", cw, -1, -1, false},
      {"cw to ccw", cw, +1, +1, true},
      {"huge ccw", hugeCcw, -1, -1, true},
      {"open line", {{0, 0}, {10, 0}, {10, 10}}, -1, -1, true},
      {"single point", {{5, 5}}, -1, 0, false},
      {"12,000 vertices", Circle(0, 0, 100000, 12000), -1, -1, true},
  };
  for (const Case& c : cases) {
    PatternList list;
    list.push_back(MakeElement(52, "PUPD", 4, c.points));
    file.SetLineDirection(&list, c.wanted);
    EXPECT_EQ(list.front().m_directionTag, c.tag) << c.name;
    const Pts reversed(c.points.rbegin(), c.points.rend());
    EXPECT_EQ(PointsOf(list.front()), c.reversed ? reversed : c.points) << c.name;
    // A second run with the same wish changes nothing.
    file.SetLineDirection(&list, c.wanted);
    EXPECT_EQ(PointsOf(list.front()), c.reversed ? reversed : c.points) << c.name;
  }
}

TEST_F(ContourTest, ReverseCutLinesAndOuterPenTouchOnlyTheirLines) {
  PatternList list;
  list.push_back(MakeElement(50, "PUPD", 4, {{0, 0}, {10, 0}, {10, 10}}));  // open knife line
  list.push_back(MakeElement(50, "PUPD", 1, {{0, 0}, {10, 0}}));            // pen line
  list.push_back(MakeElement(52, "PUPD", 4, SquareCcw(0, 0, 10)));
  list.back().m_directionTag = -1;                                           // already so
  list.push_back(MakeElement(51, "PUPD", 1, SquareCcw(0, 0, 10)));
  list.push_back(CBRPattern(55, CBRLBStr{}));
  file.ReverseCutLines(&list, -1);
  auto it = list.begin();
  EXPECT_EQ(PointsOf(*it), (Pts{{10, 10}, {10, 0}, {0, 0}, {10, 10}}));
  EXPECT_EQ(it->m_directionTag, -1);
  ++it;
  EXPECT_EQ(PointsOf(*it), (Pts{{0, 0}, {10, 0}}));
  EXPECT_EQ(it->m_directionTag, 0);
  ++it;
  EXPECT_EQ(PointsOf(*it), SquareCcw(0, 0, 10));

  file.SetOuterContourPen(&list, 4);
  std::vector<int> pens;
  for (const CBRPattern& p : list) pens.push_back(p.GetPen());
  EXPECT_EQ(pens, (std::vector<int>{4, 1, 4, 4, 1}));
  file.SetOuterContourPen(&list, 1);
  EXPECT_EQ(std::next(list.begin(), 3)->GetPen(), 1);
  EXPECT_EQ(std::next(list.begin(), 2)->GetPen(), 4);
}

}  // namespace
