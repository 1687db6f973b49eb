// Renders the window while Print sends the sample marker to the simulated machine, and the
// Output menu in cycle mode, offscreen into PNG files, to look at them:
//   print_ui_shots OUTDIR   (writes 17-*.png)
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "app/JobDispatch.h"
#include "app/MainFrame.h"
#include "app/MenuTables.h"
#include "app/PrintCommands.h"
#include "app/TrayIcon.h"
#include "model/plot/ModelGlobals.h"
#include "device/net/NetDevice.h"
#include "settings/AppGlobals.h"
#include "tests/app/FakePrompter.h"
#include "tests/device/NetTestSupport.h"
#include "tests/app/ShotSupport.h"
#include "tests/support/TempFolder.h"

namespace {
ViewServices Quiet() {
  ViewServices s;
  s.makeTray = [] { return std::unique_ptr<TrayIcon>(); };
  s.startListener = [](int) {};
  s.saveSettings = [](const ViewSettings&) { return true; };
  s.openRunLog = false;
  return s;
}

void RunEventsUntil(const std::function<bool()>& done, int ms = 10000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && std::chrono::steady_clock::now() < until) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
}
}  // namespace

int main(int argc, char** argv) {
  ShotRun run(argc, argv, "17");
  if (!run.ok()) return 1;
  TempFolder& folder = run.folder;
  auto save = [&](QWidget& w, const std::string& name) { run.Save(w, name); };

  CBrelunsoft1Doc doc;
  doc.m_openDelay = std::chrono::milliseconds(0);
  CMainFrame frame(doc, Quiet());
  frame.resize(1280, 800);
  frame.View().OnInitialUpdate();
  frame.show();
  frame.View().OpenPlotFile(std::string(BRELUN_SOURCE_DIR) + "/samples/marker.plt", false);
  // Three pages, so the job waits on the machine between them.
  g_pageWidth = doc.m_maxX / 3 + 1;
  doc.UpdateModelExtents();
  FakePrompter prompter;  // the success box is answered at once

  // A machine on port 1 that takes the first page and keeps the job waiting on its result.
  g_netPort1 = FreePort();
  g_netPort1Enabled = 1;
  frame.View().m_settings.m_outputType = kOutputNetwork;
  StartDeviceListener(1);
  SimProcess sim({"--port", std::to_string(g_netPort1.load()), "--out", folder.File("machine"),
                  "--script", "done+late=1500", "--keepalive", "100", "--timeout", "20000"});
  RunEventsUntil([] { return g_deviceOnline1 == 1; });
  frame.View().UpdateTrayStatus();
  QApplication::processEvents();
  save(frame, "machine-online");

  frame.RunCommand(cmd::kFilePrint);
  RunEventsUntil([&] { return std::filesystem::exists(folder.File("machine/page-001.plt")); });
  RunEventsUntil([] { return false; }, 300);
  save(frame, "printing");
  frame.View().Close();

  frame.RunCommand(cmd::kOutputCircle);
  for (QAction* m : frame.menuBar()->actions()) {
    if (!m->menu() || !m->menu()->actions().contains(frame.Action(cmd::kOutputCircle))) continue;
    frame.RefreshCommandStates();
    m->menu()->popup(QPoint(0, 0));
    QApplication::processEvents();
    save(*m->menu(), "output-menu-cycle");
    m->menu()->close();
  }
  return 0;
}
