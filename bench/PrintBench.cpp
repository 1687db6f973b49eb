// BM_PrintCommand: from Print on the loaded benchmark marker (9 MB, 12 pages) to the first job
// byte at a machine on loopback, through the real listener, the send thread and the send-job
// entry, with the cut order off and on (argument 0/1). The counter chain_ms is the part spent
// on the user-interface thread (the output chain and the page writer) before the thread starts.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "app/JobDispatch.h"
#include "device/net/NetDevice.h"
#include "model/document/Document.h"
#include "model/pages/PageGlobals.h"
#include "model/plot/ModelGlobals.h"
#include "bench/BenchMachine.h"
#include "platform/TcpSocket.h"
#include "settings/AppGlobals.h"
#include "settings/ReportChannel.h"
#include "tests/support/MarkerGenerator.h"
#include "tests/support/TempFolder.h"

namespace {
using Clock = std::chrono::steady_clock;

// A machine that answers every page at once and notes when the first byte of a job came.
class PromptMachine {
 public:
  explicit PromptMachine(int port) : thread_([this, port] { Run(port); }) {}
  ~PromptMachine() {
    stop_ = true;
    thread_.join();
  }
  void Arm() {
    firstByte_ = Clock::time_point{};
    armed_ = true;
  }
  bool Got() const { return !armed_; }
  Clock::time_point FirstByte() const { return firstByte_; }

 private:
  void Run(int port) {
    const int s = ConnectAsMachine(port, stop_);
    if (s == kNoSocket) return;
    std::vector<char> buffer(1 << 20);
    char previous = 0;
    while (!stop_) {
      if (TcpWaitReadable(s, nullptr, 20) != TcpWait::kReady) continue;
      const long n = TcpRecv(s, buffer.data(), buffer.size());
      if (n <= 0) break;
      const char* p = buffer.data();
      const char* end = p + n;
      // The program's answer to the keep-alive is a frame, not job bytes.
      if (n >= 8 && static_cast<uint8_t>(p[0]) == 0xA5 && p[1] == 0x09) p += 8;
      if (p < end && armed_) {
        firstByte_ = Clock::now();
        armed_ = false;
      }
      for (; p < end; ++p) {
        if (previous == 'G' && *p == ';') TcpSendAll(s, kMachineDone, 8, 1000);
        previous = *p;
      }
    }
    TcpClose(s);
  }

  std::atomic<bool> stop_{false};
  std::atomic<bool> armed_{false};
  std::atomic<Clock::time_point> firstByte_{};
  std::thread thread_;
};

// Reports are answered at once, as a view would.
class QuietSink : public ReportSink {
 public:
  void Report(int, int) override {}
};

}  // namespace

static void BM_PrintCommand(benchmark::State& state) {
  TempFolder folder;
  g_currentDir = folder.path();
  QuietSink sink;
  ReportSink* previousSink = SetReportSink(&sink);
  g_viewScaleX = g_viewScaleY = 0.025f;
  g_visionFlag = 0;
  g_spType = 1;
  g_printType = 0;
  g_pageWidth = 60000;
  g_outputBaseName = "marker";
  folder.Write("marker.plt", GenerateMarkerHpgl());
  CBrelunsoft1Doc doc{CBRHPGLFile::NoSettings{}};
  doc.m_openDelay = std::chrono::milliseconds(0);
  if (!doc.OnOpenDocument(folder.File("marker.plt"))) state.SkipWithError("open failed");
  g_pageWidth = doc.m_maxX / 12 + 1;
  doc.UpdateModelExtents();
  g_pathOpt = static_cast<uint8_t>(state.range(0));

  g_netPort1 = [] {
    const int s = TcpListen(0, 1);
    const int port = TcpLocalPort(s);
    TcpClose(s);
    return port;
  }();
  g_netPort1Enabled = 1;
  g_netPort2Enabled = 0;
  StartDeviceListener(1);
  {
    PromptMachine machine(g_netPort1);
    while (g_deviceSocket1 == kNoSocket) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ViewSettings settings;
    settings.m_outputType = kOutputNetwork;
    PrintDispatch dispatch(doc, settings);
    double chainMs = 0;
    for (auto _ : state) {
      machine.Arm();
      const auto start = Clock::now();
      dispatch.OnFilePrint();
      const auto handedOver = Clock::now();
      while (!machine.Got()) std::this_thread::yield();
      state.SetIterationTime(std::chrono::duration<double>(machine.FirstByte() - start).count());
      chainMs += std::chrono::duration<double, std::milli>(handedOver - start).count();
      dispatch.WaitForSendThread();
    }
    state.counters["chain_ms"] = chainMs / static_cast<double>(state.iterations());
    state.counters["pages"] = g_pageCount.load();
    dispatch.StopForClose();
  }
  StopDeviceListeners();
  SetReportSink(previousSink);
  g_pathOpt = 0;
}
BENCHMARK(BM_PrintCommand)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
