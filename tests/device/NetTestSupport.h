// Helpers of the network tests: a recording report sink, free loopback ports, the simulated
// machine as a child process, and one pass of a job without the send-job entry around it.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "settings/AppGlobals.h"
#include "device/net/NetDevice.h"
#include "settings/ReportChannel.h"
#include "device/net/SocketSender.h"
#include "platform/TcpSocket.h"

extern char** environ;

class RecordingSink : public ReportSink {
 public:
  void Report(int group, int item) override {
    std::lock_guard<std::mutex> lock(lock_);
    reports_.emplace_back(group, item);
  }
  int Count(int group, int item) const {
    std::lock_guard<std::mutex> lock(lock_);
    return static_cast<int>(std::count(reports_.begin(), reports_.end(), std::make_pair(group, item)));
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(lock_);
    reports_.clear();
  }
  // Reports of group 6 (transfer errors and cancels), in order.
  std::vector<int> Errors() const {
    std::lock_guard<std::mutex> lock(lock_);
    std::vector<int> items;
    for (auto& r : reports_)
      if (r.first == 6) items.push_back(r.second);
    return items;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::pair<int, int>> reports_;
};

inline bool WaitUntil(const std::function<bool()>& done, int ms = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// A loopback port nothing listens on at the moment.
inline int FreePort() {
  int s = TcpListen(0, 1);
  int port = TcpLocalPort(s);
  TcpClose(s);
  return port;
}

// The simulated machine, run as a child process.
class SimProcess {
 public:
  explicit SimProcess(std::vector<std::string> args) {
    args.insert(args.begin(), MACHINE_SIM_PATH);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, MACHINE_SIM_PATH, nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  ~SimProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The exit code, or -1 when it did not end in time (it is then killed).
  int Wait(int ms = 10000) {
    if (pid_ <= 0) return -1;
    int status = 0;
    bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, ms);
    if (!ended) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    exited_ = true;
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

// One pass of a job over port 1, without the cycle repetition around it.
inline int SendOnce(const std::string& jobPath) {
  g_sending = 1;
  int result = 0;
  {
    DeviceLease lease(1);
    std::FILE* job = std::fopen(jobPath.c_str(), "rb");
    if (lease.link() && job) result = SendFileBySocket(*lease.link(), job, jobPath);
    if (job) std::fclose(job);
  }
  g_sending = 0;
  return result;
}

inline std::string PageName(int i, bool whole = true) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%03d%s.plt", i, whole ? "" : "-part");
  return name;
}

// A page of about `size` bytes of plot text, ending in "PG;".
inline std::string Page(int number, std::size_t size) {
  std::string page = "IN;SP1;PU" + std::to_string(number) + ",0;";
  std::string strokes = "PD" + std::to_string(number % 9973) + ",40;PD13,4" + std::to_string(number % 10) + ";";
  while (strokes.size() < size) strokes += strokes;
  if (page.size() + 3 < size) page += strokes.substr(0, size - 3 - page.size());
  return page + "PG;";
}
