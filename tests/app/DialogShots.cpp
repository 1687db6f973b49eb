// Pictures of every dialog in both languages, for a person to look at: run with BRELUN_SHOTS_DIR
// set to a folder and each dialog is rendered offscreen into "18-<dialog>-<en|zh>.png" there.
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "app/dialogs/EditDevice.h"
#include "app/dialogs/PanelWidthDialog.h"
#include "app/dialogs/ParaSheet.h"
#include "app/dialogs/TrajectoryDialog.h"
#include "tests/app/DialogsFixture.h"

namespace {

// Lets the layout settle before the grab: adjustSize and the pending events run first, or the
// picture could have the old size. A failed save is a non-fatal expectation, so the remaining
// dialogs still get their pictures.
void Shoot(QWidget& widget, const QString& folder, const QString& name) {
  widget.show();
  widget.adjustSize();
  QApplication::processEvents();
  const QPixmap picture = widget.grab();
  EXPECT_TRUE(picture.save(QDir(folder).filePath(name + ".png"))) << name.toStdString();
  widget.hide();
}

}  // namespace

TEST_F(DialogsTest, DialogShots) {
  const QString folder = qEnvironmentVariable("BRELUN_SHOTS_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "BRELUN_SHOTS_DIR not set";
  SetDevices({{"Cutter 1600", 1600, 1200}, {"\xC7\xD0\xB8\xEE 2500", 2500, 1600}, {"Sample table", 1000, 800}});
  g_deviceEditIndex = 1;
  for (int language : {0, 1}) {
    // The fixture's TearDown puts the former language back, so the last pass does not leak Chinese
    // into later tests.
    g_language = language;
    const QString suffix = language == 1 ? "-zh" : "-en";
    ParaSheetValues values;
    values.outputDevice = 1;
    values.halfCutType = 1;
    values.dashLength = 3;
    {
      // One sheet serves all three pages, and its block ends its life before the next dialog is
      // built.
      CSetParaWnd sheet(nullptr, values);
      for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(sheet.showPage(page));
        // Pages 0, 1 and 2 are saved as p1, p2 and p4; there is no p3.
        Shoot(sheet, folder, QStringLiteral("18-sheet-p%1").arg(page == 2 ? 4 : page + 1) + suffix);
      }
    }
    {
      CEditDevice editor(nullptr);
      Shoot(editor, folder, "18-edit-device" + suffix);
    }
    {
      LOCUS dialog(nullptr, language);
      Shoot(dialog, folder, "18-trajectory" + suffix);
    }
    {
      VisionWithSet dialog(nullptr);
      dialog.setPanelCount(4);
      Shoot(dialog, folder, "18-panel-widths" + suffix);
    }
  }
}
