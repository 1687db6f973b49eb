// The sample-text dialog through its export, driven while it runs: Cancel, the language and
// alignment choices, the language remembered by the next call, out-of-range alignments, the
// "More" folds and the preview after Apply. A screenshot of each state can be saved by setting
// BRELUN_SHOTS_DIR to a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "fontlib/Tesmar.h"

namespace {

// Runs the dialog and, once it shows, hands it to `drive`; the driver ends it with OK or Cancel.
bool RunDialog(_FontDispPurpoAdjParam& param, const std::function<void(QWidget*)>& drive) {
  QTimer::singleShot(0, [drive] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) {
      ADD_FAILURE() << "no dialog";
      return;
    }
    drive(dialog);
  });
  return ShapeGetSampleTextFormatDefine(param);
}

template <class W>
W* Child(QWidget* dialog, int id) {
  W* w = dialog->findChild<W*>(QString::number(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}

// A left click in the middle of the control, as the operator makes it.
void Click(QWidget* dialog, int id) { QTest::mouseClick(Child<QWidget>(dialog, id), Qt::LeftButton); }

void Shot(QWidget* w, const char* name) {
  if (const char* dir = std::getenv("BRELUN_SHOTS_DIR"))
    w->grab().save(QString("%1/20-%2.png").arg(dir, name));
}

TEST(SampleTextDialog, CancelLeavesTheRecordAlone) {
  _FontDispPurpoAdjParam param(0, 0);
  std::snprintf(param.text, sizeof param.text, "Cut 12");
  unsigned char before[sizeof param];
  std::memcpy(before, &param, sizeof param);
  EXPECT_FALSE(RunDialog(param, [](QWidget* d) {
    EXPECT_EQ(d->pos(), QPoint(200, 300));
    EXPECT_EQ(Child<QLineEdit>(d, 2007)->text(), "Cut 12");  // the record passed in is shown
    Click(d, 2);
  }));
  EXPECT_EQ(std::memcmp(before, &param, sizeof param), 0);
}

TEST(SampleTextDialog, LanguageAndAlignmentReachTheRecordAndTheLanguageIsRemembered) {
  _FontDispPurpoAdjParam param(0, 0);
  ASSERT_TRUE(RunDialog(param, [](QWidget* d) {
    auto* combo = Child<QComboBox>(d, 2060);
    ASSERT_GE(combo->count(), 4);
    EXPECT_EQ(combo->itemText(2), QString::fromUtf8("日文"));
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    Click(d, 2032);  // the alignment lies in the first fold
    Click(d, 2002);
    Click(d, 2005);
    Shot(d, "sample-text-more");
    Click(d, 1);
  }));
  EXPECT_STREQ(param.bigFontFile, "Japanese.shx");
  EXPECT_EQ(param.frame.vAlign, 32);
  EXPECT_EQ(param.frame.hAlign, 4);
  EXPECT_EQ(param.frame.alignCode, 36);

  _FontDispPurpoAdjParam again(0, 0);
  int index = -1;
  EXPECT_FALSE(RunDialog(again, [&index](QWidget* d) {
    index = Child<QComboBox>(d, 2060)->currentIndex();
    Click(d, 2);
  }));
  EXPECT_EQ(index, 2);
}

TEST(SampleTextDialog, AFontFileEntryGivesItsRealName) {
  _FontDispPurpoAdjParam param(0, 0);
  std::string title;
  ASSERT_TRUE(RunDialog(param, [&title](QWidget* d) {
    auto* combo = Child<QComboBox>(d, 2060);
    ASSERT_GT(combo->count(), 4);  // the library's own "English.shx"
    title = combo->itemText(4).toStdString();
    combo->setCurrentIndex(4);
    emit combo->activated(4);
    Click(d, 1);
  }));
  EXPECT_EQ(title, "English");
  EXPECT_STREQ(param.bigFontFile, "English.shx");
  // Leave the first language for the tests after this one.
  _FontDispPurpoAdjParam reset(0, 0);
  RunDialog(reset, [](QWidget* d) {
    auto* combo = Child<QComboBox>(d, 2060);
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    Click(d, 2);
  });
}

TEST(SampleTextDialog, OtherAlignmentValuesSelectTheDefaults) {
  _FontDispPurpoAdjParam param(0, 0);
  param.frame.vAlign = 12;
  param.frame.hAlign = 3;
  EXPECT_FALSE(RunDialog(param, [](QWidget* d) {
    EXPECT_TRUE(Child<QRadioButton>(d, 2001)->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(d, 2003)->isChecked());
    Click(d, 2);
  }));
}

TEST(SampleTextDialog, MoreFoldsItsPartAway) {
  _FontDispPurpoAdjParam param(0, 0);
  EXPECT_FALSE(RunDialog(param, [](QWidget* d) {
    auto* more = Child<QPushButton>(d, 2032);
    auto* up = Child<QRadioButton>(d, 2000);
    auto* angle = Child<QLineEdit>(d, 2017);
    EXPECT_EQ(more->text(), "More >>");
    EXPECT_FALSE(up->isEnabled());
    EXPECT_FALSE(up->isVisible());
    Click(d, 2032);
    EXPECT_EQ(more->text(), "More <<");
    EXPECT_TRUE(up->isEnabled());
    EXPECT_TRUE(up->isVisible());
    EXPECT_FALSE(angle->isEnabled());  // the second fold stays folded
    Click(d, 2033);
    EXPECT_TRUE(angle->isEnabled());
    EXPECT_EQ(Child<QPushButton>(d, 2033)->text(), "More <<");
    Shot(d, "sample-text-open");
    Click(d, 2032);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_EQ(more->text(), "More >>");
    Click(d, 2);
  }));
}

TEST(SampleTextDialog, ApplyDrawsThePreviewInRed) {
  _FontDispPurpoAdjParam param(0, 0);
  std::snprintf(param.text, sizeof param.text, "Ruvo CAD 2026");
  int red = 0;
  EXPECT_FALSE(RunDialog(param, [&red](QWidget* d) {
    Click(d, 2011);
    QWidget* preview = Child<QWidget>(d, 2008);
    const QImage img = preview->grab().toImage();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb c = img.pixel(x, y);
        if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80) ++red;
      }
    Shot(d, "sample-text");
    Click(d, 2);
  }));
  EXPECT_GT(red, 50);
}

// Waits, serving events, until done() holds or 300 ms have passed.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

TEST(SampleTextDialog, LeftAtTheLeftEdgeItSlidesAwayAndBack) {
  _FontDispPurpoAdjParam param(0, 0);
  QPoint hidden, shown;
  EXPECT_FALSE(RunDialog(param, [&](QWidget* d) {
    QCursor::setPos(QPoint(5, 5));  // away from the dialog
    d->move(0, 300);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(d, &leave);
    // Twelve steps of 5 ms, until a strip of about 3 pixels is left on the screen.
    EXPECT_TRUE(WaitFor([&] { return d->frameGeometry().right() < 8; })) << d->x();
    WaitFor([] { return false; });
    EXPECT_GE(d->frameGeometry().right(), 0);
    EXPECT_LE(d->frameGeometry().right(), 6);
    hidden = d->pos();
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(d, &enter);
    EXPECT_TRUE(WaitFor([&] { return d->pos() == QPoint(0, 300); }));
    shown = d->pos();
    Click(d, 2);
  }));
  EXPECT_EQ(hidden.y(), 300);
  EXPECT_EQ(shown, QPoint(0, 300));
}

TEST(SampleTextDialog, RefusedOffTheApplicationsThread) {
  _FontDispPurpoAdjParam param(0, 0);
  bool shown = true;
  std::thread([&] { shown = ShapeGetSampleTextFormatDefine(param); }).join();
  EXPECT_FALSE(shown);
}

}  // namespace
