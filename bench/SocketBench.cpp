// BM_SocketJob: a 5 MB job of 50 pages through the real listener and socket sender to a
// simulated machine on loopback that answers each page at once. The time reported is the
// job's time minus the 50 ms sleep before each wait for a page result (the machines' pace),
// so the bytes per second show what the program itself adds; the machine side records the
// gap between its page result and the first byte of the next page.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "settings/AppGlobals.h"
#include "device/net/NetDevice.h"
#include "device/net/SocketSender.h"
#include "bench/BenchMachine.h"
#include "platform/TcpSocket.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kPages = 50;
constexpr std::size_t kPageBytes = 100 * 1024;

// The machine: reads pages, answers each "PG;" at once, measures result-to-next-page gaps.
class InstantMachine {
 public:
  explicit InstantMachine(int port) : thread_([this, port] { Run(port); }) {}
  ~InstantMachine() {
    stop_ = true;
    thread_.join();
  }
  double MaxGapBeyondSleepUs() const { return maxGapUs_.load() - 50000.0; }
  double MeanGapBeyondSleepUs() const { return gaps_ ? sumGapUs_.load() / gaps_ - 50000.0 : 0.0; }
  void ResetGaps() {
    maxGapUs_ = 0;
    sumGapUs_ = 0;
    gaps_ = 0;
  }

 private:
  void Run(int port) {
    const int s = ConnectAsMachine(port, stop_);
    if (s == kNoSocket) return;
    std::vector<char> buffer(1 << 20);
    char previous = 0;
    int pages = 0;
    bool gapOpen = false;
    Clock::time_point answered;
    while (!stop_) {
      if (TcpWaitReadable(s, nullptr, 50) != TcpWait::kReady) continue;
      long n = TcpRecv(s, buffer.data(), buffer.size());
      if (n <= 0) break;
      const char* p = buffer.data();
      const char* end = p + n;
      while (p < end) {
        if (static_cast<uint8_t>(*p) == 0xA5 && end - p >= 8) {  // the program's keep-alive answer
          p += 8;
          continue;
        }
        if (gapOpen) {
          double us = std::chrono::duration<double, std::micro>(Clock::now() - answered).count();
          maxGapUs_ = std::max(maxGapUs_.load(), us);
          sumGapUs_ = sumGapUs_.load() + us;
          ++gaps_;
          gapOpen = false;
        }
        // A page ends at "G;"; "G" is the rarer byte to look for.
        const char* semi = nullptr;
        if (previous == 'G' && *p == ';') {
          semi = p;
        } else {
          for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, 'G', end - q)));) {
            if (q + 1 < end && q[1] == ';') {
              semi = q + 1;
              break;
            }
            ++q;
          }
        }
        if (!semi) {
          previous = end[-1];
          break;
        }
        previous = ';';
        p = semi + 1;
        {
          TcpSendAll(s, kMachineDone, 8, 1000);
          answered = Clock::now();
          gapOpen = ++pages % kPages != 0;  // the next job's first page is not this job's gap
        }
      }
    }
    TcpClose(s);
  }

  std::atomic<bool> stop_{false};
  std::atomic<double> maxGapUs_{0}, sumGapUs_{0};
  std::atomic<int> gaps_{0};
  std::thread thread_;
};

std::string MakeJob() {
  std::string job;
  for (int p = 0; p < kPages; ++p) {
    std::string page = "IN;SP1;";
    while (page.size() + 3 < kPageBytes) page += "PD" + std::to_string((page.size() * 7) % 99991) + ",4000;";
    job += page + "PG;";
  }
  return job;
}

void BM_SocketJob(benchmark::State& state) {
  int probe = TcpListen(0, 1);
  int port = TcpLocalPort(probe);
  TcpClose(probe);
  g_netPort1 = port;
  g_netPort1Enabled = 1;
  StartDeviceListener(1);
  std::string job = MakeJob();
  std::string path = "/tmp/brelun-socketbench-" + std::to_string(port) + ".plt";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(job.data(), 1, job.size(), out);
  std::fclose(out);
  {
    InstantMachine machine(port);
    while (g_deviceOnline1 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    double maxGap = 0, meanGap = 0;
    for (auto _ : state) {
      machine.ResetGaps();
      auto start = Clock::now();
      g_sending = 1;
      int result = 0;
      {
        DeviceLease lease(1);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (lease.link()) result = SendFileBySocket(*lease.link(), file, path);
        std::fclose(file);
      }
      g_sending = 0;
      double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (result != 1) state.SkipWithError("job not sent");
      state.SetIterationTime(seconds - (kPages - 1) * 0.050);
      maxGap = std::max(maxGap, machine.MaxGapBeyondSleepUs());
      meanGap += machine.MeanGapBeyondSleepUs() / static_cast<double>(state.max_iterations);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(job.size()));
    state.counters["max_gap_beyond_sleep_us"] = maxGap;
    state.counters["mean_gap_beyond_sleep_us"] = meanGap;
  }
  StopDeviceListener(1);
  std::remove(path.c_str());
}
BENCHMARK(BM_SocketJob)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
}  // namespace
