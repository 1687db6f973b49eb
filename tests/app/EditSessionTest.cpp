// The view's editing state without a window: line types, clicks and drags, outer contours and
// cutting direction, undo, knife drop points, page guides and the arrow angle. After every step
// the display list must equal the document's list mapped (pen, kind, points).
#include "app/EditSession.h"

#include <gtest/gtest.h>

#include "model/document/DocGlobals.h"
#include "settings/AppGlobals.h"

namespace {

// The tests use it in pairs: a "PU" element with the start point alone, then a "PD" element with
// the points that follow. Segment 1 of a PD line therefore runs from the PU point to the PD line's
// first point.
CBRPattern Line(const char* command, int pen, std::initializer_list<CBRCoordinate> points, int kind = kKindLine) {
  CBRLine line(command, pen, 0, 1);
  for (const CBRCoordinate& p : points) line.AddPoint(p.x, p.y);
  return CBRPattern(kind, std::move(line));
}

// Six different values, so a painted item's colour tells which index it was drawn with.
const ColorRef kColors[6] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15};

// Elements: 1-2 the move and a kind-51 knife square, 3-4 an open pen-4 line of five points,
// 5-6 and 7-8 two pen-1 lines. Display: plotter units / 10, offset (5, 5).
class EditFixture : public testing::Test {
 protected:
  // The globals outlive a test, so each one that matters is reset here. Load must come before
  // Relayout, which makes the display list from the document, and the snapshot comes last as the
  // state an undo has to return to.
  void SetUp() override {
    g_printState = kPrintIdle;
    g_pathOpt = 0;
    g_outerContourCut = g_outerContourPen = 0;
    g_viewEdited = 0;
    g_fileLoaded = 0;
    Load(doc);
    session.SetLabelStrokes(nullptr);
    session.Relayout(mapping);
    loaded = Snapshot();
  }
  void TearDown() override { g_pathOpt = 0; }

  // Clears the list first, so a test can call it again to stand for opening another file.
  static void Load(CBrelunsoft1Doc& d) {
    PatternList& l = d.GetPlotFile().m_patterns;
    l.clear();
    l.push_back(Line("PU", 4, {{0, 0}}, kKindOuterContour));
    l.push_back(Line("PD", 4, {{1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, kKindOuterContour));
    l.push_back(Line("PU", 4, {{2000, 0}}));
    l.push_back(Line("PD", 4, {{2500, 0}, {3000, 500}, {3500, 0}, {4000, 500}, {4500, 0}}));
    l.push_back(Line("PU", 1, {{0, 2000}}));
    l.push_back(Line("PD", 1, {{1000, 2000}}));
    l.push_back(Line("PU", 1, {{0, 3000}}));
    l.push_back(Line("PD", 1, {{1000, 3000}, {1000, 3500}}));
    d.m_fileLoaded = true;
  }

  // Holds a copy of the points, so later edits of the document do not reach it. The default
  // comparison covers pen, kind, direction tag and every point, which makes one EXPECT_EQ of two
  // snapshots a full undo check.
  struct Element {
    int pen, kind, tag;
    std::vector<CBRCoordinate> points;
    bool operator==(const Element&) const = default;
  };
  std::vector<Element> Snapshot() const {
    std::vector<Element> out;
    for (const CBRPattern& p : doc.GetPlotFile().m_patterns)
      out.push_back({p.GetPen(), p.m_kind, p.m_directionTag, p.GetLine()->m_points});
    return out;
  }
  // Numbers count from 1 as in the element list above, while the vector from Snapshot counts from
  // 0: element 4 is loaded[3].
  const CBRLine& DocLine(int n) { return *doc.GetPlotFile().GetPatternAt(nullptr, n)->GetLine(); }

  // The display list is the document's list mapped, element for element.
  void ExpectListsAgree() {
    // The size checks are fatal because the loops below step both lists together and would run
    // past the shorter one. A fatal failure leaves only this helper, not the calling test.
    const PatternList& view = session.ViewPatterns();
    const PatternList& docList = doc.GetPlotFile().m_patterns;
    ASSERT_EQ(view.size(), docList.size());
    auto v = view.begin();
    for (const CBRPattern& d : docList) {
      EXPECT_EQ(v->GetPen(), d.GetPen());
      EXPECT_EQ(v->m_kind, d.m_kind);
      const std::vector<CBRCoordinate>& dp = d.GetLine()->m_points;
      const std::vector<CBRCoordinate>& vp = v->GetLine()->m_points;
      ASSERT_EQ(vp.size(), dp.size());
      for (std::size_t i = 0; i < dp.size(); ++i) EXPECT_EQ(vp[i], ToViewPoint(session.Mapping(), dp[i]));
      ++v;
    }
  }
  EditOutcome Click(CBRCoordinate p) {
    session.Press(p);
    return session.Release(p);
  }
  // Passes through the midpoint, so the session sees two moves before the release, as in a real
  // drag.
  EditOutcome Drag(CBRCoordinate a, CBRCoordinate b) {
    session.Press(a);
    session.Move({(a.x + b.x) / 2, (a.y + b.y) / 2});
    session.Move(b);
    return session.Release(b);
  }

  // The declaration order matters: the session is built from the document, so the document must be
  // constructed first and destroyed last.
  CBrelunsoft1Doc doc{CBRHPGLFile::NoSettings{}};
  EditSession session{doc};
  // Plotter (1000, 500) is shown at (1000 / 10 + 5, 500 / 10 + 5) = (105, 55). The click positions
  // in the tests are worked out this way.
  ViewMapping mapping{10.0f, 5, 5};
  std::vector<Element> loaded;
};

// Angles are in tenths of a degree, so straight along +y is 900. The diagonal (-1, 1) is 135
// degrees but must give 1349: rounding the result would give 1350 and fail here.
TEST(EditDisplay, SegmentAngleIsWorkedInFloat) {
  struct Case {
    int dx, dy, angle;
  } cases[] = {{-5, 0, 1800}, {0, 5, 900}, {0, -5, -900}, {0, 0, 0}, {1, 1, 450}, {-1, 1, 1349}, {5, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(SegmentAngle(10, 10, 10 + c.dx, 10 + c.dy), c.angle) << c.dx << "," << c.dy;
}

// Levels run from 1 to 30. In knife mode zooming out stops at 6, yet zooming in from a lower level
// still works (3 to 4). Without a file the level stays as it is.
TEST(EditDisplay, ZoomStaysWithinItsLevelsAndNeedsAFile) {
  struct Case {
    int level;
    bool in, knife, file;
    int next;
  } cases[] = {{6, true, false, true, 7},  {30, true, false, true, 30}, {1, false, false, true, 1},
               {2, false, false, true, 1}, {7, false, true, true, 6},   {6, false, true, true, 6},
               {3, true, true, true, 4},   {6, true, false, false, 6},  {6, false, false, false, 6}};
  for (const Case& c : cases) EXPECT_EQ(NextZoomLevel(c.level, c.in, c.knife, c.file), c.next) << c.level;
}

TEST(EditDisplay, PageGuidesFillTheZoneAndMarkInnerBorders) {
  const ViewMapping m{50.0f, 4, 6};
  // Collects the x of each guide line's first point and checks the line colour on the way; the
  // filled zone is skipped.
  auto linesX = [](const DrawList& canvas) {
    std::vector<int32_t> xs;
    for (const DrawList::Item& item : canvas.m_items)
      if (item.kind == DrawList::Kind::Polyline) {
        EXPECT_EQ(item.color, 0x00C800C8u);
        xs.push_back(canvas.m_points[item.first].x);
      }
    return xs;
  };
  PageGuideValues one;
  one.pageCount = 1;
  one.pageWidth = 60000;
  one.pageHeight = 48000;
  DrawList canvas;
  DrawPageGuides(canvas, one, m, kColors);
  ASSERT_EQ(canvas.m_items.size(), 1u);
  EXPECT_EQ(canvas.m_items[0].kind, DrawList::Kind::FillRect);
  EXPECT_EQ(canvas.m_items[0].color, kColors[4]);
  EXPECT_EQ(canvas.m_points[0], (CBRCoordinate{4, 6}));
  // The far corner is inclusive: 60000 / 50 = 1200 pixels wide from x = 4 ends at 1203, and 48000
  // / 50 = 960 high from y = 6 ends at 965.
  EXPECT_EQ(canvas.m_points[1], (CBRCoordinate{4 + 1200 - 1, 6 + 960 - 1}));

  PageGuideValues three = one;
  three.pageCount = 3;
  canvas.Clear();
  DrawPageGuides(canvas, three, m, kColors);
  EXPECT_EQ(canvas.m_points[1].x, 4 + 3600 - 1);
  // Three pages have two inner borders, at 1200 and 2400 pixels. The outer edges of the zone get
  // no line.
  EXPECT_EQ(linesX(canvas), (std::vector<int32_t>{4 + 1200, 4 + 2400}));

  PageGuideValues table = three;
  table.visionFlag = 1;
  table.modelMaxX = 100000;
  table.modelMaxY = 40000;
  // Only 20000 and 45000 are inner borders, at 400 and 900 pixels. The leading 0 and the entries
  // one past modelMaxX must give no line.
  const int32_t borders[11] = {0, 20000, 45000, 100001, 100001, 100001, 100001, 100001, 100001, 100001, 100001};
  std::copy(borders, borders + 11, table.borders);
  canvas.Clear();
  DrawPageGuides(canvas, table, m, kColors);
  // With the vision flag the zone comes from the model's size, not the pages: 100000 / 50 = 2000
  // plus 100 pixels in x, 40000 / 50 = 800 plus 150 in y.
  EXPECT_EQ(canvas.m_points[1], (CBRCoordinate{4 + 2000 + 100 - 1, 6 + 800 + 150 - 1}));
  EXPECT_EQ(linesX(canvas), (std::vector<int32_t>{4 + 400, 4 + 900}));
}

TEST_F(EditFixture, NothingActsWithoutAFileOrWhileAJobIsSent) {
  g_printState = kPrintFilePrinting;
  session.LineCut();
  EXPECT_EQ(session.EditActionValue(), kEditNone);
  // Back to idle, so that from here the missing file alone is what refuses the commands.
  g_printState = kPrintIdle;
  doc.m_fileLoaded = false;
  session.LineCut();
  EXPECT_EQ(session.EditActionValue(), kEditNone);
  EXPECT_FALSE(session.OuterContour(1).repaint);
  DrawList canvas;
  session.Paint(canvas, kColors, {});
  EXPECT_TRUE(canvas.m_items.empty());
  EXPECT_EQ(Snapshot(), loaded);
}

TEST_F(EditFixture, LineCutOnAPenLineTakesOneStepThatUndoTakesBack) {
  session.LineCut();
  EXPECT_FALSE(Click({300, 300}).stepTaken);  // empty space
  EXPECT_EQ(session.UndoSteps(), 0u);
  EXPECT_FALSE(doc.IsModified());

  // Display (55, 206) is one pixel below the line at y = 2000 / 10 + 5 = 205, so the hit also
  // relies on the click tolerance.
  const EditOutcome out = Click({55, 206});  // segment 1 of element 6, from its move (0,2000)
  EXPECT_TRUE(out.stepTaken);
  EXPECT_TRUE(doc.IsModified());
  // The move element takes the new pen together with its line; the pair must not end up with
  // different pens.
  EXPECT_EQ(DocLine(5).m_pen, 4);
  EXPECT_EQ(DocLine(6).m_pen, 4);
  EXPECT_EQ(DocLine(7).m_pen, 1);
  ExpectListsAgree();

  // A second click on it changes nothing and takes no step.
  EXPECT_FALSE(Click({55, 206}).stepTaken);
  session.Undo();
  EXPECT_EQ(Snapshot(), loaded);
  ExpectListsAgree();
  // The history is empty by now, so this undo must do nothing.
  session.Undo();
  EXPECT_EQ(Snapshot(), loaded);
  EXPECT_TRUE(doc.IsModified());  // stays modified after an undo
}

TEST_F(EditFixture, ADragAcrossThreeLinesIsOneStep) {
  session.LineDraw();
  // At x 50 to 60 the drag meets the square and both pen lines; the open line starts at x = 205
  // and stays out of reach.
  session.Press({50, 0});
  session.Move({60, 400});
  EXPECT_TRUE(session.Dragging());
  DrawList canvas;
  session.Paint(canvas, kColors, {});
  int selected = 0;
  for (const DrawList::Item& item : canvas.m_items) selected += item.color == kColors[2];
  EXPECT_EQ(selected, 3);  // crossed lines in colour 2
  session.Release({60, 400});
  EXPECT_FALSE(session.Dragging());
  // Only the square really changes pen, since elements 5 to 8 had pen 1 already.
  for (int n : {1, 2, 5, 6, 7, 8}) EXPECT_EQ(DocLine(n).m_pen, 1) << n;
  EXPECT_EQ(DocLine(4).m_pen, 4);
  EXPECT_EQ(session.UndoSteps(), 1u);
  ExpectListsAgree();
  // The zoom changes the mapping; undo still remakes the display from the document.
  session.Relayout({3.0f, 7, 2});
  // The step was taken under another mapping, so putting back stored display points would leave
  // the lists apart.
  session.Undo();
  EXPECT_EQ(Snapshot(), loaded);
  ExpectListsAgree();
}

TEST_F(EditFixture, LineCutWithCutOrderStartsClosedContoursOnlyOnTheRule) {
  g_pathOpt = 1;
  session.LineCut();
  Drag({0, 0}, {480, 60});  // the square and the open line
  // (0, 500) is the middle of the square's last side, (0, 1000) to (0, 0). The move and the line's
  // last point must both lie there to keep the contour closed.
  EXPECT_EQ(DocLine(1).m_points.front(), (CBRCoordinate{0, 500}));
  EXPECT_EQ(DocLine(2).m_points.front(), (CBRCoordinate{0, 500}));
  EXPECT_EQ(DocLine(2).m_points.back(), (CBRCoordinate{0, 500}));
  // The open line was in the drag too, but has to keep its points: another start would change its
  // shape.
  EXPECT_EQ(DocLine(4).m_points, loaded[3].points);
  ExpectListsAgree();
  session.Undo();
  EXPECT_EQ(Snapshot(), loaded);
}

// The argument is the new pen, 1 or 4, and sets the matching flag while clearing the other; 0
// clears both. Each call is a step of its own, even the one that only changes flags, so three
// undos lead back to the loaded state.
TEST_F(EditFixture, OuterContourStepsRestoreThePensAndBothFlags) {
  session.OuterContour(1);
  EXPECT_EQ(DocLine(2).m_pen, 1);
  EXPECT_EQ(DocLine(4).m_pen, 4);  // not an outer contour
  session.OuterContour(4);
  EXPECT_EQ(DocLine(2).m_pen, 4);
  EXPECT_EQ(g_outerContourCut, 1);
  EXPECT_EQ(g_outerContourPen, 0);
  ExpectListsAgree();
  session.Undo();
  EXPECT_EQ(DocLine(2).m_pen, 1);
  EXPECT_EQ(g_outerContourCut, 0);
  EXPECT_EQ(g_outerContourPen, 1);
  ExpectListsAgree();
  session.OuterContour(0);  // Cancel: flags only
  EXPECT_EQ(DocLine(2).m_pen, 1);
  EXPECT_EQ(g_outerContourPen, 0);
  session.Undo();
  EXPECT_EQ(g_outerContourPen, 1);
  session.Undo();
  EXPECT_EQ(Snapshot(), loaded);
  EXPECT_EQ(g_outerContourCut + g_outerContourPen, 0);
}

TEST_F(EditFixture, CuttingDirectionTurnsOnlyClosedKnifeContours) {
  EXPECT_TRUE(session.CuttingDirection(-1).stepTaken);
  const CBRLine& square = DocLine(2);
  // The line's points were (1000,0), (1000,1000), (0,1000), (0,0); turned round they begin with
  // (0,0), (0,1000).
  EXPECT_EQ(square.m_points.front(), (CBRCoordinate{0, 0}));
  EXPECT_EQ(square.m_points[1], (CBRCoordinate{0, 1000}));
  EXPECT_EQ(square.m_points.back(), DocLine(1).m_points.front());  // still closed at its move
  // The tag records the direction on the turned element, while the open line keeps 0.
  EXPECT_EQ(doc.GetPlotFile().GetPatternAt(nullptr, 2)->m_directionTag, -1);
  EXPECT_EQ(DocLine(4).m_points, loaded[3].points);
  EXPECT_EQ(doc.GetPlotFile().GetPatternAt(nullptr, 4)->m_directionTag, 0);
  ExpectListsAgree();
  EXPECT_FALSE(session.CuttingDirection(-1).stepTaken);  // nothing left to turn
  session.Undo();
  EXPECT_EQ(Snapshot(), loaded);
}

TEST_F(EditFixture, AnOpenEmptiesTheHistory) {
  session.LineCut();
  Click({55, 206});
  session.Reset();
  Load(doc);  // file B
  // One element fewer makes this file differ from the first, so a step left over from the old
  // history would show up after the undo.
  doc.GetPlotFile().m_patterns.pop_back();
  session.Relayout(mapping);
  const std::vector<Element> b = Snapshot();
  session.Undo();
  EXPECT_EQ(Snapshot(), b);
  EXPECT_EQ(session.EditActionValue(), kEditNone);
}

TEST_F(EditFixture, TheHistoryKeepsTheLast999Steps) {
  // Cut and draw alternate between pen 4 and pen 1, so every click really changes the line; a
  // repeated pen would take no step and stop the test.
  for (int i = 0; i < 1001; ++i) {
    if (i % 2) session.LineDraw();
    else session.LineCut();
    ASSERT_TRUE(Click({55, 206}).stepTaken);
  }
  EXPECT_EQ(session.UndoSteps(), 999u);
  while (session.UndoSteps()) session.Undo();
  EXPECT_EQ(DocLine(6).m_pen, 1);  // the first two steps were dropped: back to after step 2
  ExpectListsAgree();
}

// ---- knife drop points ----

class KnifeFixture : public EditFixture {
 protected:
  void SetUp() override {
    // 9-10 a second knife square (inner contour), 11-12 a knife square of length 8 on display.
    PatternList& l = doc.GetPlotFile().m_patterns;
    // The base SetUp clears and refills the list, so the extra elements can only be added after
    // it. The display list and the snapshot are then made again to include them.
    EditFixture::SetUp();
    l.push_back(Line("PU", 4, {{2000, 2000}}, kKindInnerContour));
    l.push_back(Line("PD", 4, {{2500, 2000}, {2500, 2500}, {2000, 2500}, {2000, 2000}}, kKindInnerContour));
    l.push_back(Line("PU", 4, {{3000, 3000}}, kKindInnerContour));
    // Sides of 20 plotter units are 2 pixels on display, 8 in all round the square.
    l.push_back(Line("PD", 4, {{3020, 3000}, {3020, 3020}, {3000, 3020}, {3000, 3000}}, kKindInnerContour));
    session.Relayout(mapping);
    loaded = Snapshot();
    session.KnifeModeOn();
  }
};

TEST_F(KnifeFixture, SettingTwiceKeepsOneRecordAtTheSecondPoint) {
  EXPECT_EQ(g_knifePointMode, 1);
  Click({55, 5});   // segment 1 of the square
  Click({105, 55}); // segment 2
  ASSERT_EQ(session.KnifeRecords().size(), 1u);
  const KnifeRecord& r = session.KnifeRecords()[0];
  EXPECT_EQ(r.elementNumber, 2);
  EXPECT_EQ(r.moveNumber, 1);
  EXPECT_EQ(r.segment, 2);
  // The middle of segment 2, (1000,0) to (1000,1000), in plotter units. The second click replaced
  // the first proposal because both fall on element 2.
  EXPECT_EQ(r.point, (CBRCoordinate{1000, 500}));
}

TEST_F(KnifeFixture, DeleteTellsWhenThereIsNothingToDelete) {
  session.DeletePointMode();
  EditOutcome out = Click({55, 5});
  // Item 2 answers a delete when there are no proposals at all; item 3 below, when there are some
  // but none on the clicked contour.
  EXPECT_EQ(out.group, 16);
  EXPECT_EQ(out.item, 2);
  session.SetPointMode();
  Click({230, 205});  // the second square
  session.DeletePointMode();
  out = Click({55, 5});
  EXPECT_EQ(out.item, 3);
  out = Click({230, 205});
  EXPECT_FALSE(out.HasMessage());
  EXPECT_TRUE(session.KnifeRecords().empty());
}

TEST_F(KnifeFixture, ShortPenAndOpenLinesGetNoProposal) {
  Click({305, 305});  // the short square
  Click({55, 206});   // a pen line
  // (280, 30) is the middle of the segment from (255, 5) to (305, 55), so the click does hit the
  // line and is refused for its being open.
  Click({280, 30});   // the open knife line (its segment 2)
  EXPECT_TRUE(session.KnifeRecords().empty());
}

TEST_F(KnifeFixture, QuitChangesNeitherList) {
  Click({55, 5});
  session.QuitKnifePoints();
  EXPECT_EQ(g_knifePointMode, 0);
  EXPECT_TRUE(session.KnifeRecords().empty());
  EXPECT_EQ(Snapshot(), loaded);
  ExpectListsAgree();
}

TEST_F(KnifeFixture, ConfirmStartsTheContourAtThePlotterMidpoint) {
  Click({55, 105});  // segment 3: (1000,1000) to (0,1000)
  Click({230, 255});  // segment 3 of the second square: (2500,2500) to (2000,2500)
  const EditOutcome out = session.ConfirmKnifePoints();
  EXPECT_TRUE(out.stepTaken);
  EXPECT_EQ(g_viewEdited, 1);
  EXPECT_EQ(g_knifePointMode, 0);
  EXPECT_EQ(DocLine(1).m_points.front(), (CBRCoordinate{500, 1000}));
  // Starting inside a side splits it in two, so four points become five: first the rest of that
  // side to (0,1000), then round the other corners and back to (500,1000).
  EXPECT_EQ(DocLine(2).m_points,
            (std::vector<CBRCoordinate>{{0, 1000}, {0, 0}, {1000, 0}, {1000, 1000}, {500, 1000}}));
  EXPECT_EQ(DocLine(9).m_points.front(), (CBRCoordinate{2250, 2500}));
  ExpectListsAgree();
  // Both contours were changed by one confirm, so a single undo must restore both.
  session.Undo();
  EXPECT_EQ(Snapshot(), loaded);
}

TEST_F(KnifeFixture, AZoomInTheModeKeepsTheDotsOnTheirSegments) {
  Click({105, 55});
  // The click was made at divisor 10. At divisor 3 the dot for (1000, 500) belongs near (334,
  // 167), so its place has to be worked out again from the plotter point.
  session.Relayout({3.0f, 1, 1});
  DrawList canvas;
  session.Paint(canvas, kColors, {});
  const DrawList::Item* dot = nullptr;
  for (const DrawList::Item& item : canvas.m_items)
    if (item.kind == DrawList::Kind::FillCircle && item.radius == 2) dot = &item;
  ASSERT_NE(dot, nullptr);
  const CBRCoordinate at = canvas.m_points[dot->first];
  auto square = std::next(session.ViewPatterns().begin());
  const CBRCoordinate move = session.ViewPatterns().front().GetLine()->m_points.front();
  CBRCoordinate hit{};
  int segment = 0;
  // The hit test needs the move's point as the start of segment 1. A tolerance of 1.0 leaves room
  // only for rounding to whole pixels.
  EXPECT_EQ(square->HitTest(at, move, 1.0, hit, &segment), kHit);
  EXPECT_EQ(segment, 2);
}

TEST_F(KnifeFixture, PaintShowsMarkersAndOpenLinesOnly) {
  DrawList canvas;
  PageGuideValues guides;
  guides.pageWidth = guides.pageHeight = 10000;
  session.Paint(canvas, kColors, guides);
  int blue = 0, cyan = 0, texts = 0, startDots = 0;
  for (const DrawList::Item& item : canvas.m_items) {
    // Colours carry blue in the high byte, so 0x00FF0000 is blue and 0x00FFFF00 is cyan.
    blue += item.color == 0x00FF0000 && item.kind == DrawList::Kind::Polyline;
    cyan += item.color == 0x00FFFF00;
    texts += item.kind == DrawList::Kind::Text;
    startDots += item.kind == DrawList::Kind::FillCircle && item.radius == 5;
  }
  EXPECT_EQ(blue, 2);   // the two knife squares, not the short one
  EXPECT_EQ(texts, 2);
  EXPECT_EQ(startDots, 2);
  EXPECT_EQ(cyan, 3);   // the open knife line and the two pen lines
}

TEST_F(KnifeFixture, AClickOnTwoContoursProposesAPointOnEach) {
  PatternList& l = doc.GetPlotFile().m_patterns;
  l.push_back(Line("PU", 4, {{1000, 0}}, kKindInnerContour));  // shares the square's right side
  l.push_back(Line("PD", 4, {{1000, 1000}, {1500, 1000}, {1500, 0}, {1000, 0}}, kKindInnerContour));
  // Clicks are tested against the display list, so the new contour can be hit only after this.
  session.Relayout(mapping);
  Click({105, 55});
  ASSERT_EQ(session.KnifeRecords().size(), 2u);
  EXPECT_EQ(session.KnifeRecords()[0].elementNumber, 2);
  // One click gives one record for each contour, in list order. The shared side is segment 2 of
  // the square but segment 1 of element 14, with the same midpoint.
  EXPECT_EQ(session.KnifeRecords()[1].elementNumber, 14);
  EXPECT_EQ(session.KnifeRecords()[1].segment, 1);
  EXPECT_EQ(session.KnifeRecords()[1].point, (CBRCoordinate{1000, 500}));
}

TEST_F(KnifeFixture, AnOpenEndsTheModeAndItsProposals) {
  Click({55, 5});
  session.Reset();
  EXPECT_EQ(g_knifePointMode, 0);
  EXPECT_TRUE(session.KnifeRecords().empty());
}

}  // namespace
