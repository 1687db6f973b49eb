// Pictures of windows and dialogs for a person to look at: tests save them when BRELUN_SHOTS_DIR
// names a folder; the screenshot programs always do, into the folder they are given.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "settings/AppGlobals.h"
#include "tests/support/TempFolder.h"

inline void SaveShot(QWidget& widget, const char* name) {
  const char* dir = std::getenv("BRELUN_SHOTS_DIR");
  if (!dir || !*dir) return;
  widget.adjustSize();
  widget.show();
  widget.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// The start the screenshot programs share: an offscreen application (unless a display is asked
// for), a fresh program folder holding the shipped settings, and the folder the pictures go to.
class ShotRun {
 public:
  // usage: PROGRAM OUTDIR; pictures are named PREFIX-NAME.png.
  ShotRun(int& argc, char** argv, const char* prefix)
      : offscreen_(setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0), app_(argc, argv), prefix_(prefix) {
    std::setlocale(LC_NUMERIC, "C");
    if (argc != 2) return;
    out_ = argv[1];
    std::filesystem::create_directories(out_);
    g_currentDir = folder.path();
    std::filesystem::copy_file(std::string(BRELUN_SOURCE_DIR) + "/Para.ini", folder.File("Para.ini"));
  }
  bool ok() const { return !out_.empty(); }
  void Save(QWidget& w, const std::string& name) const {
    w.grab().save(QString::fromStdString(out_ + "/" + prefix_ + "-" + name + ".png"));
  }
  TempFolder folder;

 private:
  bool offscreen_;
  QApplication app_;
  std::string prefix_, out_;
};
