// The listeners and connection loops on loopback: who is shown online, the keep-alive answer,
// one machine per port, failures reported once and retried, no descriptor leaks, and stops
// that never deadlock with a worker blocked in a report.
#include <dirent.h>

#include "tests/device/NetFixture.h"

namespace {
constexpr std::initializer_list<uint8_t> kKeepAlive = {0xA5, 0x09, 0x04, 0x00, 0x00, 0x00, 0x00, 0xB2};

TEST_F(NetTest, MachineConnectsIsAnsweredAndGoesOffline) {
  StartDeviceListener(1);
  int m = Connect(port1);
  ASSERT_NE(m, kNoSocket);
  ASSERT_TRUE(Online1());
  EXPECT_EQ(g_deviceIp1.Get(), "127.0.0.1");
  EXPECT_GE(sink.Count(0, 1), 1);
  ASSERT_TRUE(SendBytes(m, kKeepAlive));
  EXPECT_EQ(ReadBytes(m, 8), kKeepAliveAnswerText);
  int refreshes = sink.Count(0, 1);
  TcpClose(m);
  ASSERT_TRUE(WaitUntil([] { return g_deviceOnline1 == 0 && g_deviceSocket1 == kNoSocket; }));
  EXPECT_EQ(g_deviceIp1.Get(), "0.0.0.0");
  EXPECT_TRUE(WaitUntil([&] { return sink.Count(0, 1) > refreshes; }));
  EXPECT_TRUE(sink.Errors().empty());
}

TEST_F(NetTest, ValidFramesShowTheMachineByEnabledPorts) {
  // Both ports on, machine on port 2: it is shown as port 1's. Neither on: answered, nothing
  // shown.
  struct Case {
    int port1Enabled, port2Enabled;
    const char* ip1;
    int online1, online2;
  } cases[] = {{1, 1, "127.0.0.1", 1, 0}, {0, 0, "0.0.0.0", 0, 1}};
  int port2 = FreePort();
  g_netPort2 = port2;
  for (const Case& c : cases) {
    g_netPort2Enabled = 1;
    StartDeviceListener(2);
    int accepted = sink.Count(0, 1);
    int m = Connect(port2);
    ASSERT_TRUE(WaitUntil([&] { return g_deviceOnline2 == 1 && sink.Count(0, 1) > accepted; }));
    g_deviceIp1.Set("0.0.0.0");
    g_deviceOnline1 = 0;
    g_netPort1Enabled = c.port1Enabled;
    g_netPort2Enabled = c.port2Enabled;
    int refreshes = sink.Count(0, 1);
    ASSERT_TRUE(SendBytes(m, kKeepAlive));
    EXPECT_EQ(ReadBytes(m, 8), kKeepAliveAnswerText);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(g_deviceIp1.Get(), c.ip1);
    EXPECT_EQ(g_deviceOnline1, c.online1);
    EXPECT_EQ(g_deviceOnline2, c.online2);
    EXPECT_EQ(sink.Count(0, 1) > refreshes, c.port1Enabled || c.port2Enabled);
    TcpClose(m);
    StopDeviceListener(2);
  }
}

TEST_F(NetTest, SecondMachineWaitsInTheBacklogUntilTheFirstLeaves) {
  StartDeviceListener(1);
  int first = Connect(port1);
  ASSERT_TRUE(Online1());
  int second = Connect(port1);
  ASSERT_NE(second, kNoSocket);
  ASSERT_TRUE(SendBytes(second, kKeepAlive));
  EXPECT_EQ(ReadBytes(second, 8, 300), "");
  TcpClose(first);
  EXPECT_EQ(ReadBytes(second, 8), kKeepAliveAnswerText);
  EXPECT_EQ(g_deviceIp1.Get(), "127.0.0.1");
  TcpClose(second);
}

TEST_F(NetTest, ListenFailuresAreReportedOnceAndRetried) {
  struct Case {
    const char* name;
    bool occupy;  // else the port number is out of range until fixed
  } cases[] = {{"port in use", true}, {"port 0", false}, {"port 70000", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int before = sink.Count(6, 18);
    int port = FreePort();
    int blocker = c.occupy ? TcpListen(static_cast<uint16_t>(port), 1) : kNoSocket;
    g_netPort1 = c.occupy ? port : (std::string(c.name) == "port 0" ? 0 : 70000);
    StartDeviceListener(1);
    ASSERT_TRUE(WaitUntil([&] { return sink.Count(6, 18) > before; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(450));  // several retries
    EXPECT_EQ(sink.Count(6, 18), before + 1);
    TcpClose(blocker);
    g_netPort1 = port;
    ASSERT_TRUE(WaitUntil([&] {
      int m = Connect(port);
      TcpClose(m);
      return m != kNoSocket;
    }));
    StopDeviceListener(1);
  }
}

int OpenDescriptors() {
  int count = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++count;
    closedir(d);
  }
  return count;
}

TEST_F(NetTest, ConnectionsAndRestartsLeaveNoOpenDescriptors) {
  StartDeviceListener(1);
  ASSERT_TRUE(WaitUntil([&] {
    int m = Connect(port1);
    TcpClose(m);
    return m != kNoSocket;
  }));
  ASSERT_TRUE(WaitUntil([&] { return sink.Count(0, 1) >= 2 && g_deviceOnline1 == 0; }));
  int before = OpenDescriptors();
  for (int i = 0; i < 1000; ++i) {
    int m = Connect(port1);
    ASSERT_NE(m, kNoSocket);
    ASSERT_TRUE(WaitUntil([] { return g_deviceSocket1 != kNoSocket; }));
    TcpClose(m);
    ASSERT_TRUE(WaitUntil([] { return g_deviceSocket1 == kNoSocket; }));
  }
  for (int i = 0; i < 20; ++i) {
    StartDeviceListener(1);  // stops the running one first
    int m = Connect(port1);
    if (i % 2) {
      ASSERT_TRUE(Online1());  // stopped with a machine connected
    }
    TcpClose(m);
  }
  ASSERT_TRUE(WaitUntil([] { return g_deviceSocket1 == kNoSocket && g_deviceOnline1 == 0; }));
  EXPECT_EQ(OpenDescriptors(), before);
}

// A view whose thread is the test's: worker reports wait until it runs them.
class ViewOnThisThread : public QueuedReportSink {
 public:
  std::atomic<int> handled{0};
  std::atomic<int> queued{0};

 protected:
  void Handle(int, int) override { ++handled; }
  void Notify() override { ++queued; }
};

TEST_F(NetTest, StopOnTheViewThreadServesTheReportAWorkerWaitsOn) {
  ViewOnThisThread view;
  SetReportSink(&view);
  StartDeviceListener(1);
  int m = Connect(port1);
  ASSERT_NE(m, kNoSocket);
  ASSERT_TRUE(WaitUntil([&] { return view.queued > 0; }));  // the listener is blocked in (0,1)
  StopDeviceListener(1);                                    // would deadlock if it only joined
  EXPECT_GE(view.handled, 1);
  EXPECT_EQ(g_deviceSocket1, kNoSocket);
  TcpClose(m);
  SetReportSink(&sink);
}
}  // namespace
