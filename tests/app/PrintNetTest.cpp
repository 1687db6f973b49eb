// The Print command over the network against the simulated machine on loopback, through the
// real listener, the send thread and the send-job entry: whole jobs, the port choice, cycle
// output, the refusals, one job at a time, a next Print while the last report waits, and the
// exit during a silent page.
#include <unistd.h>

#include <filesystem>
#include <future>

#include "app/AutoSend.h"
#include "app/JobDispatch.h"
#include "app/RunLog.h"
#include "settings/TextTable.h"
#include "tests/app/FakePrompter.h"
#include "tests/app/PrintTestSupport.h"
#include "tests/device/NetFixture.h"
#include "tests/support/RecordingMessages.h"

namespace {

// Joins a document, its settings and a PrintDispatch to the real listener on port 1, while
// prompts, messages and timers go to test doubles. A test loads a marker with Open(), starts a
// machine with Sim(), waits for Online1() and then prints. The connection must stand before Print,
// or the job ends with the no-machine message.
class PrintNetTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // The job flags are process-wide globals, so they are reset before and after each test; a
    // failed test then does not pass its state on.
    ResetJobFlags();
    settings.m_outputType = kOutputNetwork;
    // The dispatch works on the fixture's own settings: a test may change m_outputType later and
    // the next Print follows it.
    dispatch = std::make_unique<PrintDispatch>(doc, settings);
    StartDeviceListener(1);
  }
  void TearDown() override {
    // Has to come first: it ends the threads while the document, the settings and the base
    // fixture's network state still exist.
    dispatch->StopForClose();
    ResetJobFlags();
    NetTest::TearDown();
  }
  // The script lists the machine's results page by page, separated by commas; a single "done"
  // serves a whole job. Tests that give a page count wait for the process to end with exit code 0.
  // Those that pass 0 do not wait for its end.
  std::unique_ptr<SimProcess> Sim(int port, const std::string& script, int pages,
                                  const std::string& folder) {
    return std::make_unique<SimProcess>(std::vector<std::string>{
        "--port", std::to_string(port), "--out", folder, "--script", script, "--pages",
        std::to_string(pages), "--keepalive", "100", "--timeout", "30000"});
  }
  // An ASSERT that fails here leaves this helper only; the calling test records the failure and
  // runs on.
  void Open(int pages) {
    temp.Write("marker.plt", PlotOfPages(pages));
    ASSERT_TRUE(OpenTestPlot(doc, temp.File("marker.plt")));
    ASSERT_EQ(g_pageCount, pages);
  }
  // Print, then the wait the view makes before the next job.
  void PrintAndWait() {
    dispatch->OnFilePrint();
    // Print can return while its thread is still sending, so files and flags are looked at after
    // this wait. The 30 seconds are a limit, not a delay.
    ASSERT_TRUE(dispatch->WaitForSendThread(30000)) << "the send thread hangs";
  }
  // Reads the pages from number 1 up to the first missing name, so with pages 1, 2 and 4 on disk
  // it returns two. Binary mode keeps the bytes as they were written, and a folder without pages
  // gives an empty list.
  std::vector<std::string> Received(const std::string& folder) {
    std::vector<std::string> pages;
    for (int i = 1; std::filesystem::exists(folder + "/" + PageName(i)); ++i) {
      std::ifstream in(folder + "/" + PageName(i), std::ios::binary);
      pages.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return pages;
  }
  bool JobFileGone() const { return !std::filesystem::exists(temp.File("temp.plt")); }
  // The state between two jobs. It must be reached after success, refusal and exit alike, or the
  // next Print would meet flags of a job that is gone.
  void ExpectFlagsAtRest() {
    EXPECT_EQ(g_jobActive, 0);
    EXPECT_EQ(g_printState, kPrintIdle);
    EXPECT_EQ(g_waitingFiles, 0);
    EXPECT_EQ(g_sending, 0);
  }

  CBrelunsoft1Doc doc;
  ViewSettings settings;
  FakePrompter prompter;
  RecordingMessages messages;
  FakeTimers timers;
  // Declared last and so destroyed first, while the document, the settings and the test doubles it
  // may use are still there.
  std::unique_ptr<PrintDispatch> dispatch;
};

TEST_F(PrintNetTest, ThreePageMarkerArrivesByteForByteAndSuccessIsShownOnce) {
  Open(3);
  // Worked out before printing, so that the same call at the end can show whether the document was
  // changed.
  const std::string job = ExpectedJob(doc, temp.path());
  ASSERT_EQ(JobPages(job).size(), 3u);
  const std::string out = temp.File("machine");
  auto sim = Sim(port1, "done", 3, out);
  ASSERT_TRUE(Online1());
  OpenRunLog(temp.File("cutMachineLog.log"));
  PrintAndWait();
  // The log is closed before it is read, so that its lines are in the file.
  CloseRunLog();
  EXPECT_EQ(sim->Wait(), 0);
  EXPECT_EQ(Received(out), JobPages(job));
  // One report for the whole job, not one for each of the three pages.
  EXPECT_EQ(sink.Count(100, 0), 1);
  EXPECT_EQ(PendingMessage(), kJobSentText);
  EXPECT_TRUE(sink.Errors().empty());
  EXPECT_TRUE(JobFileGone());
  ExpectFlagsAtRest();
  EXPECT_NE(temp.Read("cutMachineLog.log").find("\t开始调用print_serialusesocket()"), std::string::npos);
  // The model keeps its labels and lines: the chain ran on a copy.
  EXPECT_EQ(ExpectedJob(doc, temp.path()), job);
}

TEST_F(PrintNetTest, FirstEnabledPortWithALiveMachineGetsTheJob) {
  const int port2 = FreePort();
  g_netPort2 = port2;
  g_netPort2Enabled = 1;
  StartDeviceListener(2);
  Open(2);
  const std::string job = ExpectedJob(doc, temp.path());

  // Machines on both ports: port 1's. It leaves after this job.
  const std::string out1 = temp.File("m1"), out2 = temp.File("m2");
  // This machine ends after two pages, which frees port 1 for the second half of the test.
  auto sim1 = Sim(port1, "done", 2, out1);
  ASSERT_TRUE(Online1());
  auto sim2 = Sim(port2, "done", 2, out2);
  // Both machines must be connected before Print; otherwise the choice between the ports would not
  // be tested.
  ASSERT_TRUE(WaitUntil([] { return g_deviceSocket2 != kNoSocket; }));
  PrintAndWait();
  EXPECT_EQ(sim1->Wait(), 0);
  EXPECT_EQ(Received(out1), JobPages(job));
  EXPECT_TRUE(Received(out2).empty());

  // Port 1's machine has left before the connection is taken: port 2's.
  ASSERT_TRUE(WaitUntil([] { return g_deviceSocket1 == kNoSocket; }));
  // The settings are unchanged: port 1 is still enabled but has no connection, so the job passes
  // on to port 2.
  PrintAndWait();
  EXPECT_EQ(sim2->Wait(), 0);
  EXPECT_EQ(Received(out2), JobPages(job));
  EXPECT_EQ(sink.Count(100, 0), 2);
  StopDeviceListener(2);
  g_netPort2Enabled = 0;
}

TEST_F(PrintNetTest, NoMachineShowsTheMessageAndSendsNothing) {
  Open(1);
  g_autoSendMode = 0;
  PrintAndWait();
  // The report (100,0) carries this message as well as the success text, so its count alone does
  // not tell success; the pending text does.
  EXPECT_EQ(sink.Count(100, 0), 1);
  EXPECT_EQ(PendingMessage(), kNoMachineText);
  EXPECT_EQ(g_autoSendMode, 0);
  EXPECT_TRUE(JobFileGone());
  ExpectFlagsAtRest();
}

TEST_F(PrintNetTest, CycleOutputRepeatsUntilNormalAndExactlyTwoCopiesArrive) {
  Open(3);
  const std::vector<std::string> pages = JobPages(ExpectedJob(doc, temp.path()));
  const std::string out = temp.File("machine");
  // The second copy's last result comes late, so Normal is chosen while it is on the machine.
  auto sim = Sim(port1, "done,done,done,done,done,done+late=1500,done", 0, out);
  ASSERT_TRUE(Online1());
  dispatch->OnOutputCircle();
  EXPECT_EQ(g_cycleOutput, 1);
  dispatch->OnFilePrint();
  ASSERT_TRUE(WaitUntil([&] { return Received(out).size() >= 6; }, 10000));
  dispatch->OnOutputNormal();
  ASSERT_TRUE(dispatch->WaitForSendThread(30000));
  // Leaves time for a stray third copy to show up before the pages are compared.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<std::string> twice = pages;
  twice.insert(twice.end(), pages.begin(), pages.end());
  EXPECT_EQ(Received(out), twice);
  EXPECT_EQ(g_cycleRepeat, 0);
  ExpectFlagsAtRest();
}

TEST_F(PrintNetTest, RefusalsSendNothingAndLeaveNoJobFile) {
  const std::string out = temp.File("machine");
  auto sim = Sim(port1, "done", 0, out);
  ASSERT_TRUE(Online1());
  // A refusal shows itself either as a prompt or as a message of the page writer, and each row
  // names the one expected. A machine is connected throughout, so an empty folder comes from the
  // refusal and not from a missing connection.
  struct Case {
    const char* name;
    int pages;      // 0: no file loaded; -1: a model without a line
    int autoMode;
    int outputType;
    std::pair<int, int> prompt;   // the box, (-1,-1) for none
    std::pair<int, int> message;  // from the page writer
  } cases[] = {
      {"automatic mode", 1, 1, kOutputNetwork, {9, 19}, {-1, -1}},
      {"no file", 0, 0, kOutputNetwork, {9, 21}, {-1, -1}},
      {"a model without a line", -1, 0, kOutputNetwork, {8, 0}, {-1, -1}},
      {"100 pages", 100, 0, kOutputNetwork, {-1, -1}, {5, 1}},
      {"the USB output type", 1, 0, kOutputUsb, {9, 18}, {-1, -1}},
      {"an unknown output type", 1, 0, -1, {9, 18}, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the flag and the plot of the previous case are cleared, so a case with 0 pages really
    // starts without a file.
    doc.m_fileLoaded = false;
    doc.GetPlotFile().RemoveAll(nullptr);
    if (c.pages > 0) Open(c.pages);
    if (c.pages < 0) {
      // The run of Z holds no line to draw. The loaded flag is set by hand afterwards, so that the
      // case gets past the no-file check and reaches the refusal (8,0).
      temp.Write("unknown.plt", "IN;" + std::string(2000, 'Z') + ";");
      OpenTestPlot(doc, temp.File("unknown.plt"));
      doc.m_fileLoaded = true;
    }
    // A job file left by an earlier run must go as well, so the refusal has to delete it and not
    // merely avoid writing one.
    temp.Write("temp.plt", "stale job of an earlier run");
    g_autoSendMode = c.autoMode;
    settings.m_outputType = c.outputType;
    prompter.asked.clear();
    messages.shown.clear();
    dispatch->OnFilePrint();
    ASSERT_TRUE(dispatch->WaitForSendThread(10000));
    std::vector<std::pair<int, int>> asked;
    for (auto& r : prompter.asked) asked.emplace_back(r.group, r.item);
    // The pair (-1,-1) stands for an empty list, and whole lists are compared, so an additional
    // box fails too. For 100 pages no prompt is expected, but the message (5,1) is.
    EXPECT_EQ(asked, c.prompt.first < 0 ? decltype(asked){} : decltype(asked){c.prompt});
    if (c.prompt == std::make_pair(9, 19) || c.prompt == std::make_pair(9, 21)) {
      EXPECT_EQ(prompter.asked.at(0).caption, GetUIText(9, 20));
    }
    EXPECT_EQ(messages.shown, c.message.first < 0 ? decltype(messages.shown){}
                                                  : decltype(messages.shown){c.message});
    // Automatic mode's refusal leaves the folder alone: a scan may own it.
    if (!c.autoMode) {
      EXPECT_TRUE(JobFileGone());
    }
    EXPECT_EQ(g_jobActive, 0);
    // Cleared before the next case, since the mode by itself refuses Print and would hide the
    // reason under test.
    g_autoSendMode = 0;
  }
  settings.m_outputType = kOutputNetwork;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(Received(out).empty());
  EXPECT_EQ(sink.Count(100, 0), 0);
}

TEST_F(PrintNetTest, NinetyNinePagesAreSent) {
  // 99 pages is the highest count that is sent; the refusal test covers 100, the first one turned
  // away.
  Open(99);
  const std::string job = ExpectedJob(doc, temp.path());
  const std::string out = temp.File("machine");
  auto sim = Sim(port1, "done", 99, out);
  ASSERT_TRUE(Online1());
  PrintAndWait();
  EXPECT_EQ(sim->Wait(), 0);
  EXPECT_EQ(Received(out), JobPages(job));
  EXPECT_EQ(Received(out).size(), 99u);
  EXPECT_EQ(PendingMessage(), kJobSentText);
}

TEST_F(PrintNetTest, SecondPrintWhileSendingLeavesOneJobOnTheWire) {
  Open(2);
  const std::string job = ExpectedJob(doc, temp.path());
  const std::string out = temp.File("machine");
  // Each result comes 800 ms late, so the first page is still on the machine when the second Print
  // arrives.
  auto sim = Sim(port1, "done+late=800", 0, out);
  ASSERT_TRUE(Online1());
  dispatch->OnFilePrint();
  ASSERT_TRUE(WaitUntil([&] { return !Received(out).empty(); }));
  dispatch->OnFilePrint();  // the tool bar while the first page is on the machine
  // The second Print is dropped without a box. It is not queued either, as the page and report
  // counts below show.
  EXPECT_TRUE(prompter.asked.empty());
  ASSERT_TRUE(dispatch->WaitForSendThread(30000));
  // Longer than the 800 ms a page takes, so a second job started after the first would have left a
  // page by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(Received(out), JobPages(job));
  EXPECT_EQ(sink.Count(100, 0), 1);
}

TEST_F(PrintNetTest, PrintWhileTheLastClosingReportWaitsStartsTheNextJob) {
  Open(2);
  const std::string job = ExpectedJob(doc, temp.path());
  const std::string out = temp.File("machine");
  auto sim = Sim(port1, "done", 0, out);
  ASSERT_TRUE(Online1());
  // Reports are handled only when this thread runs them, as in a window's event loop. The loops
  // below must therefore keep calling RunPending(), or the send thread stands still.
  TestQueuedSink queued;  // the view's queue: reports wait for this thread
  dispatch->OnFilePrint();
  // Serve the job's reports up to its success box, and leave the closing (0,1) waiting.
  ASSERT_TRUE(WaitUntil([&] {
    queued.RunPending();
    return queued.Count(100, 0) == 1;
  }, 20000));
  ASSERT_TRUE(WaitUntil([] { return g_jobActive == 0; }));
  // The moment under test: the job is over, but its thread still waits for this thread to serve
  // the last report. Refusing Print because a thread runs would lose the job, and a plain join
  // would block both threads for good.
  EXPECT_TRUE(dispatch->SendThreadRunning());
  auto handledBefore = queued.Handled().size();
  dispatch->OnFilePrint();  // waits for the last thread while serving its report
  // More handled reports right after the call prove that the waiting one was served inside
  // OnFilePrint().
  EXPECT_GT(queued.Handled().size(), handledBefore);
  ASSERT_TRUE(WaitUntil([&] {
    queued.RunPending();
    return queued.Count(100, 0) == 2 && !dispatch->SendThreadRunning();
  }, 20000));
  ASSERT_TRUE(dispatch->WaitForSendThread(1000));
  const std::vector<std::string> once = JobPages(job);
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  ASSERT_TRUE(WaitUntil([&] { return Received(out).size() == 4; }));
  EXPECT_EQ(Received(out), twice);
}

TEST_F(PrintNetTest, ExitDuringASilentPageEndsTheDispatchBeforeTheSinkGoes) {
  Open(2);
  const std::string out = temp.File("machine");
  // The machine takes the page and gives no result, so the send thread is left waiting for one.
  auto sim = Sim(port1, "silent", 0, out);
  ASSERT_TRUE(Online1());
  dispatch->OnFilePrint();
  ASSERT_TRUE(WaitUntil([&] { return Received(out).size() == 1; }, 10000));
  // Gives the send thread time to pass from writing the page to waiting for its result.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The view's close sequence.
  const auto start = std::chrono::steady_clock::now();
  // Sending and the listeners are stopped before StopForClose() waits for the thread. The whole
  // sequence has to end within 3 seconds although the machine does not answer.
  StopDeviceSending();
  StopDeviceListeners();
  dispatch->StopForClose();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(dispatch->SendThreadRunning());
  EXPECT_LT(took, std::chrono::seconds(3));
  std::printf("network stop took %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  // Installed after the stop, this sink would catch a report from a thread that had outlived the
  // view's sink.
  RecordingSink late;
  ReportSink* before = SetReportSink(&late);  // the view's sink is gone
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The former sink is put back before the local one goes out of scope, so that no pointer to it
  // remains.
  SetReportSink(before);
  EXPECT_EQ(late.Count(0, 1) + late.Count(100, 0) + static_cast<int>(late.Errors().size()), 0);
  EXPECT_TRUE(JobFileGone());
  ExpectFlagsAtRest();
}

}  // namespace

namespace {

// Records every report, and the text shown by each (100,0) as it comes.
class TextCapturingSink : public ReportSink {
 public:
  // Installs itself and keeps the sink it replaces, which the destructor puts back. Such sinks
  // must therefore be removed in the reverse order of their installation.
  TextCapturingSink() : previous_(SetReportSink(this)) {}
  ~TextCapturingSink() override { SetReportSink(previous_); }
  void Report(int group, int item) override {
    std::lock_guard<std::mutex> lock(lock_);
    reports.emplace_back(group, item);
    // The pending text is read while the report is being handled, because a later report may
    // replace it. The lock is needed since reports come from the worker threads.
    if (group == 100) texts.push_back(PendingMessage());
  }
  // Returns a copy made under the lock, so the caller can search it while further reports arrive.
  std::vector<std::pair<int, int>> Reports() {
    std::lock_guard<std::mutex> lock(lock_);
    return reports;
  }
  std::vector<std::string> Texts() {
    std::lock_guard<std::mutex> lock(lock_);
    return texts;
  }

 private:
  std::mutex lock_;
  std::vector<std::pair<int, int>> reports;
  std::vector<std::string> texts;
  // Must stay the last member: its initializer installs the sink, and from then on another thread
  // may call Report(), which needs the lock and both lists already constructed.
  ReportSink* previous_;
};

// Gives an empty string when getcwd() fails, for instance on a path too long for the buffer.
std::string CurrentDir() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST_F(PrintNetTest, AutomaticModeSendsBacksUpAndKeepsWhatFailedWithoutChangingDirectory) {
  namespace fs = std::filesystem;
  // The watched folder is kept apart from the test's main folder, so that the checks can tell
  // which of the two a file ends up in.
  const fs::path work = temp.File("work");
  fs::create_directories(work);
  const std::string plot = PlotOfPages(2);
  temp.Write("work/a.plt", plot);
  temp.Write("work/big.plt", PlotOfPages(100));
  temp.Write("work/notes.txt", "not a plot");
  temp.Write("work/z_refused.plt", PlotOfPages(2));
  // a.plt's two pages are done; the refused file's first page too, its last is refused.
  const std::string out = temp.File("machine");
  // big.plt uses up no entry because it is refused before sending. The script thus counts on a.plt
  // being sent before z_refused.plt.
  auto sim = Sim(port1, "done,done,done,refuse", 0, out);
  ASSERT_TRUE(Online1());

  TextCapturingSink reports;
  SetTestPageValues();
  g_outFilePath = work.string();
  // Short waits keep the test quick. Both are globals and are set to 3000 and 500 again once the
  // scan has ended.
  g_autoSendFileWaitMs = 20;
  g_autoSendIdleWaitMs = 20;
  g_autoSendMode = 1;
  int scansStarted = 0;
  dispatch->onScanStart = [&] { ++scansStarted; };
  // The current directory belongs to the whole process, so a scan thread that changed it would
  // move relative paths for the other threads too.
  const std::string cwd = CurrentDir();

  // One timer call starts the scan thread and arms the timer with a period of 500 ms.
  dispatch->OnTimer(IDT_AUTOSEND);  // the view's timer 1
  EXPECT_EQ(scansStarted, 1);
  EXPECT_EQ(timers.Period(IDT_AUTOSEND), 500);
  EXPECT_EQ(g_autoSendTimerOn, 1);
  // The refusal ends automatic mode, and with it the scan.
  ASSERT_TRUE(dispatch->WaitForScanThread(30000)) << "the scan hangs";
  g_autoSendFileWaitMs = 3000;
  g_autoSendIdleWaitMs = 500;

  EXPECT_EQ(CurrentDir(), cwd);
  EXPECT_EQ(g_autoSendMode, 0);
  EXPECT_FALSE(fs::exists(work / "a.plt"));
  // A sent file moves to the backup folder in the main folder with "br_" before its name. One that
  // failed moves to unPrintedFile inside the watched folder and keeps its name. In both cases the
  // content must be unchanged.
  EXPECT_EQ(temp.Read("brelunfileback/br_a.plt"), plot);
  EXPECT_TRUE(fs::exists(work / "notes.txt"));
  EXPECT_FALSE(fs::exists(work / "big.plt"));
  EXPECT_EQ(temp.Read("work/unPrintedFile/big.plt"), PlotOfPages(100));
  EXPECT_FALSE(fs::exists(work / "z_refused.plt"));
  EXPECT_EQ(temp.Read("work/unPrintedFile/z_refused.plt"), PlotOfPages(2));
  EXPECT_FALSE(fs::exists(work / "temp.plt"));
  EXPECT_FALSE(fs::exists(work / "temp_a.plt"));
  EXPECT_FALSE(fs::exists(temp.File("unPrintedFile")));  // never in the program's folder
  const auto texts = reports.Texts();
  // The table text has a %s where the path goes. The part before it serves as a prefix, and
  // rfind(savedAs, 0) == 0 below tests whether a text starts with it. Two such texts are due, for
  // big.plt and z_refused.plt.
  const std::string savedAs = GetUIText(9, 27).substr(0, GetUIText(9, 27).find("%s"));
  ASSERT_EQ(std::count_if(texts.begin(), texts.end(),
                          [&](const std::string& t) { return t.rfind(savedAs, 0) == 0; }),
            2) << ::testing::PrintToString(texts);
  EXPECT_NE(std::find(texts.begin(), texts.end(), savedAs + (work / "unPrintedFile/big.plt").string()),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), GetUIText(6, 15)), texts.end());
  const auto pairs = reports.Reports();
  // The same pair that a manual Print of 100 pages gives as a message; here it arrives as a
  // report.
  EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::make_pair(5, 1)), pairs.end());
  EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::make_pair(2, 0)), pairs.end());
  // This must be the last report of the scan, so nothing may be reported after it.
  EXPECT_EQ(pairs.back(), std::make_pair(2, 1));
  EXPECT_EQ(g_printState, kPrintIdle);
  EXPECT_EQ(g_waitingFiles, 0);
  // The machine got a.plt and the refused file, whose last page it refused.
  EXPECT_EQ(Received(out).size(), 4u);
  // Stops the timer armed by OnTimer(), so that it does not carry over into another test.
  KillAutoSendTimer();
}

TEST(AutoSendEndings, SevenEndingsExactly) {
  // Both letters of "hp2" may be in either case, but "plt" passes only as plt, PLT or Plt. The
  // check is therefore not a plain comparison without regard to case.
  for (const char* name : {"a.plt", "a.PLT", "a.Plt", "a.hp2", "a.HP2", "a.Hp2", "a.hP2"})
    EXPECT_TRUE(HasAutoSendEnding(name)) << name;
  // "a.pLT" and "a.PLt" are mixed spellings outside the list, "a.plt.txt" shows that only the end
  // of the name counts, and "plt" lacks the dot.
  for (const char* name : {"a.pLT", "a.hpg", "a.dxf", "a.plt.txt", "plt", "a.PLt"})
    EXPECT_FALSE(HasAutoSendEnding(name)) << name;
}

}  // namespace

namespace {

TEST_F(PrintNetTest, ExitDuringAutomaticModesWaitEndsTheScanWithinASecond) {
  namespace fs = std::filesystem;
  const fs::path work = temp.File("work");
  fs::create_directories(work);
  temp.Write("work/a.plt", PlotOfPages(2));
  auto sim = Sim(port1, "done", 0, temp.File("machine"));
  ASSERT_TRUE(Online1());
  SetTestPageValues();
  g_outFilePath = work.string();
  // The wait is three times the 1 second allowed below, so StopForClose() can pass only by cutting
  // it short.
  g_autoSendFileWaitMs = 3000;  // the machine's pace between files
  g_autoSendMode = 1;
  dispatch->OnTimer(IDT_AUTOSEND);
  // The backup copy appears once a.plt has been sent, which places the scan at or just before its
  // wait for the next file.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(temp.File("brelunfileback/br_a.plt")); }, 10000));
  const auto start = std::chrono::steady_clock::now();
  dispatch->StopForClose();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(dispatch->ScanThreadRunning());
  EXPECT_LT(took, std::chrono::seconds(1));
  std::printf("scan stop took %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  // OnTimer() had set this flag, and StopForClose() must clear it along with ending the thread.
  EXPECT_EQ(g_autoSendTimerOn, 0);
  g_autoSendMode = 0;
}

}  // namespace
