// The Print command in the window, offscreen: the frame's Print action sends the loaded job to
// the simulated machine through the real listener, the view's report sink and its prompter; the
// output commands carry their check marks; the close function waits for the send thread.
#include <QCoreApplication>
#include <QThread>

#include <filesystem>
#include <fstream>

#include "app/CommandRegistry.h"
#include "app/JobDispatch.h"
#include "app/MenuTables.h"
#include "app/PrintCommands.h"
#include "tests/app/FrameFixture.h"
#include "tests/app/PrintTestSupport.h"
#include "tests/device/NetTestSupport.h"

namespace {

// Runs the window's events until done() or the time is up.
bool RunEventsUntil(const std::function<bool()>& done, int ms = 20000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

TEST_F(FrameTest, PrintCommandSendsTheLoadedJobToTheMachine) {
  CMainFrame& f = MakeFrame();
  PrintDispatch* dispatch = ViewPrintDispatch(View());
  ASSERT_NE(dispatch, nullptr);
  // Three pages of the view's page width (no machine selected: 60000).
  std::string plot = "IN;SP3;";
  for (int p = 0; p < 3; ++p) {
    const std::string a = std::to_string(p * 60000 + 500), b = std::to_string(p * 60000 + 4500);
    plot += "PU" + a + ",500;PD" + b + ",500," + b + ",4500," + a + ",4500," + a + ",500;";
  }
  folder.Write("three.plt", plot);
  ASSERT_TRUE(View().OpenPlotFile(folder.File("three.plt")));
  ASSERT_EQ(g_pageCount, 3);
  const std::string job = ExpectedJob(*doc, folder.path());

  View().m_settings.m_outputType = kOutputNetwork;
  g_netPort1 = FreePort();
  g_netPort1Enabled = 1;
  g_netPort2Enabled = 0;
  StartDeviceListener(1);
  const std::string out = folder.File("machine");
  SimProcess sim({"--port", std::to_string(g_netPort1.load()), "--out", out, "--script", "done",
                  "--pages", "3", "--keepalive", "100", "--timeout", "20000"});
  ASSERT_TRUE(RunEventsUntil([] { return g_deviceSocket1 != kNoSocket; }));

  EXPECT_TRUE(f.Registry().State(cmd::kFilePrint).enabled);
  EXPECT_TRUE(f.Registry().State(cmd::kOutputNormal).checked);
  EXPECT_FALSE(f.Registry().State(cmd::kOutputCircle).checked);
  ASSERT_TRUE(f.RunCommand(cmd::kFilePrint));
  ASSERT_TRUE(RunEventsUntil([&] { return !dispatch->SendThreadRunning(); })) << "the job hangs";
  EXPECT_EQ(sim.Wait(), 0);

  std::vector<std::string> received;
  for (int i = 1; std::filesystem::exists(out + "/" + PageName(i)); ++i) {
    std::ifstream in(out + "/" + PageName(i), std::ios::binary);
    received.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(received, JobPages(job));
  // The success box went through the view's report sink to the prompter.
  ASSERT_FALSE(prompter.asked.empty());
  EXPECT_EQ(prompter.asked.back().text, kJobSentText);
  EXPECT_FALSE(std::filesystem::exists(folder.File("temp.plt")));
  EXPECT_EQ(g_printState, kPrintIdle);

  ASSERT_TRUE(f.RunCommand(cmd::kOutputCircle));
  EXPECT_TRUE(f.Registry().State(cmd::kOutputCircle).checked);
  EXPECT_FALSE(f.Registry().State(cmd::kOutputNormal).checked);
  ASSERT_TRUE(f.RunCommand(cmd::kOutputNormal));
  EXPECT_EQ(g_cycleOutput, 0);
  StopDeviceListeners();
}

TEST_F(FrameTest, SerialCycleRepeatArmsTheViewsTimerAndNormalStopsIt) {
  MakeFrame();
  PrintDispatch* dispatch = ViewPrintDispatch(View());
  ASSERT_NE(dispatch, nullptr);
  // A send thread's timer call reaches the view's timer on the window's thread.
  std::thread worker([] { SetViewTimer(IDT_CYCLEPRINT, 1000); });
  worker.join();
  ASSERT_TRUE(RunEventsUntil([&] { return View().IsViewTimerActive(IDT_CYCLEPRINT); }, 2000));
  g_cycleOutput = 1;
  dispatch->OnOutputNormal();
  EXPECT_FALSE(View().IsViewTimerActive(IDT_CYCLEPRINT));
}

}  // namespace
