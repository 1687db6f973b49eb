// What the view hands to the editing and display modules: mouse and key events in content
// pixels, the paint hook on a painter in content pixels, and the default drawing's colours.
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "tests/app/FrameFixture.h"

namespace {
class RecordingInput : public ViewInputHandler {
 public:
  bool MousePress(QMouseEvent& e, QPoint content) override {
    presses.push_back(content);
    buttons.push_back(e.button());
    return take;
  }
  bool MouseRelease(QMouseEvent&, QPoint content) override {
    releases.push_back(content);
    return take;
  }
  bool KeyRelease(QKeyEvent& e) override {
    keys.push_back(e.key() | int(e.modifiers()));
    return take;
  }
  std::vector<QPoint> presses, releases;
  std::vector<Qt::MouseButton> buttons;
  std::vector<int> keys;
  bool take = true;
};

const char* kWide = "IN;SP1;PU0,0;PD60000,0,60000,40000,0,40000,0,0;SP3;PU1000,1000;PD59000,39000;PU0,0;";
}  // namespace

TEST_F(FrameTest, InputReachesHandlersInContentPixelsAndPaintingCanBeTakenOver) {
  CMainFrame& f = MakeFrame();
  f.show();
  folder.Write("wide.plt", kWide);
  ASSERT_TRUE(View().OpenPlotFile(folder.File("wide.plt")));
  View().SetZoomLevel(8);  // larger than the window: it scrolls
  View().horizontalScrollBar()->setValue(300);
  View().verticalScrollBar()->setValue(200);
  ASSERT_EQ(View().ScrollOffset(), QPoint(300, 200));

  RecordingInput first, second;
  View().AddInputHandler(&first);
  View().AddInputHandler(&second);
  QTest::mousePress(View().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
  QTest::mouseRelease(View().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 35));
  QTest::keyRelease(&View(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(first.presses, (std::vector<QPoint>{QPoint(340, 230)}));
  EXPECT_EQ(first.releases, (std::vector<QPoint>{QPoint(350, 235)}));
  ASSERT_FALSE(first.keys.empty());
  EXPECT_EQ(first.keys[0], Qt::Key_Z | int(Qt::ControlModifier));
  EXPECT_TRUE(second.presses.empty());  // the first took them
  first.take = false;
  QTest::mousePress(View().viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(second.buttons, (std::vector<Qt::MouseButton>{Qt::RightButton}));
  View().RemoveInputHandler(&first);
  View().RemoveInputHandler(&second);

  // The hook paints in content pixels: a mark at content (310, 210) shows at viewport (10, 10).
  QRect exposedSeen;
  View().SetPaintHook([&](QPainter& p, const QRect& exposed) {
    exposedSeen = exposed;
    p.fillRect(QRect(310, 210, 4, 4), Qt::green);
  });
  QImage hooked = View().viewport()->grab().toImage();
  EXPECT_EQ(exposedSeen.topLeft(), QPoint(300, 200));
  EXPECT_EQ(hooked.pixelColor(11, 11), QColor(Qt::green));
  EXPECT_EQ(hooked.pixelColor(30, 30), QColor(128, 128, 128));  // the background only

  // The default drawing: the page area in colour 4, pen lines in colour 0, knife lines in 1.
  View().SetPaintHook(nullptr);
  View().horizontalScrollBar()->setValue(0);
  View().verticalScrollBar()->setValue(0);
  QImage drawn = View().viewport()->grab().toImage();
  const ColorRef* c = doc->GetPlotFile().m_penColors;
  auto colour = [](ColorRef r) { return QColor(r & 0xff, (r >> 8) & 0xff, (r >> 16) & 0xff); };
  auto count = [&](const QColor& wanted) {
    int n = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) n += drawn.pixelColor(x, y) == wanted;
    return n;
  };
  EXPECT_GT(count(colour(c[0])), 100);
  // A drawn line goes on from where the move before it left the pen: this knife line is one
  // point after its move.
  EXPECT_GT(count(colour(c[1])), 100);

  EXPECT_GT(count(colour(c[4])), 1000);
  EXPECT_EQ(drawn.pixelColor(2, 2), QColor(128, 128, 128));  // the margin
}
