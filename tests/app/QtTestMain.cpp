// Test main for the tests that need a QApplication. gtest_discover_tests runs the binary at build
// time, where there may be no display: default to the offscreen platform.
#include <QApplication>
#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // File formats never follow the locale the environment asks for.
  std::setlocale(LC_NUMERIC, "C");
  return RUN_ALL_TESTS();
}
