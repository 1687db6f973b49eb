// Renders the main window and its pop-ups offscreen into PNG files, to look at them:
//   app_ui_shots OUTDIR   (writes 15-*.png)
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "app/AboutBox.h"
#include "app/MainFrame.h"
#include "app/MenuTables.h"
#include "app/RecentFiles.h"
#include "app/TrayIcon.h"
#include "settings/AppGlobals.h"
#include "tests/app/ShotSupport.h"
#include "tests/support/TempFolder.h"

namespace {
// Services that do nothing, so taking pictures opens no port, shows no tray icon and writes
// neither settings nor a run log.
ViewServices Quiet() {
  ViewServices s;
  s.makeTray = [] { return std::unique_ptr<TrayIcon>(); };
  s.startListener = [](int) {};
  s.stopSending = [] {};
  s.stopListeners = [] {};
  s.saveSettings = [](const ViewSettings&) { return true; };
  s.openRunLog = false;
  return s;
}
}  // namespace

int main(int argc, char** argv) {
  // Must come before any widget, since it holds the QApplication, and before the document, since
  // it sets the program folder.
  ShotRun run(argc, argv, "15");
  if (!run.ok()) return 1;
  const std::string sample = std::string(BRELUN_SOURCE_DIR) + "/samples/marker.plt";
  auto save = [&](QWidget& w, const std::string& name) { run.Save(w, name); };

  CBrelunsoft1Doc doc;
  doc.m_openDelay = std::chrono::milliseconds(0);
  RecentFileList recent;
  // Declared after the document and the recent list, so it is destroyed before both; the view
  // keeps a pointer to the list.
  CMainFrame frame(doc, Quiet());
  frame.resize(1280, 800);
  frame.View().SetRecentFiles(&recent);
  frame.View().OnInitialUpdate();
  frame.show();
  // Lets pending layout and paint events run before the window is grabbed; the same call precedes
  // each later picture.
  QApplication::processEvents();
  save(frame, "empty-start");

  frame.View().OpenPlotFile(sample, false);
  // Nothing here opens this path; it only gives the recent menu a second entry.
  recent.Add("/home/op/jobs/shirt-front.plt");
  recent.Add(sample);
  frame.RefreshRecentMenu();
  QApplication::processEvents();
  save(frame, "main-english");
  frame.SetLanguage(1);
  QApplication::processEvents();
  save(frame, "main-chinese");
  frame.SetLanguage(0);

  frame.ShowKnifePointButtons(true);
  frame.View().SetZoomLevel(8);
  QApplication::processEvents();
  save(frame, "knife-bar-zoom8");
  frame.ShowKnifePointButtons(false);

  for (QAction* m : frame.menuBar()->actions()) {
    if (!m->menu()) continue;
    m->menu()->popup(QPoint(0, 0));
    QApplication::processEvents();
    // The picture is named after the menu: "&File" becomes "menu-file", saved as 15-menu-file.png.
    save(*m->menu(), ("menu-" + m->text().remove('&').toLower().toStdString()).c_str());
    m->menu()->close();
  }
  for (int language : {0, 1}) {
    // The pop-ups follow the global directly, so the frame's bars need no switch here.
    g_language = language;
    if (QMenu* menu = frame.ShowContextMenu(QPoint(100, 100))) {
      QApplication::processEvents();
      save(*menu, language ? "context-chinese" : "context-english");
      menu->close();
    }
    if (QMenu* menu = frame.ShowTrayMenu(QPoint(100, 100))) {
      QApplication::processEvents();
      save(*menu, language ? "tray-chinese" : "tray-english");
      menu->close();
    }
  }
  g_language = 0;
  // Both are on the stack, and the dialog goes first, so its parent never deletes it.
  CAboutDlg about(&frame);
  about.show();
  QApplication::processEvents();
  save(about, "about");
  return 0;
}
