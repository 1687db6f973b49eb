// The simulated machine as a child process, and the serial tests' fixture.
#include "tests/device/SimMachine.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "settings/AppGlobals.h"

namespace {

// A file that cannot be opened reads as empty, so the record and log may be asked for before the
// machine has created them.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Starts the machine and waits for it to name its device on standard output. Any failure leaves
// device_ empty instead of throwing. The process id and counter keep the files of several machines
// in one folder apart.
SimMachine::SimMachine(const std::string& folder, const std::vector<std::string>& options) {
  static int counter = 0;
  const std::string tag = std::to_string(getpid()) + "-" + std::to_string(++counter);
  recordPath_ = folder + "/sim-record-" + tag;
  logPath_ = folder + "/sim-log-" + tag;
  std::vector<std::string> args{MACHINE_SIM_PATH, "serial", "--record",
                                recordPath_,      "--log",  logPath_};
  args.insert(args.end(), options.begin(), options.end());

  int out[2];
  // Both ends close on exec; only the copy that dup2 puts on standard output stays open in the
  // machine.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The machine goes when the test goes, even when the test dies.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the test died before prctl took effect, no death signal would come; the changed parent id
    // reveals that case.
    if (getppid() != parent) _exit(1);
    dup2(out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While this process held the write end, read would never report end of file for a machine that
  // died early.
  close(out[1]);
  if (pid_ < 0) {
    close(out[0]);
    return;
  }
  // "PTY <device>\n", within a few seconds even under a sanitizer.
  std::string line;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
    pollfd p{out[0], POLLIN, 0};
    // The short poll lets the loop check its deadline again; the line may also arrive in pieces,
    // hence the append below.
    if (poll(&p, 1, 100) <= 0) continue;
    char c[64];
    const ssize_t n = read(out[0], c, sizeof c);
    if (n <= 0) break;
    line.append(c, static_cast<std::size_t>(n));
  }
  close(out[0]);
  // For "PTY /dev/pts/5\n" the line end is at 14, so ten characters from position 4 are taken.
  if (line.rfind("PTY ", 0) == 0 && line.find('\n') != std::string::npos)
    device_ = line.substr(4, line.find('\n') - 4);
}

SimMachine::~SimMachine() { Stop(); }

void SimMachine::Stop() {
  // Makes a second call harmless, and keeps kill from getting -1, which would signal every process
  // it may reach.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

void SimMachine::Finish() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
    const auto events = Events();
    if (!events.empty() && events.back() == "closed") break;
    int status = 0;
    // A machine that ended by itself is reaped here; pid_ is cleared so that Stop neither signals
    // nor waits for that id again.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    usleep(10000);
  }
  Stop();
}

std::string SimMachine::Record() const { return ReadWhole(recordPath_); }

std::vector<std::string> SimMachine::Events() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadWhole(logPath_));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares whole lines: "poll" does not count "poll busy".
int SimMachine::CountEvents(const std::string& line) const {
  const auto events = Events();
  return static_cast<int>(std::count(events.begin(), events.end(), line));
}

// The seed sets the coordinates, so pages of equal size still differ. The size is a lower bound:
// for 20 and seed 1, the 7-byte start plus one 22-byte stroke gives 29, and the closing commands
// bring it to 65.
std::string MakePage(std::size_t bodyBytes, int seed) {
  std::string page = "IN;SP3;";
  int x = seed * 1000;
  while (page.size() < bodyBytes + 3) {
    page += "PU" + std::to_string(x) + "," + std::to_string(x / 2) + ";PD" +
            std::to_string(x + 400) + "," + std::to_string(x / 2 + 80) + ";";
    x += 37;
  }
  for (int i = 0; i < 10; ++i) page += "PU;";
  return page + "PU;PG;";
}

std::string MakeJob(const std::vector<std::size_t>& bodySizes) {
  std::string job;
  int seed = 1;
  for (std::size_t size : bodySizes) job += MakePage(size, seed++);
  return job;
}

// Bytes after the last "PG;" become a final piece, so the pieces joined always give the job back.
std::vector<std::string> SplitPages(const std::string& job) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t at = job.find("PG;"); at != std::string::npos; at = job.find("PG;", at + 3)) {
    pages.push_back(job.substr(start, at + 3 - start));
    start = at + 3;
  }
  if (start < job.size()) pages.push_back(job.substr(start));
  return pages;
}

int CountOpenDescriptors() {
  int count = 0;
  // The iterator's own descriptor is counted too, which cancels out when two counts are compared.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

void SerialFixture::SetUp() {
  ASSERT_FALSE(folder_.path().empty());
  g_currentDir = folder_.path();
  // Kept for TearDown, because sink_ dies with the fixture and must not stay installed.
  previous_ = SetReportSink(&sink_);
  SetPendingMessage("");
  g_printState = kPrintFilePrinting;
  g_autoSendMode = 0;
  g_cycleOutput = 0;
  g_cyclePending = 0;
  SerialTimings t;
  // Long enough for a machine on a loaded test host to answer, short enough to keep the
  // tests quick; the polls keep their real step.
  t.firstWaitMs = 300;
  t.replyWaitMs = 500;
  t.fullRetryMs = 100;
  SetSerialTimings(t);
}

void SerialFixture::TearDown() {
  SetReportSink(previous_);
  SetSerialTimings(SerialTimings{});
  g_cyclePending = 0;
  g_cycleOutput = 0;
}

int SerialFixture::SendJob(const std::string& device, const std::string& job, int baud) {
  folder_.Write("temp.plt", job);
  SerialPortRecord port;
  InitSerialPortRecord(port);
  // ASSERT_EQ would not compile in a function that returns a value, so a failed open is recorded
  // and the run goes on.
  EXPECT_EQ(OpenSerialPortDevice(port, device, baud), 1) << device;
  std::FILE* file = std::fopen(JobPath().c_str(), "rb");
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return -1;
  const int result = SendFileBySerial(port, file, JobPath());
  // The port is closed before returning, since Finish waits for the machine to log that closing.
  CloseSerialAndNotify(port);
  FreeSerialPortRecord(port);
  std::fclose(file);
  ResetSerialSentOffset();
  return result;
}

std::vector<std::string> SerialFixture::BackupFiles() const {
  std::vector<std::string> names;
  const std::string folder = folder_.File("brelunfileback");
  std::error_code ec;
  // With the error code, a folder that was never created gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    names.push_back(entry.path().string());
  // Directory order is unspecified. Sorted, "temp_20261231020509.plt" comes before its "_2"
  // sibling, as '.' is less than '_', so two pages saved in one second stay in order.
  std::sort(names.begin(), names.end());
  std::vector<std::string> contents;
  for (const auto& name : names) contents.push_back(ReadWhole(name));
  return contents;
}
