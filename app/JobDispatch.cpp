// The Print command, its send thread and the send-job entry. Print runs the output chain on a
// copy of the document's list, so the model keeps its labels for the view and a later save;
// the job goes out only when the page writer wrote it whole and it holds a page. The send thread
// belongs to the view, which waits for it (serving its reports) before the next job and at exit.
#include "app/JobDispatch.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/PrintSettings.h"
#include "app/Prompter.h"
#include "app/RunLog.h"
#include "device/net/NetDevice.h"
#include "device/net/SocketSender.h"
#include "device/serial/SerialPort.h"
#include "device/serial/SerialSender.h"
#include "model/pages/PageGlobals.h"
#include "model/pages/PageWriter.h"
#include "settings/AppGlobals.h"
#include "settings/ReportChannel.h"

const char kNoMachineText[] = "没有设备连接，未监听到有效的设备！";
const char kJobSentText[] = "文件发送成功！";

namespace {

long long FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? -1 : static_cast<long long>(size);
}

uint8_t SendOverSerial(const std::string& jobPath, int baud, int portCode,
                       const std::string& jobPathText) {
  std::FILE* job = std::fopen(jobPath.c_str(), "rb");
  if (!job) {
    ViewStatus(6, 2);
    return 0;
  }
  SerialPortRecord port;
  InitSerialPortRecord(port);
  if (OpenSerialPortByName(port, portCode, baud) != 1) {
    FreeSerialPortRecord(port);
    std::fclose(job);
    if (g_autoSendMode) {
      g_autoSendMode = 0;
      ViewStatus(6, 3);
    } else {
      ViewStatus(6, 4);
    }
    return 0;
  }
  // One call sends the whole rest of the job: the sender asks the machine for room again
  // whenever its buffer is full.
  const int result = SendFileBySerial(port, job, jobPathText);
  CloseSerialAndNotify(port);
  FreeSerialPortRecord(port);
  ResetSerialSentOffset();
  std::fclose(job);
  return result != 0 ? 1 : 0;
}

uint8_t SendOverNetwork(const std::string& jobPath, const std::string& jobPathText,
                        int* exchange = nullptr) {
  g_sending = 1;
  int result = 0;
  {
    std::unique_ptr<DeviceLease> lease = TakeDeviceConnection();
    if (!lease) {
      g_sending = 0;
      g_autoSendMode = 0;
      SetPendingMessage(kNoMachineText);
      ViewStatus(100, 0);
      return 0;
    }
    if (g_cycleOutput) g_cycleRepeat = 1;
    AppendRunLog("开始调用print_serialusesocket()");
    do {
      std::FILE* job = std::fopen(jobPath.c_str(), "rb");
      if (!job) {
        ViewStatus(6, 2);
        result = 0;
        break;
      }
      result = SendFileBySocket(*lease->link(), job, jobPathText);
      std::fclose(job);
    } while (g_cycleRepeat == 1 && g_cycleOutput);
    g_cycleRepeat = 0;  // it lives for one job
    if (exchange) *exchange = result != 0 ? DeviceSocketExchange(*lease->link()) : -1;
  }
  g_sending = 0;
  g_printState = kPrintIdle;
  ResetSerialSentOffset();
  ViewStatus(0, 1);
  return result != 0 ? 1 : 0;
}

}  // namespace

void RemoveFileQuietly(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

std::unique_ptr<DeviceLease> TakeDeviceConnection() {
  // The machine counts only when it is still there as the connection is taken: a port whose
  // machine has just left gives way to the other one.
  for (int port = 1; port <= 2; ++port) {
    const bool enabled = port == 1 ? g_netPort1Enabled != 0 : g_netPort2Enabled != 0;
    if (!enabled) continue;
    auto lease = std::make_unique<DeviceLease>(port);
    if (lease->link()) return lease;
  }
  return nullptr;
}

bool WaitServingReports(std::thread& worker, const std::atomic<bool>& finished, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (worker.joinable() && !finished) {
    if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= until) return false;
    ServeWaitingReports();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (worker.joinable()) worker.join();
  return true;
}

JobWriteResult WriteJobFile(CBRHPGLFile& file, const std::string& path) {
  PatternList copy;
  file.CopyPatterns(nullptr, &copy);
  PrepareOutputCopy(file, copy);
  const PageWriterOptions options = PageWriterOptions::FromProgram();
  if (!WritePages(file, path, &copy, true, false, options)) {
    RemoveFileQuietly(path);
    return options.pageCount > 99 ? JobWriteResult::kTooManyPages : JobWriteResult::kFailed;
  }
  // A model without a line writes nothing the machine could cut: no page of the job file
  // reaches the shortest page the writer keeps.
  const long long size = FileSize(path);
  if (size < 0) return JobWriteResult::kFailed;
  if (size < kShortestJobBytes) {
    RemoveFileQuietly(path);
    return JobWriteResult::kEmpty;
  }
  return JobWriteResult::kWritten;
}

uint8_t SendJobAndConfirm(const std::string& jobPath, const std::string& jobPathText, int& exchange) {
  exchange = -1;
  return SendOverNetwork(jobPath, jobPathText, &exchange);
}

uint8_t print_serialusesocket(int outputType, const std::string& jobPath, int baud, int portCode,
                              long long /*fileSize*/, const std::string& jobPathText) {
  switch (outputType) {
    case kOutputSerial:
      return SendOverSerial(jobPath, baud, portCode, jobPathText);
    case kOutputNetwork:
      return SendOverNetwork(jobPath, jobPathText);
    default:
      return 0;  // no transport for it
  }
}

PrintDispatch::PrintDispatch(CBrelunsoft1Doc& doc, const ViewSettings& settings, DocumentUi* ui)
    : doc_(doc), settings_(settings), ui_(ui) {}

PrintDispatch::~PrintDispatch() { StopForClose(); }

void PrintDispatch::OnFilePrint() {
  if (g_autoSendMode) {
    PromptTable(9, 19, PromptButtons::Ok, PromptIcon::Error, 9, 20);
    return;
  }
  // One job at a time: the menu, the tool bar and the cycle timer all come here.
  if (g_jobActive.exchange(1) != 0) return;
  // The last job's thread may still be handing in its closing report.
  WaitForSendThread();
  const std::string path = InCurrentDir("temp.plt");
  // A job file left from before never goes out in place of this one.
  RemoveFileQuietly(path);
  if (!doc_.CanSave()) {
    PromptTable(9, 21, PromptButtons::Ok, PromptIcon::Warning, 9, 20);
    g_jobActive = 0;
    return;
  }
  const int outputType = settings_.m_outputType;
  if (outputType != kOutputSerial && outputType != kOutputNetwork) {
    PromptTable(9, 18, PromptButtons::Ok, PromptIcon::Error, 9, 20);
    g_jobActive = 0;
    return;
  }
  ResumeSerialSending();

  JobWriteResult written;
  {
    if (ui_) ui_->BeginWaitCursor();
    written = WriteJobFile(doc_.GetPlotFile(), path);
    if (ui_) ui_->EndWaitCursor();
  }
  if (written != JobWriteResult::kWritten) {
    RemoveFileQuietly(path);
    // The page writer has shown (5,1) for too many pages itself.
    if (written == JobWriteResult::kEmpty) PromptTable(8, 0, PromptButtons::Ok, PromptIcon::Warning);
    if (written == JobWriteResult::kFailed) PromptTable(6, 2, PromptButtons::Ok, PromptIcon::Error);
    g_jobActive = 0;
    return;
  }
  g_printState = kPrintFilePrinting;
  g_waitingFiles = 1;
  sendFinished_ = false;
  sendThread_ = std::thread([this] { SendFileThread(); });
}

void PrintDispatch::SendFileThread() {
  ViewStatus(0, 1);
  const std::string path = InCurrentDir("temp.plt");
  const long long size = FileSize(path);
  const int outputType = settings_.m_outputType;
  if (outputType == kOutputNetwork) {
    g_printState = kPrintFilePrinting;
    if (print_serialusesocket(kOutputNetwork, path, settings_.m_wirelessBaud,
                              settings_.m_wirelessNum, size, path) != 0) {
      SetPendingMessage(kJobSentText);
      ViewStatus(100, 0);
    }
  } else {
    auto sendOnce = [&] {
      const bool sent = print_serialusesocket(outputType, path, settings_.m_baudRate,
                                              settings_.m_serialPortCode, size, path) != 0;
      if (sent && outputType == kOutputSerial && g_cycleOutput) {
        // The repeat starts from the user-interface thread; the sender asks the machine for
        // its go first.
        g_cyclePending = 1;
        SetViewTimer(IDT_CYCLEPRINT, 1000);
      } else {
        g_cyclePending = 0;
      }
    };
    if (!g_autoSendMode) {
      sendOnce();
    } else {
      print_serialusesocket(outputType, path, settings_.m_baudRate, settings_.m_serialPortCode,
                            size, path);
      if (!g_autoSendMode)
        sendOnce();
      else
        g_cyclePending = 0;
    }
  }
  RemoveFileQuietly(path);
  g_jobActive = 0;
  g_printState = kPrintIdle;
  g_waitingFiles = 0;
  ViewStatus(0, 1);
  sendFinished_ = true;
}

void PrintDispatch::OnOutputCircle() {
  g_cycleOutput = 1;
  ViewStatus(0, 1);
}

void PrintDispatch::OnOutputNormal() {
  g_cycleOutput = 0;
  g_cyclePending = 0;
  // A repeat that was already due must not go out after the operator stopped the cycle.
  KillViewTimer(IDT_CYCLEPRINT);
  ViewStatus(0, 1);
}

void PrintDispatch::OnTimer(int id) {
  if (id == IDT_CYCLEPRINT) {
    KillViewTimer(IDT_CYCLEPRINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (g_cycleOutput) OnFilePrint();
  } else if (id == IDT_AUTOSEND) {
    OnAutoSendTimer();
  }
}

bool PrintDispatch::SendThreadRunning() const { return sendThread_.joinable() && !sendFinished_; }

bool PrintDispatch::WaitForSendThread(int timeoutMs) {
  return WaitServingReports(sendThread_, sendFinished_, timeoutMs);
}

void PrintDispatch::StopForClose() {
  StopSerialSending();
  StopAutoSendScan();
  WaitForSendThread();
  WaitForScanThread();
}
