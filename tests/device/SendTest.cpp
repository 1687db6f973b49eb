// Jobs sent to the simulated machine on loopback through the real listener and sender: pages
// byte for byte and in step with the results, refusals, machines that vanish, tails and empty
// pages, stale results, stops, and the limits for silent and non-reading machines.
#include <filesystem>
#include <fstream>
#include <future>

#include "app/JobDispatch.h"
#include "model/pages/PageGlobals.h"
#include "tests/device/NetFixture.h"

namespace {
// The send-job entry over the network, as the send thread calls it.
int SendJobOverNetwork(const std::string& job) {
  return print_serialusesocket(kOutputNetwork, job, 0, 0, 0, job);
}

class SendTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    out = temp.File("machine");
    StartDeviceListener(1);
  }
  void TearDown() override {
    g_cycleOutput = 0;
    NetTest::TearDown();
  }
  std::unique_ptr<SimProcess> Sim(const std::string& script, int pages, const std::string& folder,
                                  int keepAliveMs = 100) {
    return std::make_unique<SimProcess>(std::vector<std::string>{
        "--port", std::to_string(port1), "--out", folder, "--script", script, "--pages",
        std::to_string(pages), "--keepalive", std::to_string(keepAliveMs), "--timeout", "20000"});
  }
  std::string Received(const std::string& folder, const std::string& name) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Has(const std::string& folder, const std::string& name) {
    return std::filesystem::exists(folder + "/" + name);
  }
  std::string Events(const std::string& folder) { return Received(folder, "events.txt"); }
  // Waits until the simulated machine has connected and been accepted.
  void AwaitMachine() { ASSERT_TRUE(Online1()); }

  std::string out;
};

TEST_F(SendTest, AckedPagesArriveByteForByteEachAfterThePreviousResult) {
  std::vector<std::string> pages = {Page(1, 300), Page(2, 5000), Page(3, 40)};
  std::string job = WriteJob(pages[0] + pages[1] + pages[2]);
  g_pageCount = 3;
  auto sim = Sim("done+late=150+junk,done+split+coalesce,done", 3, out);
  AwaitMachine();
  EXPECT_EQ(SendJobOverNetwork(job), 1);
  EXPECT_EQ(sim->Wait(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Received(out, "page-00" + std::to_string(i + 1) + ".plt"), pages[i]);
  EXPECT_EQ(Events(out).find("early"), std::string::npos) << Events(out);
  EXPECT_EQ(Events(out).find("bad-frame"), std::string::npos);
  EXPECT_TRUE(sink.Errors().empty());
  EXPECT_EQ(g_printState, kPrintIdle);
}

TEST_F(SendTest, RefusalStopsTheJobAndIsReported) {
  std::string job = WriteJob(Page(1, 100) + Page(2, 100) + Page(3, 100) + Page(4, 100));
  g_cycleOutput = 1;  // a refusal also ends the cycle
  auto sim = Sim("done,refuse", 3, out);
  AwaitMachine();
  EXPECT_EQ(SendJobOverNetwork(job), 0);
  EXPECT_EQ(g_cycleRepeat, 0);
  EXPECT_EQ(sink.Errors(), std::vector<int>{16});
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  StopDeviceListener(1);
  sim->Wait();
  EXPECT_TRUE(Has(out, "page-002.plt"));
  EXPECT_FALSE(Has(out, "page-003.plt") || Has(out, "page-003-part.plt"));
}

TEST_F(SendTest, MachineClosingMidPageEndsTheJobAndTheNextMachineIsServed) {
  std::string big = Page(1, 8 << 20);
  std::string job = WriteJob(big + Page(2, 100));
  auto first = Sim("closeat=500", 2, out);
  AwaitMachine();
  EXPECT_EQ(SendJobOverNetwork(job), 0);  // no SIGPIPE: the test process lives on
  first->Wait();
  EXPECT_EQ(sink.Errors().at(0), 18);
  EXPECT_EQ(Received(out, "page-001-part.plt"), big.substr(0, 500));

  ASSERT_TRUE(WaitUntil([] { return g_deviceSocket1 == kNoSocket; }));  // the ended link is closed
  std::string second = temp.File("second");
  auto next = Sim("done", 2, second);
  AwaitMachine();
  EXPECT_EQ(SendJobOverNetwork(job), 1);
  EXPECT_EQ(next->Wait(), 0);
  EXPECT_EQ(Received(second, "page-001.plt"), big);
}

TEST_F(SendTest, TailsAndEmptyPagesNeverHangOrGetLost) {
  struct Case {
    const char* name;
    std::string job;
    int pageCount;  // what the page writer counted before it dropped empty pages
    int cycle;
    std::vector<std::string> files;  // what the machine must have received
  } cases[] = {
      {"one page without PG;", "IN;SP1;PD10,10;", 1, 0, {"page-001-part.plt"}},
      {"tail after the last PG;", Page(1, 50) + "SP0;", 1, 0, {"page-001.plt", "page-002-part.plt"}},
      {"page end across the sender's read block", std::string(65534, 'x') + "PG;" + Page(2, 50), 2, 0,
       {"page-001.plt", "page-002.plt"}},
      {"fewer pages than counted, waiting for the last", Page(1, 50) + Page(2, 50), 5, 1,
       {"page-001.plt", "page-002.plt"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folder = temp.File("case" + std::to_string(n++));
    std::string job = WriteJob(c.job);
    g_pageCount = c.pageCount;
    g_cycleOutput = c.cycle;
    auto sim = Sim("done", 0, folder);
    AwaitMachine();
    EXPECT_EQ(SendOnce(job), 1);
    g_cycleOutput = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    StopDeviceListener(1);  // closes the connection: the machine leaves
    sim->Wait();
    std::string all;
    for (auto& f : c.files) all += Received(folder, f);
    EXPECT_EQ(all, c.job);
    StartDeviceListener(1);
  }
  EXPECT_TRUE(sink.Errors().empty());
}

TEST_F(SendTest, BackToBackOnePageJobsWithInstantResultsNeverHang) {
  // In normal mode a job's result comes after its sender returned; the next job must not take it
  // as its own. Every tenth job has two pages and so waits for a result.
  auto sim = Sim("done", 0, out, 1000);
  AwaitMachine();
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    std::string text = Page(i, 60) + (i % 10 == 9 ? Page(i, 30) : "");
    expected += text;
    ASSERT_EQ(SendJobOverNetwork(WriteJob(text)), 1) << "job " << i;
  }
  StopDeviceListener(1);
  sim->Wait();
  std::string all;
  for (int i = 1; Has(out, PageName(i)); ++i) all += Received(out, PageName(i));
  EXPECT_EQ(all, expected);
  EXPECT_TRUE(sink.Errors().empty());
}

TEST_F(SendTest, SenderWaitingForASilentMachineCanBeStopped) {
  std::string job = WriteJob(Page(1, 100) + Page(2, 100));
  auto sim = Sim("silent", 0, out);
  AwaitMachine();
  auto result = std::async(std::launch::async, [&] { return SendJobOverNetwork(job); });
  ASSERT_TRUE(WaitUntil([&] { return Has(out, "page-001.plt"); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  StopDeviceSending();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_EQ(result.get(), 0);
  EXPECT_EQ(sink.Errors(), std::vector<int>{16});
  // The connection stays usable: the loop answers keep-alives again.
  EXPECT_EQ(g_deviceSocket1 != kNoSocket, true);
}

TEST_F(SendTest, LimitsEndJobsOnGoneMachinesOnly) {
  // A machine that sent keep-alives and then falls silent, and one that never reads: each ends
  // the job with its message once the (shortened) limit is over.
  g_deviceSilenceLimitMs = 300;
  g_sendStallLimitMs = 300;
  struct Case {
    const char* name;
    std::string job;
    std::vector<int> errors;
  } cases[] = {
      {"silent after keep-alives", Page(1, 100) + Page(2, 100), {20, 13}},
      {"never reads", Page(1, 32 << 20), {18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string job = WriteJob(c.job);
    int m = Connect(port1);
    ASSERT_TRUE(Online1());
    ASSERT_TRUE(SendBytes(m, {0xA5, 0x09, 0x04, 0x00, 0x00, 0x00, 0x00, 0xB2}));
    ASSERT_EQ(ReadBytes(m, 8), kKeepAliveAnswerText);
    auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(SendJobOverNetwork(job), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(300));
    EXPECT_EQ(sink.Errors(), c.errors);
    ASSERT_TRUE(WaitUntil([] { return g_deviceSocket1 == kNoSocket; }));  // the dead link is closed
    TcpClose(m);
    StopDeviceListener(1);
    sink.Clear();
    StartDeviceListener(1);
  }
}
}  // namespace

namespace {
TEST_F(NetTest, StateQueryAsksAgainWhileBusyAndJobExchangeAnswersKeepAlives) {
  StartDeviceListener(1);
  int m = Connect(port1);
  ASSERT_TRUE(Online1());
  const std::string query("\xA5\x0C\x04\x00\x00\x00\x00\xB2", 8);
  g_sending = 1;
  {
    DeviceLease lease(1);
    ASSERT_NE(lease.link(), nullptr);
    auto state = std::async(std::launch::async, [&] { return QueryDeviceState(*lease.link()); });
    EXPECT_EQ(ReadBytes(m, 8), query);
    SendBytes(m, {0xA5, 0x0D, 0x04, 0x00, 0x00, 0x00, 0x00, 0xB2});  // busy
    EXPECT_EQ(ReadBytes(m, 8), query);
    SendBytes(m, {0xA5, 0x0D, 0x04, 0x00, 0x00, 0x00, 0x01, 0xB2});  // ready
    EXPECT_EQ(state.get(), 1);
    EXPECT_EQ(g_printState, kPrintFilePrinting);

    auto exchange = std::async(std::launch::async, [&] { return DeviceSocketExchange(*lease.link()); });
    SendBytes(m, {0xA5, 0x09, 0x04, 0x00, 0x00, 0x00, 0x00, 0xB2, 0xA5, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0xB2});
    EXPECT_EQ(ReadBytes(m, 8), kKeepAliveAnswerText);
    EXPECT_EQ(exchange.get(), 100);
  }
  g_sending = 0;
  TcpClose(m);
}
}  // namespace
