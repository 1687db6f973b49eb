// The socket sender. The job is read in large blocks and cut at each "PG;"; the bytes on the
// wire are exactly the job's, in order, so block sizes are not visible to the machine. Every
// failure path returns 0, clears the cycle repetition and tells the operator why.
#include "device/net/SocketSender.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "settings/AppGlobals.h"
#include "settings/ReportChannel.h"
#include "settings/TextTable.h"
#include "model/pages/PageGlobals.h"

namespace {
constexpr std::size_t kBlock = 64 * 1024;

// Index of the ";" of the next "G;" in data[from, size), or size when there is none; previous is
// the byte before data[0] (the end of the block before). "G" is rare in plot text, ";" is not.
std::size_t FindPageEnd(const char* data, std::size_t from, std::size_t size, char previous) {
  if (from == 0 && previous == 'G' && size > 0 && data[0] == ';') return 0;
  for (std::size_t i = from; i < size;) {
    const void* hit = std::memchr(data + i, 'G', size - i);
    if (!hit) break;
    std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    if (at + 1 < size && data[at + 1] == ';') return at + 1;
    i = at + 1;
  }
  return size;
}

bool SenderStopped(DeviceLink& link) {
  std::lock_guard<std::mutex> lock(link.lock);
  return link.stopSender || link.closing;
}

int LinkFailure(DeviceLink& link) {
  {
    std::lock_guard<std::mutex> lock(link.lock);
    link.dead = true;
  }
  g_deviceOnline1 = 0;
  ViewStatus(0, 1);
  ViewStatus(6, 18);
  g_cycleRepeat = 0;
  return 0;
}

int Stopped() {
  g_cycleRepeat = 0;
  g_printState = kPrintIdle;
  ViewStatus(0, 1);
  ViewStatus(6, 16);
  return 0;
}

int NoReply() {
  g_cycleRepeat = 0;
  ViewStatus(6, 13);
  g_printState = kPrintIdle;
  ViewStatus(0, 1);
  return 0;
}

// Name of the saved rest: the job's base name cut to 6 characters, "_", the local time, and
// the last 4 characters of the job path.
std::string RestFileName(const std::string& jobPath) {
  std::size_t slash = jobPath.find_last_of("\\/");
  std::string base = jobPath.substr(slash == std::string::npos ? 0 : slash + 1);
  std::size_t dot = base.find('.');
  if (dot != std::string::npos) base.resize(dot);
  if (base.size() > 6) base.resize(6);
  char stamp[32] = {};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
  std::string ending = jobPath.size() >= 4 ? jobPath.substr(jobPath.size() - 4) : jobPath;
  return base + "_" + stamp + ending;
}

// Copies the job from offset to its end into "unPrintedFile"; returns the path or "".
std::string SaveRest(std::FILE* job, long offset, const std::string& jobPath) {
  std::error_code ec;
  std::filesystem::path folder = UnprintedFolder();
  if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directories(folder, ec);
  std::string path = (folder / RestFileName(jobPath)).string();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return std::string();
  std::fseek(job, offset, SEEK_SET);
  std::vector<char> block(kBlock);
  bool ok = true;
  while (std::size_t n = std::fread(block.data(), 1, block.size(), job))
    ok = ok && std::fwrite(block.data(), 1, n, out) == n;
  ok = (std::fclose(out) == 0) && ok;
  return ok ? path : std::string();
}

int Refused(std::FILE* job, long offset, const std::string& jobPath) {
  g_cycleRepeat = 0;
  if (g_autoSendMode) {
    std::string text = GetUIText(6, 14);
    std::string saved = SaveRest(job, offset, jobPath);
    if (std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, saved);
    SetPendingMessage(text + GetUIText(6, 15));
    g_autoSendMode = 0;
    ViewStatus(100, 0);
  } else {
    ViewStatus(6, 16);
  }
  g_printState = kPrintIdle;
  ViewStatus(0, 1);
  return 0;
}

class JobSender {
 public:
  JobSender(DeviceLink& link, std::FILE* job, const std::string& jobPath)
      : link_(link), job_(job), jobPath_(jobPath), block_(kBlock) {}

  int Run() {
    g_pagesToSend = CountJobPages(job_);
    if (!DrainBeforeJob(link_)) return LinkFailure(link_);
    char previous = 0;
    long blockStart = 0;
    for (;;) {
      std::size_t n = std::fread(block_.data(), 1, block_.size(), job_);
      if (n == 0) break;
      std::size_t from = 0;
      const char* data = block_.data();
      // A page end is a ";" right after a "G", also across blocks.
      for (std::size_t at; (at = FindPageEnd(data, from, n, previous)) < n;) {
        std::size_t i = at + 1;
        if (!Send(data + from, i - from)) return failure_;
        from = i;
        pageStarted_ = false;
        long next = blockStart + static_cast<long>(i);
        if (g_pagesToSend <= 1) return LastPage(from, n, next);
        --g_pagesToSend;
        int r = WaitDeviceFrame(link_);
        if (r == -100) return Refused(job_, next, jobPath_);
        if (r != 1) return SenderStopped(link_) ? Stopped() : NoReply();
      }
      if (from < n && !Send(data + from, n - from)) return failure_;
      previous = data[n - 1];
      blockStart += static_cast<long>(n);
    }
    if (std::ferror(job_)) {
      ViewStatus(6, 2);
      g_cycleRepeat = 0;
      return 0;
    }
    return 1;
  }

 private:
  // Sends bytes of the job; false with failure_ set when they could not go out.
  bool Send(const char* data, std::size_t size) {
    if (size == 0) return true;
    if (!pageStarted_) {
      g_printState = kPrintFilePrinting;
      ViewStatus(0, 1);
      pageStarted_ = true;
    }
    for (;;) {
      std::size_t sent = 0;
      switch (TcpSendAll(link_.socket, data, size, g_sendStallLimitMs, &link_.wake, &sent)) {
        case TcpSend::kSent:
          return true;
        case TcpSend::kWoken:
          if (SenderStopped(link_)) {
            failure_ = Stopped();
            return false;
          }
          link_.wake.Drain();  // a wake meant for no one: go on with the rest
          data += sent;
          size -= sent;
          continue;
        case TcpSend::kFailed:
        case TcpSend::kStalled:
          break;
      }
      failure_ = LinkFailure(link_);
      return false;
    }
  }

  // The last page has gone out: the rest of the job follows it at once (a tail after the last
  // "PG;" is part of the job too). In normal mode the result is not waited for; it arrives
  // after the sender has returned and is owed to this job.
  int LastPage(std::size_t from, std::size_t n, long next) {
    if (from < n && !Send(block_.data() + from, n - from)) return failure_;
    while (std::size_t more = std::fread(block_.data(), 1, block_.size(), job_))
      if (!Send(block_.data(), more)) return failure_;
    if (!g_cycleOutput) {
      ++link_.owedResults;
      return 1;
    }
    int r = WaitDeviceFrame(link_);
    if (r == 1) return 1;
    if (r == -100) return Refused(job_, next, jobPath_);
    return SenderStopped(link_) ? Stopped() : NoReply();
  }

  DeviceLink& link_;
  std::FILE* job_;
  const std::string& jobPath_;
  std::vector<char> block_;
  bool pageStarted_ = false;
  int failure_ = 0;
};
}  // namespace

int CountJobPages(std::FILE* job) {
  std::fseek(job, 0, SEEK_SET);
  std::vector<char> block(kBlock);
  int pages = 0;
  char previous = 0;
  while (std::size_t n = std::fread(block.data(), 1, block.size(), job)) {
    const char* data = block.data();
    for (std::size_t at = 0; (at = FindPageEnd(data, at, n, previous)) < n; ++at) ++pages;
    previous = data[n - 1];
  }
  std::clearerr(job);
  std::fseek(job, 0, SEEK_SET);
  return pages;
}

int SendFileBySocket(DeviceLink& link, std::FILE* job, const std::string& jobPath) {
  std::fseek(job, 0, SEEK_SET);
  return JobSender(link, job, jobPath).Run();
}
