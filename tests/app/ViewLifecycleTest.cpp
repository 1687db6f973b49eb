// The frame and view offscreen: language switch, the one open routine and its routes, the close
// question and the close function, reports from worker threads, the first initial update, the
// run log and the application's start.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocalServer>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <atomic>
#include <regex>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "app/AppStart.h"
#include "app/Application.h"
#include "app/MenuTables.h"
#include "app/RecentFiles.h"
#include "app/RunLog.h"
#include "app/SingleInstance.h"
#include "device/net/NetDevice.h"
#include "model/pages/PageGlobals.h"
#include "model/plot/ModelGlobals.h"
#include "platform/FileReplace.h"
#include "settings/Messages.h"
#include "settings/ReportChannel.h"
#include "settings/TextTable.h"
#include "tests/app/FrameFixture.h"

namespace {
// A closed rectangle with pen 1 and a single slanted line with pen 4: a small job with two tools.
const char* kSquare = "IN;SP1;PU1000,1000;PD5000,1000,5000,4000,1000,4000,1000,1000;SP4;PU6000,1000;PD9000,3000;PU0,0;";

// The menu bar, tool bar and dialog bar as texts, to compare languages.
std::vector<std::string> BarTexts(CMainFrame& f) {
  // The order is fixed: each menu followed by its indented entries, then the tools, then the
  // labels and actions of the dialog bar. Two results are equal only if texts and order both
  // match.
  std::vector<std::string> out;
  for (QAction* m : f.menuBar()->actions()) {
    out.push_back("menu " + m->text().toStdString());
    if (m->menu())
      for (QAction* a : m->menu()->actions())
        if (!a->isSeparator()) out.push_back("  " + a->text().toStdString());
  }
  for (QAction* a : f.ToolBar()->actions())
    if (!a->isSeparator()) out.push_back("tool " + a->iconText().toStdString());
  for (QLabel* l : f.DialogBar()->findChildren<QLabel*>()) out.push_back("bar " + l->text().toStdString());
  for (QAction* a : f.DialogBar()->actions())
    if (!a->isSeparator() && a->text().size()) out.push_back("bar " + a->text().toStdString());
  return out;
}

// Looks only at entries directly in a menu of the bar, not in submenus.
bool MenuBarHas(CMainFrame& f, int id) {
  for (QAction* m : f.menuBar()->actions())
    if (m->menu() && m->menu()->actions().contains(f.Action(id))) return true;
  return false;
}

// Runs this thread's events while waiting, because reports from other threads are handled here and
// a plain sleep would hold them up. After ms it returns without saying so; callers check the
// outcome themselves.
void ProcessEventsUntil(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}
}  // namespace

TEST_F(FrameTest, LanguageSwitchRebuildsBarsAndTheSelectedColourIsChineseOnly) {
  g_language = 0;
  CMainFrame& f = MakeFrame();
  EXPECT_EQ(f.MenuResource(), kMenuEnglish);
  // The baseline for the whole test: going to Chinese must change it, and coming back must restore
  // it exactly.
  const std::vector<std::string> english = BarTexts(f);
  EXPECT_FALSE(MenuBarHas(f, cmd::kSelectedColor));
  EXPECT_TRUE(MenuBarHas(f, cmd::kTrajectoryEnglish));

  f.RunCommand(cmd::kLanguageChinese);
  EXPECT_EQ(g_language, 1);
  EXPECT_EQ(f.MenuResource(), kMenuChinese);
  EXPECT_NE(BarTexts(f), english);
  EXPECT_TRUE(MenuBarHas(f, cmd::kSelectedColor));
  EXPECT_TRUE(MenuBarHas(f, cmd::kTrajectoryChinese));
  EXPECT_EQ(f.windowTitle().toStdString(), GetUIText(5, 0, 1));
  EXPECT_TRUE(f.Action(cmd::kLanguageChinese)->isChecked());

  f.RunCommand(cmd::kLanguageEnglish);
  EXPECT_EQ(BarTexts(f), english);
  EXPECT_EQ(f.windowTitle().toStdString(), GetUIText(5, 0, 0));
  // A language the tables do not have changes nothing.
  g_language = 7;
  // The global is set by hand here, so this call alone has to cope with an index that has no
  // texts.
  f.OnApplyLanguage();
  EXPECT_EQ(BarTexts(f), english);
}

TEST_F(FrameTest, EveryRouteOpensThroughOneRoutineAndAFailedOpenShowsTheClosedState) {
  CMainFrame& f = MakeFrame();
  RecentFileList recent(folder.File("profile/brelunsoft.ini"));
  // The view gets a bare pointer to this local list, so the test takes it away again at the end,
  // before the list is destroyed.
  View().SetRecentFiles(&recent);
  folder.Write("a.b/part.plt", "");
  std::filesystem::create_directories(folder.File("a.b"));
  folder.Write("a.b/part.plt", kSquare);
  folder.Write("other.hpg", kSquare);
  const std::string part = folder.File("a.b/part.plt"), other = folder.File("other.hpg");

  // A machine is selected: the page is its working size, on every route.
  View().m_settings.m_outputDevice = 0;
  // Differs from the height below, so swapped sides would be noticed.
  g_deviceLengthUnits = 40000;
  g_deviceWidthUnits = 30000;
  // Checks what an open must set and then spoils the page size and the base name. The next route
  // therefore passes only if it sets them itself, not because the previous one left them right.
  auto check = [&](const std::string& path, const std::string& base, const char* route) {
    EXPECT_EQ(g_pageWidth, 40000) << route;
    EXPECT_EQ(g_pageHeight, 30000) << route;
    EXPECT_EQ(g_outputBaseName, base) << route;
    EXPECT_EQ(g_title, path) << route;
    EXPECT_EQ(f.windowTitle().toStdString(), path) << route;
    EXPECT_FALSE(View().ViewList().empty()) << route;
    EXPECT_EQ(recent.Entries().front(), path) << route;
    g_pageWidth = g_pageHeight = 1;
    g_outputBaseName = "stale";
  };

  ASSERT_TRUE(View().OpenPlotFile(part));  // File Open's route
  check(part, "part", "open");

  // The last of several dropped files (the window's drop event calls the same).
  ASSERT_TRUE(f.OpenDroppedFiles({QUrl::fromLocalFile(QString::fromStdString(folder.File("none.plt"))),
                                  QUrl::fromLocalFile(QString::fromStdString(other))}));
  // The first dropped file does not exist, yet the drop succeeds, because only the last one is
  // opened.
  check(other, "other", "drop");

  // Brings the recent commands up to date with the list, which now reads other.hpg, part.plt.
  f.RefreshCommandStates();
  ASSERT_TRUE(f.Action(cmd::kRecentFile1 + 1)->isEnabled());
  f.Action(cmd::kRecentFile1 + 1)->trigger();  // the second entry: part.plt
  check(part, "part", "recent");

  // The view's list is the document's, element for element, in content pixels.
  const ViewMapping& m = View().Mapping();
  // Asserted, not just expected: the loop below steps through both lists together and would run
  // past the end of a shorter one.
  ASSERT_EQ(View().ViewList().size(), doc->GetPlotFile().m_patterns.size());
  auto viewIt = View().ViewList().begin();
  for (const CBRPattern& p : doc->GetPlotFile().m_patterns) {
    // The iterator moves on before the skip below, so both lists stay in step when an element is
    // passed over.
    const CBRPattern& v = *viewIt++;
    if (!p.IsLine() || p.GetLine()->m_points.empty()) continue;
    // Up to one pixel of difference is allowed for rounding to whole pixels.
    EXPECT_NEAR(v.GetLine()->m_points[0].x, m.ToDeviceX(p.GetLine()->m_points[0].x), 1.0);
    EXPECT_NEAR(v.GetLine()->m_points[0].y, m.ToDeviceY(p.GetLine()->m_points[0].y), 1.0);
  }

  // A failed open: closed state, base name and recent list kept.
  g_outputBaseName = "part";
  // A copy, so that a change the failed open made to the list would show.
  const std::vector<std::string> before = recent.Entries();
  EXPECT_FALSE(View().OpenPlotFile(folder.File("missing.plt")));
  EXPECT_TRUE(View().ViewList().empty());
  EXPECT_TRUE(doc->GetPlotFile().m_patterns.empty());
  EXPECT_FALSE(doc->m_fileLoaded);
  EXPECT_EQ(g_title, GetUIText(5, 0));
  EXPECT_EQ(g_outputBaseName, "part");
  EXPECT_EQ(recent.Entries(), before);

  // A recent entry that no longer opens leaves the list.
  std::filesystem::remove(other);
  // The list now reads part.plt, other.hpg, so the second entry is the file just removed.
  f.RefreshCommandStates();
  f.Action(cmd::kRecentFile1 + 1)->trigger();
  EXPECT_EQ(recent.Entries(), (std::vector<std::string>{part}));
  View().SetRecentFiles(nullptr);
}

TEST_F(FrameTest, ReplacingALoadedJobAsksConfirmDiscardFirst) {
  CMainFrame& f = MakeFrame();
  folder.Write("a.plt", kSquare);
  int asked = 0;
  bool answer = false;
  View().SetConfirmDiscard([&] {
    // Counts the questions; the returned answer decides whether the loaded job may be replaced.
    ++asked;
    return answer;
  });
  ASSERT_TRUE(View().OpenPlotFile(folder.File("a.plt")));
  EXPECT_EQ(asked, 0);  // nothing loaded yet
  EXPECT_FALSE(View().OpenPlotFile(folder.File("a.plt")));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(doc->m_fileLoaded);  // Cancel keeps the job
  answer = true;
  doc->SetModifiedFlag(true);
  EXPECT_TRUE(View().OpenPlotFile(folder.File("a.plt")));
  EXPECT_FALSE(doc->IsModified());  // the edits of the job that left stay with it
  // With false as second argument the question is skipped, so the count stays at 2.
  EXPECT_TRUE(View().OpenPlotFile(folder.File("a.plt"), false));
  EXPECT_EQ(asked, 2);
  (void)f;
}

TEST_F(FrameTest, CloseAsksWhilePrintingAndTheSaveQuestionAndThenStopsEveryWorkerBeforeSaving) {
  CMainFrame& f = MakeFrame();
  f.show();
  folder.Write("a.plt", kSquare);
  ASSERT_TRUE(View().OpenPlotFile(folder.File("a.plt")));
  bool keep = false;
  int discardAsked = 0;
  // Returning true lets the close go on, so keep = true plays the part of Cancel.
  View().SetConfirmDiscard([&] {
    ++discardAsked;
    return !keep;
  });
  // Registered before the worker step on purpose: the stage decides when a step runs, not the
  // order of the calls.
  View().AddCloseStep(CloseStage::SaveState, [&] { log.order.push_back("colours"); });
  View().AddCloseStep(CloseStage::StopWorkers, [&] { log.order.push_back("serial"); });

  // Printing: only Yes goes on; No and Cancel keep the window (tray Exit and File Exit alike).
  g_printState = kPrintFilePrinting;
  // One answer for each of the two commands below.
  prompter.Script({PromptAnswer::No, PromptAnswer::Cancel});
  f.RunCommand(cmd::kTrayExit);
  f.RunCommand(cmd::kAppExit);
  EXPECT_TRUE(f.isVisible());
  ASSERT_EQ(prompter.asked.size(), 2u);
  EXPECT_EQ(prompter.asked[0].group, 10);
  EXPECT_EQ(prompter.asked[0].item, 0);
  EXPECT_EQ(prompter.asked[0].buttons, PromptButtons::YesNoCancel);
  // The printing question comes first; a No or Cancel there ends the close before the save
  // question and before any worker is stopped.
  EXPECT_EQ(discardAsked, 0);
  EXPECT_TRUE(log.order.empty());

  int closed = 0;
  f.SetClosedListener([&] { ++closed; });
  // Yes, then the save question's Cancel keeps the window.
  keep = true;
  prompter.Script({PromptAnswer::Yes});
  // Yes passes the printing question, then the save question refuses. Still nothing may have been
  // stopped or saved.
  EXPECT_FALSE(f.close());
  EXPECT_EQ(discardAsked, 1);
  EXPECT_TRUE(log.order.empty());

  // Idle: no printing question; the workers stop first, the settings are saved last.
  g_printState = kPrintIdle;
  keep = false;
  prompter.asked.clear();
  EXPECT_TRUE(f.close());
  EXPECT_TRUE(prompter.asked.empty());
  // "serial" follows the built-in stops and "colours" follows the saving of the settings, although
  // they were added the other way round.
  EXPECT_EQ(log.order, (std::vector<std::string>{"stopSending", "stopListeners", "serial", "save", "colours"}));
  EXPECT_TRUE(View().IsClosed());
  EXPECT_EQ(closed, 1);  // only the close that went through
  // A second call must not save again; the count below stays at 1.
  View().Close();  // once only
  EXPECT_EQ(log.settingsSaves, 1);
}

TEST_F(FrameTest, ReportsRunOnTheViewThreadWorkersWaitForTheirBoxAndLateReportsAreDropped) {
  CMainFrame& f = MakeFrame();
  (void)f;
  // A worker's table text: it waits until the box is answered.
  std::atomic<bool> returned{false};
  // Takes over as the prompter for its lifetime and puts the previous one back when destroyed. It
  // notes each text and whether the worker went on before its box was answered.
  class CheckingPrompter : public Prompter {
   public:
    explicit CheckingPrompter(std::atomic<bool>& r) : returned_(r) { previous_ = SetPrompter(this); }
    ~CheckingPrompter() override { SetPrompter(previous_); }
    PromptAnswer Ask(const PromptRequest& request) override {
      // The flag is set right after the worker's call returns, so finding it set here means the
      // call did not wait.
      if (returned_) workerRanAhead = true;
      texts.push_back(request.text);
      return PromptAnswer::Ok;
    }
    std::vector<std::string> texts;
    bool workerRanAhead = false;

   private:
    std::atomic<bool>& returned_;
    Prompter* previous_;
  } boxes(returned);

  std::thread worker([&] {
    ViewStatus(9, 21);
    returned = true;
  });
  // Joining straight away would block for good: the worker waits for a box that only this thread's
  // event loop can show.
  ProcessEventsUntil([&] { return returned.load(); });
  worker.join();
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], GetUIText(9, 21));
  EXPECT_FALSE(boxes.workerRanAhead);

  // Two workers' messages: each box shows its own text.
  std::atomic<int> done{0};
  std::thread a([&] {
    ShowMessageText(8, 2, "text of A");
    ++done;
  });
  std::thread b([&] {
    ShowMessageText(8, 2, "text of B");
    ++done;
  });
  ProcessEventsUntil([&] { return done == 2; });
  a.join();
  b.join();
  ASSERT_EQ(boxes.texts.size(), 3u);
  // Leaves out the first text, which came from the earlier worker.
  std::vector<std::string> two(boxes.texts.begin() + 1, boxes.texts.end());
  // The two threads may report in either order, so the texts are sorted before they are compared.
  std::sort(two.begin(), two.end());
  EXPECT_EQ(two, (std::vector<std::string>{"text of A", "text of B"}));

  // (2,b) enables or disables the dialog bar; (0,1) refreshes pane 101.
  ViewStatus(2, 0);
  EXPECT_FALSE(frame->DialogBarEnabled());
  ViewStatus(2, 1);
  EXPECT_TRUE(frame->DialogBarEnabled());
  // A marker text; the report that follows must replace it.
  frame->SetStatusPane("x");
  ViewStatus(0, 1);
  EXPECT_NE(frame->StatusPaneText(), QStringLiteral("x"));
  // These two reports ask for no box, so the count of three stays.
  ViewStatus(1, 5);
  ViewStatus(0, 7);
  EXPECT_EQ(boxes.texts.size(), 3u);

  // After the close function a late report is dropped at once.
  View().Close();
  // Joined without running events, so this ends only if the report returns at once rather than
  // waiting for the view's thread.
  std::thread late([] { ViewStatus(9, 21); });
  late.join();
  // Gives a report that was queued after all the chance to show itself before the count is
  // checked.
  QApplication::processEvents();
  EXPECT_EQ(boxes.texts.size(), 3u);
}

TEST_F(FrameTest, FirstInitialUpdateOnlyAddsTheTrayAndKeysAndListenersWaitForTheWindow) {
  CMainFrame& f = MakeFrame();
  // The frame made by the fixture has already had its first initial update.
  EXPECT_EQ(log.traysMade, 1);
  ASSERT_NE(Tray(), nullptr);
  EXPECT_TRUE(Tray()->shown);
  EXPECT_FALSE(Tray()->tip.empty());
  ViewStatus(0, 0);  // re-layout: no second icon, no second set of keys
  View().OnInitialUpdate();
  EXPECT_EQ(log.traysMade, 1);
  // Counted after the repeated updates, so a second set would give 8 instead of 4.
  int keys = 0;
  for (QShortcut* s : f.findChildren<QShortcut*>())
    if (s->objectName() == "pageScroll") {
      ++keys;
      EXPECT_EQ(s->context(), Qt::WindowShortcut);  // not a desktop-wide grab
    }
  EXPECT_EQ(keys, 4);

  // Nothing listens before the window shows; the shipped settings enable port 1 only.
  EXPECT_TRUE(log.listenersStarted.empty());
  f.show();
  EXPECT_EQ(log.listenersStarted, (std::vector<int>{1}));
  // Showing the window a second time must not start the listener again.
  f.hide();
  f.show();
  EXPECT_EQ(log.listenersStarted, (std::vector<int>{1}));
  View().RestartListeners();
  EXPECT_EQ(log.listenerStops, 1);
  // The restart stops once and starts port 1 again, which adds a second 1 to the record.
  EXPECT_EQ(log.listenersStarted, (std::vector<int>{1, 1}));

  // A left click on the tray icon brings the hidden window back.
  f.RunCommand(cmd::kTrayMin);
  EXPECT_FALSE(f.isVisible());
  Tray()->onClick(TrayIcon::Click::Left);
  EXPECT_TRUE(f.isVisible());
}

TEST_F(FrameTest, SerialOutputStartsNoListenerAndATrayIsOptional) {
  // The settings must be in place before the document and the frame are made again below, since
  // those take their settings from this file.
  folder.Write("Para.ini", [] {
    std::string para;
    ReadFileBytes(std::string(BRELUN_SOURCE_DIR) + "/Para.ini", para);
    const std::size_t at = para.find("outputport=SOCKET");
    // 17 is the length of "outputport=SOCKET", and the new text is just as long. If the entry is
    // not found, the file stays as shipped and the assertion on the output type ends the test.
    if (at != std::string::npos) para.replace(at, 17, "outputport=SERIAL");
    return para;
  }());
  doc = std::make_unique<CBrelunsoft1Doc>();
  ViewServices services = FakeViewServices(log);
  services.makeTray = [] {
    auto tray = std::make_unique<FakeTray>();
    tray->available = false;  // a desktop without a tray
    return tray;
  };
  frame = std::make_unique<CMainFrame>(*doc, services);
  ASSERT_EQ(View().m_settings.m_outputType, kOutputSerial);
  View().OnInitialUpdate();
  // The view does not keep a tray that reports itself unavailable, so later code sees a null
  // pointer.
  EXPECT_EQ(View().Tray(), nullptr);
  frame->show();
  EXPECT_TRUE(log.listenersStarted.empty());
}

TEST_F(FrameTest, ContextMenuFollowsLanguageAndKnifeMode) {
  g_language = 0;
  CMainFrame& f = MakeFrame();
  bool knife = false;
  // The view calls this whenever it needs the mode, so changing the local variable is enough to
  // get the other menu.
  View().SetKnifeModeQuery([&] { return knife; });
  // Gives an empty list for a null menu, so a missing menu fails the comparison instead of
  // crashing.
  auto ids = [](QMenu* menu) {
    std::vector<int> out;
    if (menu)
      for (QAction* a : menu->actions()) out.push_back(a->data().toInt());
    return out;
  };
  QMenu* outer = f.ShowContextMenu(QPoint(5, 5));
  EXPECT_EQ(ids(outer), (std::vector<int>{cmd::kOuterCut, cmd::kOuterPen, cmd::kOuterCancel}));
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->actions()[0]->text(), QStringLiteral("Cut"));
  outer->close();
  knife = true;
  QMenu* points = f.ShowContextMenu(QPoint(5, 5));
  EXPECT_EQ(ids(points), (std::vector<int>{cmd::kDelKnifePoint, cmd::kSetKnifePoint, cmd::kConfirmKnifePoints,
                                           cmd::kQuitKnifePoints}));
  points->close();
  QMenu* tray = f.ShowTrayMenu(QPoint(5, 5));
  EXPECT_EQ(ids(tray), (std::vector<int>{cmd::kTrayExit, cmd::kTrayMax, cmd::kTrayMin}));
  EXPECT_EQ(tray->actions()[0]->text(), QStringLiteral(" Exit "));
  tray->close();
  g_language = 3;
  // With a language that has no menu the call returns null, so callers must check before using the
  // result.
  EXPECT_EQ(f.ShowContextMenu(QPoint(5, 5)), nullptr);
  g_language = 0;
  // The knife-point buttons of the dialog bar show only when asked.
  auto visible = [&](int id) { return f.Action(id)->isVisible(); };
  EXPECT_FALSE(visible(cmd::kBarConfirm));
  EXPECT_TRUE(visible(cmd::kBarCut));
  f.ShowKnifePointButtons(true);
  EXPECT_TRUE(visible(cmd::kBarConfirm));
  EXPECT_TRUE(visible(cmd::kBarDelKnifePoint));
}

TEST_F(FrameTest, TwoStartsLeaveOneStartLineInTheRunLog) {
  for (int start = 0; start < 2; ++start) {
    // Document and view live for one pass, so the first run has fully ended before the second
    // start.
    CBrelunsoft1Doc d;
    ViewServices services = FakeViewServices(log);
    services.openRunLog = true;
    CBrelunsoft1View view(d, services);
    // Must be gone at the end: the second start begins the log anew.
    if (start == 0) AppendRunLog("a line of the first run");
  }
  // The log is closed before its file is read back.
  CloseRunLog();
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(folder.File("cutMachineLog.log"), bytes));
  // regex_match has to cover the whole file, so a second start line or the line left by the first
  // run makes it fail.
  EXPECT_TRUE(std::regex_match(bytes, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\t  Cutting Program Start Running!\r\n)")))
      << bytes;
}

namespace {
// Only counts the calls and reports success, so the tests leave the machine's real registration
// alone.
struct FakeRegistrar : Registrar {
  bool Register() override {
    ++registers;
    return true;
  }
  bool Unregister() override {
    ++unregisters;
    return true;
  }
  int registers = 0, unregisters = 0;
};
}  // namespace

class AppTest : public FrameTest {
 protected:
  // Everything an application start would touch is kept within the test: the fixture's fake view
  // services, a recent list in the test folder and no window shown by itself.
  AppServices Services() {
    AppServices s;
    s.registrar = &registrar;
    s.view = FakeViewServices(log);
    // Keeps the fixture's scripted prompter in place instead of real message boxes.
    s.installPrompter = false;
    s.show = false;
    s.recentProfile = folder.File("profile/brelunsoft.ini");
    return s;
  }
  FakeRegistrar registrar;
};

TEST_F(AppTest, SwitchesEndWithoutAWindowAndAFileThatDoesNotOpenLeavesTheWindowOpen) {
  {
    CBrelunsoft1App app(Services());
    int code = -1;
    // False means the program is to end at once with the exit code in code; true means it goes on
    // to its event loop.
    EXPECT_FALSE(app.InitInstance({"/regserver"}, code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_EQ(registrar.registers, 1);
  }
  {
    CBrelunsoft1App app(Services());
    int code = -1;
    // The switch is accepted with a dash and in capitals as well as with a slash in small letters.
    EXPECT_FALSE(app.InitInstance({"-UNREGSERVER"}, code));
    EXPECT_EQ(registrar.unregisters, 1);
  }
  for (std::vector<std::string> args : {std::vector<std::string>{"-Embedding"}, std::vector<std::string>{}}) {
    CBrelunsoft1App app(Services());
    int code = -1;
    EXPECT_TRUE(app.InitInstance(args, code));
    EXPECT_NE(app.MainFrame(), nullptr);
  }
  EXPECT_EQ(registrar.registers, 3);  // every start registers (the registrar writes what differs)

  CBrelunsoft1App app(Services());
  int code = -1;
  g_outputBaseName = "kept";
  // A file that does not open is no reason to end: the start still succeeds, with an empty
  // document, the plain title and no entry in the recent list.
  ASSERT_TRUE(app.InitInstance({folder.File("missing.plt")}, code));
  ASSERT_NE(app.MainFrame(), nullptr);
  EXPECT_FALSE(app.Document()->m_fileLoaded);
  EXPECT_EQ(app.MainFrame()->windowTitle().toStdString(), GetUIText(5, 0));
  EXPECT_EQ(g_outputBaseName, "kept");
  EXPECT_TRUE(app.RecentFiles().Entries().empty());
}

TEST_F(AppTest, ASecondStartHandsItsFileOverOrRaisesTheWindowAndAStaleNameIsTakenOver) {
  folder.Write("job.plt", kSquare);
  // A stale socket of a program that died: the name answers nobody.
  const QString name = SingleInstanceName(g_currentDir);
  QLocalServer::removeServer(name);
  {
    QLocalServer dead;
    ASSERT_TRUE(dead.listen(name));
    // Read while the server still listens, because the path is needed after it has been closed.
    const std::string socketPath = dead.fullServerName().toStdString();
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    dead.close();  // removes the socket file; put a dead one in its place
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
    // bind creates the socket file, but nothing ever listens on it. Closing the descriptor leaves
    // the file behind, just as a program that died would.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
  }
  AppServices services = Services();
  services.singleInstance = true;
  CBrelunsoft1App app(services);
  int code = -1;
  // Succeeds only if the start notices that nobody answers under the name and takes it over.
  ASSERT_TRUE(app.InitInstance({}, code));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);

  // The second start runs in another thread here, as it would in another process.
  std::atomic<int> answered{-1};
  // The other side of the talk is served by this thread's event loop, so handing over from this
  // thread would wait for itself.
  std::thread second([&] {
    SingleInstance other(name);
    answered = other.HandOver(folder.File("job.plt")) ? 1 : 0;
  });
  // Waits for both, since the answer and the loading of the file need not come at the same moment.
  ProcessEventsUntil([&] { return answered >= 0 && app.Document()->m_fileLoaded; });
  second.join();
  EXPECT_EQ(answered, 1);
  EXPECT_TRUE(app.Document()->m_fileLoaded);
  EXPECT_EQ(g_title, folder.File("job.plt"));
  EXPECT_EQ(g_outputBaseName, "job");

  // Without a file: the window comes to the front.
  frame->hide();
  // Without this reset the 1 of the previous hand-over would already satisfy half of the wait
  // below.
  answered = -1;
  std::thread third([&] {
    SingleInstance other(name);
    // An empty path means there is no file to open, just the wish to see the window.
    answered = other.HandOver("") ? 1 : 0;
  });
  ProcessEventsUntil([&] { return answered >= 0 && frame->isVisible(); });
  third.join();
  EXPECT_EQ(answered, 1);
  EXPECT_TRUE(frame->isVisible());
}

TEST_F(AppTest, AFileIsNeverHandedToASocketOfAnotherUser) {
  const QString name = SingleInstanceName(g_currentDir);
  QLocalServer::removeServer(name);
  QLocalServer other;
  ASSERT_TRUE(other.listen(name));
  const std::string path = other.fullServerName().toStdString();
  // Only root can give a file to another user, so under any other account the test is skipped, not
  // failed.
  if (getuid() != 0 || ::chown(path.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "needs root to give the socket away";
  std::atomic<int> answered{-1};
  std::thread second([&] { answered = SingleInstance(name).HandOver("/secret/job.plt", 300) ? 1 : 0; });
  ProcessEventsUntil([&] { return answered >= 0; });
  second.join();
  EXPECT_EQ(answered, 0);
  // The refusal comes before connecting: the foreign server has not even seen an attempt.
  EXPECT_FALSE(other.hasPendingConnections());
}

TEST_F(AppTest, TheProgramEndsWithItsWindowEvenWhenTheWindowWasHiddenToTheTray) {
  CBrelunsoft1App app(Services());
  int code = -1;
  ASSERT_TRUE(app.InitInstance({}, code));
  CMainFrame* frame = app.MainFrame();
  frame->show();
  bool gaveUp = false;
  // Runs as soon as the event loop below starts. The window is hidden first and then closed, so
  // the end of the program cannot depend on a visible window being closed.
  QTimer::singleShot(0, frame, [frame] {
    frame->RunCommand(cmd::kTrayMin);
    frame->RunCommand(cmd::kTrayExit);
  });
  // A fallback that ends the loop after five seconds, so a program that fails to quit gives a
  // failed test rather than one that hangs.
  QTimer::singleShot(5000, [&] {
    gaveUp = true;
    QApplication::quit();
  });
  QApplication::exec();
  // Tells an end caused by the window from one forced by the fallback timer.
  EXPECT_FALSE(gaveUp);
  EXPECT_TRUE(frame->View().IsClosed());
}
