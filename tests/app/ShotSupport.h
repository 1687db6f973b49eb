// Saves a grab of a widget for a person to look at, when BRELUN_SHOT_DIR names a folder.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdlib>

inline void SaveShot(QWidget& widget, const char* name) {
  const char* dir = std::getenv("BRELUN_SHOT_DIR");
  if (!dir || !*dir) return;
  widget.adjustSize();
  widget.show();
  widget.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}
