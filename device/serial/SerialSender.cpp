// SendFileBySerial and its backups. Every wait is bounded and watches the line, so an
// unplugged adapter or a silent machine ends the job with a message instead of a hang, and
// the waits for a page result start only when the page can have left the wire.
#include "device/serial/SerialSender.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "settings/AppGlobals.h"
#include "settings/ReportChannel.h"
#include "settings/TextTable.h"
#include "platform/ProgramFolder.h"

std::atomic<int> g_cyclePending{0};
std::atomic<long long> g_serialSentOffset{0};

namespace {

// Set by StopSerialSending; every wait of the line in use looks at it.
std::atomic<bool> g_serialStop{false};

using Clock = std::chrono::steady_clock;

std::mutex g_timingsLock;
SerialTimings g_timings;

// Bytes handed to write() at once: small enough that a cancel from the machine is seen
// within a tenth of a second at 115200 baud.
constexpr std::size_t kChunk = 1024;

std::string FormatWithText(const std::string& text, const std::string& arg) {
  const auto at = text.find("%s");
  if (at == std::string::npos) return text;
  return text.substr(0, at) + arg + text.substr(at + 2);
}

bool EnsureFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST) {
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  return false;
}

// The file name of a path, after its last '/' (or '\', for names that came from Windows).
std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAllTo(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

// The entries of the working directory of the automatic-mode pass, as the pass counts them.
void CountWaitingFiles() {
  const std::string folder = AutoSendPassFolder();
  if (folder.empty()) return;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  int count = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") ++count;
  }
  ::closedir(dir);
  g_waitingFiles = count;
}

enum class Result { kOk, kCancel, kNoReply, kStopped };

class Sender {
 public:
  Sender(SerialPortRecord& port, const std::string& jobPath, std::vector<char> job)
      : port_(port),
        line_(port.line),
        jobPath_(jobPath),
        job_(std::move(job)),
        t_(GetSerialTimings()) {}

  int Run();

 private:
  bool Write(unsigned char byte) { return WriteSerialPort(port_, &byte, 1); }
  // Everything waiting in the input queue; false when the port failed.
  bool ReadWaiting(std::vector<unsigned char>& out);
  // Until the bytes written so far have left the wire: tcdrain for real ports, and never
  // before their line time at the port's rate (write() on Linux returns once queued).
  bool WaitLineFree();
  // Waits for input until the deadline: 1 input, 0 none, -1 port failed.
  int WaitInputUntil(Clock::time_point deadline);

  Result Gate();
  Result AskRoomAgain();
  Result WaitPageResult();

  int NoReply(int item, const std::string& arg = {});
  int NoReplyForPage(std::size_t pageBegin, std::size_t pageEnd);
  int Cancelled(std::size_t resumeAt);

  SerialPortRecord& port_;
  SerialLine& line_;
  std::string jobPath_;
  std::vector<char> job_;
  SerialTimings t_;
  long budget_ = 0;    // bytes that may still go before the next question
  long capacity_ = 0;  // the room of the last answer, in bytes
};

bool Sender::ReadWaiting(std::vector<unsigned char>& out) {
  out.clear();
  unsigned char buffer[256];
  for (;;) {
    const long n = ReadSerialPort(port_, buffer, sizeof buffer);
    if (n < 0) return false;
    if (n == 0) return true;
    out.insert(out.end(), buffer, buffer + n);
  }
}

bool Sender::WaitLineFree() {
  if (!line_.Drain()) return false;
  const auto left = line_.LineFreeAt() - Clock::now();
  if (left <= Clock::duration::zero()) return true;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1;
  return line_.SleepWatching(static_cast<int>(ms));
}

int Sender::WaitInputUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return line_.WaitReadable(left > 0 ? static_cast<int>(left) : 0);
}

int Sender::Run() {
  g_serialSentOffset = 0;
  // The pages still to go, from the job itself: the page writer leaves empty pages out, so
  // the page count of the model can be more than the job holds.
  std::vector<std::size_t> pageEnds;  // index just past each "PG;"
  for (std::size_t i = 2; i < job_.size(); ++i)
    if (job_[i] == ';' && job_[i - 1] == 'G' && job_[i - 2] == 'P') pageEnds.push_back(i + 1);
  std::size_t pagesLeft = pageEnds.size();

  // The question and the room byte.
  if (!Write(kSerialQuery)) return NoReply(13);
  if (!line_.SleepWatching(t_.firstWaitMs)) return NoReply(13);
  std::vector<unsigned char> reply;
  if (!ReadWaiting(reply) || reply.empty()) return NoReply(13);
  // Signed on the wire: 0x80 and above are no room, like 0.
  const unsigned char room = reply.front();
  if (room == 0 || room >= 0x80) {
    if (g_serialStop) return 0;
    ViewStatus(6, 10);
    return 0;
  }
  capacity_ = room * kSerialRoomUnit;
  budget_ = capacity_ - 1;

  if (g_cyclePending) {
    switch (Gate()) {
      case Result::kOk:
        break;
      case Result::kCancel:
        if (g_serialStop) return 0;
        ViewStatus(6, 16);
        return 0;
      case Result::kStopped:
        return 0;
      case Result::kNoReply:
        return NoReply(13);
    }
  }

  std::size_t pos = 0;
  std::size_t pageBegin = 0;
  std::size_t nextEnd = 0;  // index into pageEnds
  std::vector<unsigned char> waiting;
  while (pos < job_.size()) {
    if (g_serialStop) return 0;
    if (budget_ <= 0) {
      switch (AskRoomAgain()) {
        case Result::kOk:
          break;
        case Result::kCancel:
          return Cancelled(pos);
        case Result::kStopped:
        case Result::kNoReply:
          return NoReply(13);
      }
    }
    // A cancel from the machine that came in while the bytes went out.
    if (!ReadWaiting(waiting)) return NoReply(13);
    if (std::find(waiting.begin(), waiting.end(), kSerialCancel) != waiting.end())
      return Cancelled(pos);

    std::size_t end = std::min(job_.size(), pos + kChunk);
    end = std::min(end, pos + static_cast<std::size_t>(budget_));
    if (nextEnd < pageEnds.size()) end = std::min(end, pageEnds[nextEnd]);
    if (!WriteSerialPort(port_, job_.data() + pos, end - pos)) return NoReply(13);
    budget_ -= static_cast<long>(end - pos);
    pos = end;
    g_serialSentOffset = static_cast<long long>(pos);

    if (nextEnd < pageEnds.size() && pos == pageEnds[nextEnd]) {
      ++nextEnd;
      // In automatic mode the status line shows how many files still wait in the folder.
      if (g_autoSendMode) CountWaitingFiles();
      g_printState = kPrintWaiting;
      // The machine does not answer the last page.
      if (pagesLeft > 1) {
        --pagesLeft;
        switch (WaitPageResult()) {
          case Result::kOk:
            WriteSerialBackup(SerialBackupFolder(), jobPath_, job_.data() + pageBegin,
                              pos - pageBegin);
            g_printState = kPrintFilePrinting;
            break;
          case Result::kCancel:
            return Cancelled(pos);
          case Result::kStopped:
          case Result::kNoReply:
            return NoReplyForPage(pageBegin, pos);
        }
      } else {
        pagesLeft = 0;
      }
      pageBegin = pos;
    }
  }
  // Sent means it has left the line: a port that fails before that has not sent the job.
  if (!WaitLineFree()) return NoReply(13);
  g_serialSentOffset = 0;
  return 1;
}

Result Sender::Gate() {
  // A line feed every step until the machine says go or cancel; the operator can end it by
  // switching cycle output off, and a failed port ends it too.
  std::vector<unsigned char> bytes;
  for (;;) {
    if (!g_cycleOutput || g_serialStop) return Result::kStopped;
    if (!Write(kSerialQuery)) return Result::kNoReply;
    const auto stepEnd = Clock::now() + std::chrono::milliseconds(t_.pollStepMs);
    for (;;) {
      const int r = WaitInputUntil(stepEnd);
      if (r < 0) return Result::kNoReply;
      if (r == 0) break;
      if (!ReadWaiting(bytes)) return Result::kNoReply;
      for (unsigned char b : bytes) {
        if (b == kSerialDone) return Result::kOk;
        if (b == kSerialCancel) return Result::kCancel;
      }
    }
  }
}

Result Sender::AskRoomAgain() {
  std::vector<unsigned char> bytes;
  for (;;) {
    if (!WaitLineFree()) return Result::kNoReply;
    // Bytes that came meanwhile are late answers, unless one is a cancel.
    if (!ReadWaiting(bytes)) return Result::kNoReply;
    if (std::find(bytes.begin(), bytes.end(), kSerialCancel) != bytes.end()) return Result::kCancel;
    if (!Write(kSerialQuery)) return Result::kNoReply;
    const auto deadline =
        std::max(Clock::now(), line_.LineFreeAt()) + std::chrono::milliseconds(t_.replyWaitMs);
    const int r = WaitInputUntil(deadline);
    if (r <= 0) return Result::kNoReply;
    if (!ReadWaiting(bytes) || bytes.empty()) return Result::kNoReply;
    const unsigned char room = bytes.front();
    if (room != 0 && room < 0x80) {
      capacity_ = room * kSerialRoomUnit;
      budget_ = capacity_ - 1;
      return Result::kOk;
    }
    // Full for now: the machine is still working through what it has.
    if (!line_.SleepWatching(t_.fullRetryMs)) return Result::kNoReply;
  }
}

Result Sender::WaitPageResult() {
  if (!WaitLineFree()) return Result::kNoReply;
  std::vector<unsigned char> bytes;
  int polls = 0;
  // The result usually comes right as the last byte is through: one step's grace before
  // the first poll.
  int r = WaitInputUntil(Clock::now() + std::chrono::milliseconds(t_.pollStepMs));
  for (;;) {
    if (r < 0) return Result::kNoReply;
    if (r == 0) {
      if (polls >= t_.pollCount) return Result::kNoReply;
      if (!Write(kSerialQuery)) return Result::kNoReply;
      ++polls;
      r = WaitInputUntil(std::max(Clock::now(), line_.LineFreeAt()) +
                         std::chrono::milliseconds(t_.pollStepMs));
      continue;
    }
    if (!ReadWaiting(bytes)) return Result::kNoReply;
    for (unsigned char b : bytes) {
      if (b == kSerialDone) return Result::kOk;
      if (b == kSerialCancel) return Result::kCancel;
    }
    // Any other byte: the machine is alive and busy. Its silence is counted afresh, so a
    // long page on a busy machine is not taken for a dead line.
    polls = 0;
    r = WaitInputUntil(Clock::now() + std::chrono::milliseconds(t_.otherByteWaitMs));
  }
}

int Sender::NoReply(int item, const std::string& arg) {
  if (g_serialStop) return 0;  // stopped for the exit: nothing to tell
  if (g_autoSendMode) {
    g_autoSendMode = 0;
    if (item == 13) item = 12;
  }
  SetPendingMessage(FormatWithText(GetUIText(6, item), arg));
  ViewStatus(100, 0);
  return 0;
}

int Sender::NoReplyForPage(std::size_t pageBegin, std::size_t pageEnd) {
  if (g_serialStop) return 0;
  // The page the machine did not answer is kept, and the message names the copy; without a
  // copy the message is the one that names no file.
  const std::string saved = WriteSerialBackup(SerialBackupFolder(), jobPath_,
                                              job_.data() + pageBegin, pageEnd - pageBegin);
  if (saved.empty()) return NoReply(13);
  const bool wasAuto = g_autoSendMode.exchange(0) != 0;
  std::string text = FormatWithText(GetUIText(6, 17), saved);
  if (wasAuto) text += GetUIText(6, 15);
  SetPendingMessage(text);
  ViewStatus(100, 0);
  return 0;
}

int Sender::Cancelled(std::size_t resumeAt) {
  if (g_serialStop) return 0;
  // Bytes still queued for the machine are of no use to it now.
  line_.Purge(false, true);
  if (!g_autoSendMode) {
    ViewStatus(6, 16);
    return 0;
  }
  // Automatic mode: the unsent rest of the job, from the end of the page that was going out,
  // is kept under "unPrintedFile" and the mode ends.
  g_autoSendMode = 0;
  auto pageEndAt = [&](std::size_t i) {
    return i >= 3 && job_[i - 1] == ';' && job_[i - 2] == 'G' && job_[i - 3] == 'P';
  };
  std::size_t from = resumeAt;
  if (from > 0 && !pageEndAt(from)) {
    while (from < job_.size() && !pageEndAt(from)) ++from;
  }
  const std::string folder = UnprintedFolder();
  std::string saved;
  if (EnsureFolder(folder))
    saved = WriteSerialBackup(folder, jobPath_, job_.data() + from, job_.size() - from);
  ::unlink(jobPath_.c_str());
  SetPendingMessage(FormatWithText(GetUIText(6, 14), saved) + GetUIText(6, 15));
  ViewStatus(100, 0);
  return 0;
}

}  // namespace

SerialTimings GetSerialTimings() {
  std::lock_guard<std::mutex> lock(g_timingsLock);
  return g_timings;
}

void SetSerialTimings(const SerialTimings& timings) {
  std::lock_guard<std::mutex> lock(g_timingsLock);
  g_timings = timings;
}

void ResetSerialSentOffset() { g_serialSentOffset = 0; }

std::string SerialBackupFolder() { return InCurrentDir("brelunfileback"); }

std::string SerialBackupName(const std::string& jobPath, std::time_t when) {
  const std::string name = BaseName(jobPath);
  const auto dot = name.find_last_of('.');
  std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  if (stem.size() > 6) {
    std::size_t cut = 6;
    // Never cut a UTF-8 character in two: a file name must stay a valid one.
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
  }
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  if (std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local) == 0) stamp[0] = '\0';
  const std::string tail = name.size() > 4 ? name.substr(name.size() - 4) : name;
  return stem + "_" + stamp + tail;
}

std::string WriteSerialBackup(const std::string& folder, const std::string& jobPath,
                              const char* bytes, std::size_t count) {
  if (!EnsureFolder(folder)) return {};
  const std::string name = SerialBackupName(jobPath, std::time(nullptr));
  const std::size_t tailSize = std::min<std::size_t>(4, BaseName(jobPath).size());
  const std::string head = name.substr(0, name.size() - tailSize);
  const std::string tail = name.substr(name.size() - tailSize);
  for (int n = 1; n < 10000; ++n) {
    const std::string candidate = n == 1 ? name : head + "_" + std::to_string(n) + tail;
    const std::string path = JoinPath(folder, candidate);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    const bool ok = WriteAllTo(fd, bytes, count);
    if (::close(fd) != 0 || !ok) {
      ::unlink(path.c_str());
      return {};
    }
    return path;
  }
  return {};
}

int SendFileBySerial(SerialPortRecord& port, std::FILE* job, const std::string& jobPath) {
  std::vector<char> bytes;
  char buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, job);
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (n < sizeof buffer) break;
  }
  if (std::ferror(job)) {
    ViewStatus(6, 2);
    return 0;
  }
  if (g_serialStop) return 0;
  port.line.WatchStop(&g_serialStop);
  Sender sender(port, jobPath, std::move(bytes));
  const int result = sender.Run();
  port.line.WatchStop(nullptr);
  return result;
}

void StopSerialSending() { g_serialStop = true; }
void ResumeSerialSending() { g_serialStop = false; }
bool SerialSendingStopped() { return g_serialStop; }
