// The display and editing module in the real frame and view, offscreen: pixels of the painted
// job, the mouse and keys, the zoom and colour commands and the knife drop point buttons.
// With BRELUN_SHOTS_DIR set to a folder, the test of both modes saves pictures there.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <cstdlib>

#include "app/DrawListPainter.h"
#include "app/EditCommands.h"
#include "app/EditSession.h"
#include "app/MenuTables.h"
#include "settings/ParaFile.h"
#include "tests/app/FrameFixture.h"

namespace {

CBRPattern Line(const char* command, int pen, std::initializer_list<CBRCoordinate> points, int kind = kKindLine) {
  CBRLine line(command, pen, 0, 1);
  for (const CBRCoordinate& p : points) line.AddPoint(p.x, p.y);
  return CBRPattern(kind, std::move(line));
}

class EditViewTest : public FrameTest {
 protected:
  void TearDown() override {
    SetColorChooser(nullptr);
    g_knifePointMode = g_setPointMode = g_deletePointMode = 0;
    FrameTest::TearDown();
  }

  // Opens a small file, then puts a job of known elements in its place (plotter units; the fit
  // divisor is 40.4, so a display pixel is about 40 units, 10 pixels of margin).
  CMainFrame& OpenJob() {
    CMainFrame& f = frame ? *frame : MakeFrame();
    f.show();
    folder.Write("a.plt", "IN;SP1;PU0,0;PD100,0;");
    EXPECT_TRUE(View().OpenPlotFile(folder.File("a.plt"), false));
    PatternList& l = doc->GetPlotFile().m_patterns;
    l.clear();
    l.push_back(Line("PU", 1, {{2000, 2000}}));
    l.push_back(Line("PD", 1, {{20000, 2000}}));  // drawn only as its segment 1
    l.push_back(Line("PU", 4, {{2000, 10000}}, kKindOuterContour));
    l.push_back(Line("PD", 4, {{20000, 10000}, {20000, 20000}, {2000, 20000}, {2000, 10000}}, kKindOuterContour));
    l.push_back(Line("PU", 1, {{20000, 20000}}));
    l.push_back(Line("PD", 1, {{2000, 20000}}));  // under the outer contour's bottom side
    l.push_back(Line("PU", 7, {{30000, 2000}}));
    l.push_back(Line("PD", 7, {{45000, 2000}}));
    doc->m_maxX = 48000;
    doc->m_maxY = 31200;
    View().OnInitialUpdate();
    QApplication::processEvents();
    return f;
  }
  EditSession& Session() { return *EditSessionOf(View()); }
  QImage Grab() { return View().viewport()->grab().toImage(); }
  // Viewport pixel of a display point.
  QPoint Pixel(CBRCoordinate content) { return QPoint(content.x, content.y) - View().ScrollOffset(); }
  QPoint PixelOf(CBRCoordinate plotter) { return Pixel(ToViewPoint(View().Mapping(), plotter)); }
  QColor Colour(int index) { return ToQColor(doc->GetPlotFile().m_penColors[index]); }

  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), View().viewport()->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(View().viewport(), &e);
  }
  void Click(QPoint at) {
    Mouse(QEvent::MouseButtonPress, at);
    Mouse(QEvent::MouseButtonRelease, at);
  }
  void KeyUp(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&View(), &e);
  }
  bool KnifeButtonsShown(CMainFrame& f) {
    return f.Action(cmd::kBarDelKnifePoint)->isVisible() && f.Action(cmd::kBarSetKnifePoint)->isVisible() &&
           f.Action(cmd::kBarConfirm)->isVisible();
  }
};

TEST_F(EditViewTest, PaintShowsPenClassColoursSegmentOneAndOuterContoursOnTop) {
  OpenJob();
  const QImage image = Grab();
  EXPECT_EQ(image.pixelColor(PixelOf({11000, 2000})), Colour(0));   // segment 1 of a pen line
  EXPECT_EQ(image.pixelColor(PixelOf({20000, 15000})), Colour(1));  // the knife outline
  EXPECT_EQ(image.pixelColor(PixelOf({11000, 20000})), Colour(1));  // drawn after the pen line on it
  EXPECT_EQ(image.pixelColor(PixelOf({37000, 2000})), Colour(3));   // another pen
  EXPECT_EQ(image.pixelColor(PixelOf({11000, 15000})), Colour(4));  // the cutting zone
}

TEST_F(EditViewTest, ZoomStaysWithinItsLevelsKeepsTheCentreAndNeedsAFile) {
  CMainFrame& f = MakeFrame();
  EXPECT_FALSE(f.RunCommand(cmd::kZoomIn));
  EXPECT_EQ(View().ZoomLevel(), 6);
  OpenJob();
  for (int i = 0; i < 30; ++i) f.RunCommand(cmd::kZoomIn);
  EXPECT_EQ(View().ZoomLevel(), 30);
  for (int i = 0; i < 30; ++i) f.RunCommand(cmd::kZoomOut);
  EXPECT_EQ(View().ZoomLevel(), 1);
  for (int i = 0; i < 9; ++i) f.RunCommand(cmd::kZoomIn);
  ASSERT_EQ(View().ZoomLevel(), 10);
  // The plotter point at the viewport's centre stays there.
  const QSize vp = View().viewport()->size();
  auto centre = [&] {
    const QPoint c = View().ScrollOffset() + QPoint(vp.width() / 2, vp.height() / 2);
    return QPointF(View().Mapping().ToModelX(c.x()), View().Mapping().ToModelY(c.y()));
  };
  View().horizontalScrollBar()->setValue(300);
  View().verticalScrollBar()->setValue(200);
  const QPointF before = centre();
  f.RunCommand(cmd::kZoomIn);
  const QPointF after = centre();
  EXPECT_NEAR(after.x(), before.x(), 2 * View().Mapping().divisor);
  EXPECT_NEAR(after.y(), before.y(), 2 * View().Mapping().divisor);
  // Knife drop point mode keeps the level and Zoom Out stops at 6.
  f.RunCommand(cmd::kKnifePointMode);
  EXPECT_EQ(View().ZoomLevel(), 11);
  for (int i = 0; i < 10; ++i) f.RunCommand(cmd::kZoomOut);
  EXPECT_EQ(View().ZoomLevel(), 6);
}

TEST_F(EditViewTest, AColourIsStoredOnlyWithAFileAndAllSixKeysAreWritten) {
  CMainFrame& f = MakeFrame();
  int asked = 0;
  ColorRef answer = 0x00FF00;  // green
  SetColorChooser([&](ColorRef) -> std::optional<ColorRef> {
    ++asked;
    return answer;
  });
  const ColorRef before = doc->GetPlotFile().m_penColors[1];
  EXPECT_TRUE(f.RunCommand(cmd::kCuttingColor));
  EXPECT_EQ(asked, 1);  // the dialog opens without a file
  EXPECT_EQ(doc->GetPlotFile().m_penColors[1], before);
  EXPECT_EQ(ReadParaValue("color1"), 16711680);  // as shipped
  OpenJob();
  f.RunCommand(cmd::kCuttingColor);
  EXPECT_EQ(ReadParaValue("color1"), 65280);
  answer = 0x0000FF;  // pure red as a COLORREF
  f.RunCommand(cmd::kCuttingColor);
  EXPECT_EQ(doc->GetPlotFile().m_penColors[1], 0x0000FFu);
  EXPECT_NE(folder.Read("Para.ini").find("color1=16711680\r\n"), std::string::npos);
  EXPECT_EQ(ReadParaValue("color0"), 255);  // the others written back as they were
  EXPECT_EQ(ReadParaValue("color4"), 16777215);
  answer = 0xFF0000;  // blue for the knife lines, seen at once
  f.RunCommand(cmd::kCuttingColor);
  QApplication::processEvents();
  EXPECT_EQ(Grab().pixelColor(PixelOf({20000, 15000})), QColor(0, 0, 255));
  // A cancelled dialog keeps the colour.
  SetColorChooser([](ColorRef) -> std::optional<ColorRef> { return std::nullopt; });
  f.RunCommand(cmd::kCuttingColor);
  EXPECT_EQ(doc->GetPlotFile().m_penColors[1], 0xFF0000u);
  // The close function writes the colours after the settings.
  ASSERT_TRUE(WriteParaValue("color1", 7));
  View().Close();
  EXPECT_EQ(ReadParaValue("color1"), 255);
}

TEST_F(EditViewTest, MouseAndKeysEditAndUndo) {
  CMainFrame& f = OpenJob();
  f.RunCommand(cmd::kLineCut);
  EXPECT_TRUE(f.Action(cmd::kLineCut)->isChecked());
  Click(PixelOf({11000, 2000}));
  EXPECT_EQ(doc->GetPlotFile().GetPatternAt(nullptr, 2)->GetPen(), 4);
  EXPECT_TRUE(doc->IsModified());
  QApplication::processEvents();
  EXPECT_EQ(Grab().pixelColor(PixelOf({11000, 2000})), Colour(1));
  KeyUp(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->GetPlotFile().GetPatternAt(nullptr, 2)->GetPen(), 1);
  // A drag shows the band and the crossed lines in colour 2 while it lasts.
  Mouse(QEvent::MouseButtonPress, PixelOf({5000, 1000}));
  Mouse(QEvent::MouseMove, PixelOf({6000, 12000}));
  QApplication::processEvents();
  QImage image = Grab();
  if (const char* shots = std::getenv("BRELUN_SHOTS_DIR")) image.save(QString::fromUtf8(shots) + "/16-drag.png");
  EXPECT_EQ(image.pixelColor(PixelOf({11000, 2000})), Colour(2));
  EXPECT_EQ(image.pixelColor(PixelOf({15000, 10000})), Colour(2));
  Mouse(QEvent::MouseButtonRelease, PixelOf({6000, 12000}));
  QApplication::processEvents();
  image = Grab();
  EXPECT_EQ(image.pixelColor(PixelOf({11000, 2000})), Colour(1));
  EXPECT_NE(image.pixelColor(PixelOf({5000, 6000})), QColor(0, 0, 0));  // no band left
  // A right click ends the line type.
  Mouse(QEvent::MouseButtonPress, PixelOf({40000, 25000}), Qt::RightButton);
  EXPECT_EQ(Session().EditActionValue(), kEditNone);
  EXPECT_FALSE(f.Action(cmd::kLineCut)->isChecked());
}

TEST_F(EditViewTest, KnifeButtonsShowOnlyWhileTheModeIsOn) {
  CMainFrame& f = OpenJob();
  EXPECT_FALSE(KnifeButtonsShown(f));
  f.RunCommand(cmd::kKnifePointMode);
  EXPECT_TRUE(KnifeButtonsShown(f));
  EXPECT_EQ(View().viewport()->cursor().shape(), Qt::CrossCursor);
  EXPECT_FALSE(f.Action(cmd::kLineCut)->isEnabled());
  KeyUp(Qt::Key_Escape);
  EXPECT_FALSE(KnifeButtonsShown(f));
  EXPECT_EQ(View().viewport()->cursor().shape(), Qt::ArrowCursor);
  for (int end : {cmd::kQuitKnifePoints, cmd::kBarConfirm}) {
    f.RunCommand(cmd::kKnifePointMode);
    EXPECT_TRUE(KnifeButtonsShown(f));
    f.RunCommand(end);
    EXPECT_FALSE(KnifeButtonsShown(f)) << end;
  }
  // An open ends the mode and drops its proposals.
  f.RunCommand(cmd::kKnifePointMode);
  Click(PixelOf({11000, 10000}));
  EXPECT_EQ(Session().KnifeRecords().size(), 1u);
  folder.Write("b.plt", "IN;SP1;PU0,0;PD100,0;");
  View().OpenPlotFile(folder.File("b.plt"), false);
  EXPECT_FALSE(KnifeButtonsShown(f));
  EXPECT_EQ(g_knifePointMode, 0);
  EXPECT_TRUE(Session().KnifeRecords().empty());
}

TEST_F(EditViewTest, BothModesOnScreen) {
  CMainFrame& f = MakeFrame();
  f.resize(1280, 800);
  f.show();
  ASSERT_TRUE(View().OpenPlotFile(std::string(BRELUN_SOURCE_DIR) + "/samples/marker.plt", false));
  QApplication::processEvents();
  const char* shots = std::getenv("BRELUN_SHOTS_DIR");
  if (shots) f.grab().save(QString::fromUtf8(shots) + "/16-view-fit.png");
  f.RunCommand(cmd::kZoomIn);
  f.RunCommand(cmd::kZoomIn);
  f.RunCommand(cmd::kKnifePointMode);
  // A proposal on the first marker's second segment.
  const EditSession& s = Session();
  auto it = s.ViewPatterns().begin();
  CBRCoordinate move{};
  std::size_t i = 0, withMarker = 0;
  for (; it != s.ViewPatterns().end(); ++it, ++i) {
    if (it->IsMoveLine()) move = it->GetLine()->m_points.front();
    else if (it->GetPen() == 4 && (it->m_kind == kKindOuterContour || it->m_kind == kKindInnerContour)) break;
  }
  ASSERT_NE(it, s.ViewPatterns().end());
  const std::vector<CBRCoordinate>& pts = it->GetLine()->m_points;
  const std::size_t k = pts.size() / 8;  // a segment an eighth of the way round
  const CBRCoordinate mid{(pts[k].x + pts[k + 1].x) / 2, (pts[k].y + pts[k + 1].y) / 2};
  View().horizontalScrollBar()->setValue(std::max(0, move.x - 300));
  View().verticalScrollBar()->setValue(std::max(0, move.y - 200));
  QApplication::processEvents();
  Click(Pixel(mid));
  withMarker = s.KnifeRecords().size();
  EXPECT_EQ(withMarker, 1u);
  QApplication::processEvents();
  if (shots) f.grab().save(QString::fromUtf8(shots) + "/16-knife-mode.png");
  const QImage image = Grab();
  // The black start dot (radius 5); open lines from the same start run over it in cyan.
  int black = 0;
  for (int dx = -5; dx <= 5; ++dx)
    for (int dy = -5; dy <= 5; ++dy) black += image.pixelColor(Pixel(move) + QPoint(dx, dy)) == QColor(0, 0, 0);
  EXPECT_GT(black, 40);
  EXPECT_EQ(image.pixelColor(Pixel(pts[pts.size() / 4])), QColor(0, 0, 255));  // blue contour
  EXPECT_EQ(image.pixelColor(Pixel(ToViewPoint(View().Mapping(), s.KnifeRecords()[0].point))), QColor(0, 0, 0));
  f.RunCommand(cmd::kConfirmKnifePoints);
  EXPECT_EQ(g_viewEdited, 1);
  g_viewEdited = 0;
}

}  // namespace
