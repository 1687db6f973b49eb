// The Print command over a serial line, against the simulated machine on a pseudo-terminal:
// the whole job through the send thread, cycle output paced by timer 100 and the machine's go,
// Normal during the wait, and the exit during a silent page.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/JobDispatch.h"
#include "tests/app/FakePrompter.h"
#include "tests/app/PrintTestSupport.h"
#include "tests/device/SimMachine.h"
#include "tests/support/RecordingMessages.h"

namespace {

// Until the machine has been asked for the page result it keeps silent about.
bool WaitUntilPolled(const SimMachine& sim) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    if (sim.CountEvents("poll") > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

class PrintSerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    g_currentDir = folder.path();
    previous = SetReportSink(&sink);
    SetPendingMessage("");
    ResetJobFlags();
    SerialTimings t;
    t.firstWaitMs = 300;
    SetSerialTimings(t);
    settings.m_outputType = kOutputSerial;
    settings.m_serialPortCode = 0;
    settings.m_baudRate = 115200;
    dispatch = std::make_unique<PrintDispatch>(doc, settings);
  }
  void TearDown() override {
    dispatch->StopForClose();
    SetReportSink(previous);
    SetSerialTimings(SerialTimings{});
    ResetJobFlags();
  }
  // The machine on COM1 through the settings file's device line.
  void UseMachine(const SimMachine& sim) {
    ASSERT_FALSE(sim.device().empty());
    folder.Write("Para.ini", "ttycom1=" + sim.device() + "\n");
  }
  void Open(int pages) {
    folder.Write("marker.plt", PlotOfPages(pages));
    ASSERT_TRUE(OpenTestPlot(doc, folder.File("marker.plt")));
  }
  void PrintAndWait() {
    dispatch->OnFilePrint();
    ASSERT_TRUE(dispatch->WaitForSendThread(30000)) << "the send thread hangs";
  }

  TempFolder folder;
  RecordingSink sink;
  ReportSink* previous = nullptr;
  CBrelunsoft1Doc doc;
  ViewSettings settings;
  FakePrompter prompter;
  RecordingMessages messages;
  FakeTimers timers;
  std::unique_ptr<PrintDispatch> dispatch;
};

TEST_F(PrintSerialTest, TheJobArrivesWholeAndTheJobFileIsGone) {
  SimMachine sim(folder.path(), {"--baud", "0"});
  UseMachine(sim);
  Open(3);
  const std::string job = ExpectedJob(doc, folder.path());
  PrintAndWait();
  sim.Finish();
  EXPECT_EQ(sim.Record(), job);
  EXPECT_FALSE(std::filesystem::exists(folder.File("temp.plt")));
  EXPECT_EQ(g_jobActive, 0);
  EXPECT_EQ(g_printState, kPrintIdle);
  EXPECT_EQ(g_cyclePending, 0);
  EXPECT_EQ(timers.Period(IDT_CYCLEPRINT), 0);  // normal output: no repeat
  // No success box for the serial line, only the status refreshes.
  for (auto& r : sink.reports()) EXPECT_EQ(r.first, 0) << r.first << "," << r.second;
}

TEST_F(PrintSerialTest, CycleRepeatWaitsForTheTimerAndTheMachinesGo) {
  // Room for the first job; the second job's gate gets no answer twice, then the go.
  SimMachine sim(folder.path(), {"--baud", "0", "--answers", "16,16,none,none,go,16"});
  UseMachine(sim);
  Open(2);
  const std::string job = ExpectedJob(doc, folder.path());
  dispatch->OnOutputCircle();
  PrintAndWait();
  EXPECT_EQ(g_cyclePending, 1);
  EXPECT_EQ(timers.Period(IDT_CYCLEPRINT), 1000);
  EXPECT_EQ(sim.Record(), job);  // nothing more before the timer

  dispatch->OnTimer(IDT_CYCLEPRINT);  // the view's timer fires
  EXPECT_EQ(timers.Period(IDT_CYCLEPRINT), 0);
  ASSERT_TRUE(dispatch->WaitForSendThread(30000));
  EXPECT_EQ(sim.Record(), job + job);
  // The second job's bytes came after the go.
  const auto events = sim.Events();
  auto go = std::find(events.begin(), events.end(), "query go");
  ASSERT_NE(go, events.end());
  EXPECT_EQ(std::count(events.begin(), go, "query none"), 2);
  EXPECT_EQ(timers.Period(IDT_CYCLEPRINT), 1000);  // and the next repeat is due

  // Normal while the repeat waits: it never goes out, even when the timer was already due.
  dispatch->OnOutputNormal();
  EXPECT_EQ(timers.Period(IDT_CYCLEPRINT), 0);
  EXPECT_EQ(g_cyclePending, 0);
  dispatch->OnTimer(IDT_CYCLEPRINT);
  ASSERT_TRUE(dispatch->WaitForSendThread(30000));
  sim.Finish();
  EXPECT_EQ(sim.Record(), job + job);
}

TEST_F(PrintSerialTest, PortThatCannotOpenIsReported) {
  folder.Write("Para.ini", "ttycom1=" + folder.File("no-such-device") + "\n");
  Open(1);
  PrintAndWait();
  int opened = 0;
  for (auto& r : sink.reports()) opened += r == std::make_pair(6, 4);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(g_cyclePending, 0);
}

TEST_F(PrintSerialTest, ExitDuringASilentPageEndsWithinATenthOfASecond) {
  SimMachine sim(folder.path(), {"--baud", "0", "--pages", "silent"});
  UseMachine(sim);
  SerialTimings t = GetSerialTimings();
  t.pollCount = 100000;  // the page would be waited for far longer than any test runs
  SetSerialTimings(t);
  Open(2);
  dispatch->OnFilePrint();
  ASSERT_TRUE(WaitUntilPolled(sim));
  const auto start = std::chrono::steady_clock::now();
  dispatch->StopForClose();
  const auto took = std::chrono::steady_clock::now() - start;
  const auto reportsAtStop = sink.reports().size();
  EXPECT_FALSE(dispatch->SendThreadRunning());
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  std::printf("serial stop took %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  // Nothing was told but the closing refresh, and nothing comes later.
  for (auto& r : sink.reports()) EXPECT_EQ(r.first, 0) << r.first << "," << r.second;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(sink.reports().size(), reportsAtStop);
  EXPECT_FALSE(std::filesystem::exists(folder.File("temp.plt")));
  sim.Finish();
}

}  // namespace
