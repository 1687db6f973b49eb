// Speed of the program's window: an empty start (frame and view built, first paint) and the open
// of the benchmark marker through the view (open, re-layout, first paint), offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "app/MainFrame.h"
#include "app/TrayIcon.h"
#include "settings/AppGlobals.h"
#include "settings/Settings.h"
#include "tests/support/MarkerGenerator.h"
#include "tests/support/TempFolder.h"

namespace {
QApplication& Application() {
  static int argc = 1;
  static char name[] = "benchmarks";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return a;
  }();
  return *app;
}

// Nothing outside the process: no tray, no listeners, no run log, no settings written.
ViewServices QuietServices() {
  ViewServices s;
  s.makeTray = [] { return std::unique_ptr<TrayIcon>(); };
  s.startListener = [](int) {};
  s.stopSending = [] {};
  s.stopListeners = [] {};
  s.saveSettings = [](const ViewSettings&) { return true; };
  s.openRunLog = false;
  return s;
}

struct ProgramFolder {
  ProgramFolder() {
    g_currentDir = folder.path();
    std::filesystem::copy_file(std::string(BRELUN_SOURCE_DIR) + "/Para.ini", folder.File("Para.ini"));
  }
  TempFolder folder;
};
}  // namespace

static void BM_EmptyStart(benchmark::State& state) {
  Application();
  ProgramFolder program;
  for (auto _ : state) {
    CBrelunsoft1Doc doc;
    CMainFrame frame(doc, QuietServices());
    frame.resize(1280, 800);
    frame.View().OnInitialUpdate();
    QPixmap first = frame.grab();
    benchmark::DoNotOptimize(first);
  }
}
BENCHMARK(BM_EmptyStart)->Unit(benchmark::kMillisecond);

static void BM_OpenToFirstPaint(benchmark::State& state) {
  Application();
  ProgramFolder program;
  program.folder.Write("marker.plt", GenerateMarkerHpgl());
  const std::string path = program.folder.File("marker.plt");
  CBrelunsoft1Doc doc;
  doc.m_openDelay = std::chrono::milliseconds(0);
  CMainFrame frame(doc, QuietServices());
  frame.resize(1280, 800);
  frame.View().OnInitialUpdate();
  g_spType = 1;  // the marker is wider than a page: split it without asking
  for (auto _ : state) {
    if (!frame.View().OpenPlotFile(path, false)) state.SkipWithError("open failed");
    QPixmap first = frame.View().viewport()->grab();
    benchmark::DoNotOptimize(first);
  }
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond);
