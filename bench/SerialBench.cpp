// The serial sender's speed against the simulated machine reading at 115200 baud: a 100 KB job
// of 5 pages. The figure that matters is the time over the job's own line time plus the
// protocol's prescribed waits, in per cent ("over_budget_pct").
#include <benchmark/benchmark.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settings/AppGlobals.h"
#include "settings/ReportChannel.h"
#include "device/serial/SerialSender.h"

namespace {

constexpr int kBaud = 115200;

// machine-sim beside the benchmarks in the build tree, or where BRELUN_MACHINE_SIM says.
std::string MachineSimPath() {
  if (const char* env = std::getenv("BRELUN_MACHINE_SIM")) return env;
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  const auto bench = std::filesystem::path(std::string(self, static_cast<std::size_t>(n)));
  return (bench.parent_path().parent_path() / "tools" / "machine-sim" / "machine-sim").string();
}

struct Sim {
  pid_t pid = -1;
  std::string device;
  ~Sim() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

bool StartSim(Sim& sim, const std::vector<std::string>& options) {
  int out[2];
  if (pipe(out) != 0) return false;
  std::vector<std::string> args{MachineSimPath(), "serial"};
  args.insert(args.end(), options.begin(), options.end());
  sim.pid = fork();
  if (sim.pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string line;
  char c[64];
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    const ssize_t n = read(out[0], c, sizeof c);
    if (n <= 0) break;
    line.append(c, static_cast<std::size_t>(n));
    if (line.find('\n') != std::string::npos) break;
  }
  close(out[0]);
  if (line.rfind("PTY ", 0) != 0 || line.find('\n') == std::string::npos) return false;
  sim.device = line.substr(4, line.find('\n') - 4);
  return true;
}

// Five pages framed as the page writer frames them, 100 KB in all.
std::string MakeJob() {
  std::string job;
  for (int page = 0; page < 5; ++page) {
    std::string body = "IN;SP3;";
    int x = page * 5000;
    while (body.size() < 20 * 1024 - 40) {
      body += "PU" + std::to_string(x) + "," + std::to_string(x / 3) + ";PD" +
              std::to_string(x + 250) + "," + std::to_string(x / 3 + 90) + ";";
      x += 41;
    }
    for (int i = 0; i < 10; ++i) body += "PU;";
    job += body + "PU;PG;";
  }
  return job;
}

void BM_SerialJob100KB5Pages(benchmark::State& state) {
  char pattern[] = "/tmp/brelun-serialbench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    state.SkipWithError("no temp folder");
    return;
  }
  const std::string folder = pattern;
  g_currentDir = folder;
  const std::string jobPath = folder + "/temp.plt";
  const std::string job = MakeJob();
  std::ofstream(jobPath, std::ios::binary) << job;
  SetSerialTimings(SerialTimings{});
  const SerialTimings t = GetSerialTimings();
  // Room of 16 units (64 KB): the job needs a second question.
  const int room = 16;
  const long questions = 1 + static_cast<long>((job.size() - 1) / (room * kSerialRoomUnit - 1));

  double lastOverPct = 0;
  for (auto _ : state) {
    Sim sim;
    if (!StartSim(sim, {"--baud", std::to_string(kBaud), "--answers", std::to_string(room)})) {
      state.SkipWithError("machine-sim did not start (build the machine-sim target)");
      break;
    }
    SerialPortRecord port;
    if (OpenSerialPortDevice(port, sim.device, kBaud) != 1) {
      state.SkipWithError("cannot open the simulated port");
      break;
    }
    std::FILE* file = std::fopen(jobPath.c_str(), "rb");
    const auto start = std::chrono::steady_clock::now();
    const int result = SendFileBySerial(port, file, jobPath);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fclose(file);
    CloseSerialPort(port);
    if (result != 1) {
      state.SkipWithError("the job was not sent");
      break;
    }
    state.SetIterationTime(seconds);
    // The job's bytes and the questions on the wire, the first wait, and for each later
    // question the round trip of one line feed and one room byte. The machine answers each
    // page at once, so it makes no poll step necessary.
    const double byteTime = 11.0 / kBaud;
    const double budget = static_cast<double>(job.size() + questions) * byteTime +
                          t.firstWaitMs / 1000.0 + (questions - 1) * 2 * byteTime;
    lastOverPct = (seconds / budget - 1.0) * 100.0;
  }
  state.counters["over_budget_pct"] = lastOverPct;
  state.counters["job_bytes"] = static_cast<double>(job.size());
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_SerialJob100KB5Pages)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
