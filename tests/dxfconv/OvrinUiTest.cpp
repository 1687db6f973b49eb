// The library's notifier under a Qt application (offscreen): a box on the application's thread,
// stderr from any other, and the box as the user sees it. Set BRELUN_SHOTS_DIR to a folder to save
// its picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <cstdlib>
#include <string>
#include <thread>

#include "dxfconv/OvrinConvert.h"
#include "dxfconv/OvrinNotifierQt.h"

namespace {

TEST(OvrinNotifierQt, ShowsABoxOnlyOnTheApplicationsThread) {
  EXPECT_TRUE(OvrinCanShowBox());
  bool other = true;
  std::thread([&] { other = OvrinCanShowBox(); }).join();
  EXPECT_FALSE(other);
}

TEST(OvrinNotifierQt, AnotherThreadGetsOneLineOnStderr) {
  testing::internal::CaptureStderr();
  std::thread([] { DefaultOvrinNotifier().Notify(kOvrinEmptyText); }).join();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "文件为空，请重新打开文件！\n");
}

TEST(OvrinNotifierQt, TheBoxHoldsTheMessage) {
  const auto box = MakeOvrinBox(kOvrinEmptyText);
  EXPECT_EQ(box->text().toStdString(), "文件为空，请重新打开文件！");
  EXPECT_EQ(box->windowTitle().toStdString(), "Ovrin");
  EXPECT_EQ(box->icon(), QMessageBox::Warning);
  EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  if (const char* folder = std::getenv("BRELUN_SHOTS_DIR")) {
    box->show();
    QApplication::processEvents();
    EXPECT_TRUE(box->grab().save(QString::fromUtf8(folder) + "/21-ovrin-empty-text.png"));
  }
}

}  // namespace
