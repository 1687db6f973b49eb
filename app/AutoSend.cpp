// Automatic mode: timer 1, the scan thread and its passes. The working directory is always
// named by its path: the process's current directory never changes, because the run log, the
// settings and the font library rely on it. During a pass the job files and "unPrintedFile" are
// under the working directory; the per-page backups and the "br_" copies in the backup folder.
#include "app/AutoSend.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/JobDispatch.h"
#include "app/PrintSettings.h"
#include "device/serial/SerialSender.h"
#include "model/document/Document.h"
#include "model/pages/PageGlobals.h"
#include "platform/ProgramFolder.h"
#include "settings/AppGlobals.h"
#include "settings/ReportChannel.h"
#include "settings/TextTable.h"

SharedText g_workDir{""};
SharedText g_backupDir{""};
std::mutex g_autoSendLock;
std::atomic<int> g_autoSendFileWaitMs{3000};
std::atomic<int> g_autoSendIdleWaitMs{500};

namespace fs = std::filesystem;

namespace {

bool Running(const std::atomic<bool>& stop) { return !stop && g_autoSendMode != 0; }

// Sleeps ms, or less once the pass is to end.
void PassSleep(int ms, const std::atomic<bool>& stop) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (Running(stop) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool CopyOver(const std::string& from, const std::string& to) {
  std::error_code ec;
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

// A name in folder that is not taken: name, then name_2, name_3, ... before the ending.
std::string FreeName(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (!fs::exists(folder / name, ec)) return (folder / name).string();
  const auto dot = name.find_last_of('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ending = dot == std::string::npos ? "" : name.substr(dot);
  for (int n = 2;; ++n) {
    const fs::path candidate = folder / (stem + "_" + std::to_string(n) + ending);
    if (!fs::exists(candidate, ec)) return candidate.string();
  }
}

// Moves the source file into "unPrintedFile" under the working directory and tells the
// operator where it is.
void KeepUnprinted(const std::string& source, const std::string& name) {
  std::error_code ec;
  const fs::path folder = UnprintedFolder();
  fs::create_directories(folder, ec);
  const std::string target = FreeName(folder, name);
  fs::rename(source, target, ec);
  if (ec) {
    // Another file system: copy, then remove the source.
    ec.clear();
    if (fs::copy_file(source, target, ec) && !ec) RemoveFileQuietly(source);
  }
  SetPendingMessage(FormatText(GetUIText(9, 27), target));
  ViewStatus(100, 0);
}

// Sends one plot file of the working directory; true when the machine took the whole job.
bool SendPlotFile(const ViewSettings& settings, const fs::path& work, const std::string& name) {
  const std::string source = (work / name).string();
  const std::string jobPath = (work / "temp.plt").string();
  const std::string copyPath = (work / ("temp_" + name)).string();
  CopyOver(source, jobPath);
  CopyOver(source, copyPath);

  CBrelunsoft1Doc doc;
  bool sent = false;
  if (doc.OnOpenDocument(copyPath)) {
    // Pages of the border table need panel widths, which only an open through the view sets.
    const bool tableWithoutPanels = g_visionFlag == 1 && g_panelWidths[0] <= 0;
    if (g_pageCount > 99 || tableWithoutPanels) {
      ViewStatus(5, 1);
      RemoveFileQuietly(jobPath);
    } else {
      const JobWriteResult written = WriteJobFile(doc.GetPlotFile(), jobPath);
      if (written == JobWriteResult::kEmpty) ViewStatus(8, 0);
      if (written == JobWriteResult::kFailed) ViewStatus(6, 2);
      if (written == JobWriteResult::kWritten) {
        g_printState = kPrintFilePrinting;
        g_jobActive = 1;
        const int type = settings.m_outputType;
        const bool network = type == kOutputNetwork;
        std::error_code ec;
        const auto size = fs::file_size(jobPath, ec);
        const long long bytes = ec ? 0 : static_cast<long long>(size);
        if (network) {
          int exchange = -1;
          sent = SendJobAndConfirm(jobPath, jobPath, exchange) != 0;
          if (sent && exchange != 101) {
            // The machine did not confirm the whole job.
            sent = false;
            g_autoSendMode = 0;
            SetPendingMessage(GetUIText(6, 15));
            ViewStatus(100, 0);
          }
        } else {
          sent = print_serialusesocket(type, jobPath, settings.m_baudRate, settings.m_serialPortCode,
                                       bytes, jobPath) != 0;
        }
        g_jobActive = 0;
      }
    }
  }
  if (sent) {
    CopyOver(source, (fs::path(g_backupDir.Get()) / ("br_" + name)).string());
    RemoveFileQuietly(source);
  } else {
    KeepUnprinted(source, name);
  }
  RemoveFileQuietly(jobPath);
  RemoveFileQuietly(copyPath);
  return sent;
}

}  // namespace

bool HasAutoSendEnding(const std::string& name) {
  if (name.size() < 4) return false;
  const std::string tail = name.substr(name.size() - 4);
  static const char* const kEndings[] = {".plt", ".PLT", ".Plt", ".hp2", ".HP2", ".Hp2", ".hP2"};
  return std::any_of(std::begin(kEndings), std::end(kEndings),
                     [&](const char* ending) { return tail == ending; });
}

void RunAutoSendPass(const ViewSettings& settings, const std::atomic<bool>& stop) {
  std::lock_guard<std::mutex> lock(g_autoSendLock);
  const fs::path work = g_workDir.Get();
  std::vector<std::string> names;
  std::error_code ec;
  if (!work.empty()) {
    for (fs::directory_iterator it(work, ec), end; !ec && it != end; it.increment(ec))
      names.push_back(it->path().filename().string());
  }
  // Oldest name first is what an operator dropping numbered files expects; the order a folder
  // lists its entries in is arbitrary.
  std::sort(names.begin(), names.end());
  SetAutoSendPassFolder(work.string());

  const int count = static_cast<int>(names.size());
  for (int i = 0; i < count && Running(stop); ++i) {
    const std::string& name = names[i];
    g_waitingFiles = count - i;
    g_printState = kPrintFileReading;
    ViewStatus(0, 1);
    const fs::path path = work / name;
    if (fs::is_directory(path, ec) || !fs::is_regular_file(path, ec)) continue;
    if (!HasAutoSendEnding(name)) continue;
    // The pass's own copies.
    if (name == "temp.plt" || name.rfind("temp_", 0) == 0) continue;
    ViewStatus(2, 0);
    SendPlotFile(settings, work, name);
    PassSleep(g_autoSendFileWaitMs, stop);
  }

  g_waitingFiles = 0;
  SetAutoSendPassFolder("");
  ViewStatus(2, 1);
  g_printState = kPrintIdle;
}

// ---- the view's side: timer 1 and the scan thread ----

void PrintDispatch::OnAutoSendTimer() {
  const std::string backup = SerialBackupFolder();
  g_backupDir.Set(backup);
  std::error_code ec;
  fs::create_directories(backup, ec);
  g_workDir.Set(g_outFilePath);
  StartAutoSendScan();
}

void PrintDispatch::StartAutoSendScan() {
  KillAutoSendTimer();
  if (!ScanThreadRunning() && g_autoSendMode) {
    if (scanThread_.joinable()) scanThread_.join();  // it has finished
    if (onScanStart) onScanStart();
    scanStop_ = false;
    scanFinished_ = false;
    ResumeSerialSending();
    scanThread_ = std::thread([this] { AutoSendScanThread(); });
  }
  ArmAutoSendTimer(500);
}

void PrintDispatch::AutoSendScanThread() {
  while (Running(scanStop_)) {
    RunAutoSendPass(settings_, scanStop_);
    PassSleep(g_autoSendIdleWaitMs, scanStop_);
  }
  scanFinished_ = true;
}

bool PrintDispatch::ScanThreadRunning() const { return scanThread_.joinable() && !scanFinished_; }

void PrintDispatch::StopAutoSendScan() {
  scanStop_ = true;
  KillAutoSendTimer();
}

bool PrintDispatch::WaitForScanThread(int timeoutMs) {
  return WaitServingReports(scanThread_, scanFinished_, timeoutMs);
}
