// The Print command and the road of one job to the machine: the output chain on a copy of the
// model, the job file "temp.plt", the send thread and the send-job entry that hands the job to
// the serial or the socket sender, and cycle output. Plain logic without a window: the view
// owns one PrintDispatch, forwards its commands and timers to it and calls its close steps.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "device/net/NetDevice.h"
#include "model/document/Document.h"
#include "settings/Settings.h"

// The send-job entry. outputType 0 sends over the serial port portCode at baud, 1 over the
// network (the first enabled port, 1 before 2, whose machine is still connected when the
// connection is taken); jobPathText names the job in the copies the senders keep. Non-zero when
// the job went out. Other output types send nothing and give 0.
uint8_t print_serialusesocket(int outputType, const std::string& jobPath, int baud, int portCode,
                              long long fileSize, const std::string& jobPathText);

// The network half of the entry, for automatic mode: after the job, still holding the
// connection (whose loop would otherwise take the answer), waits for the machine's word on the
// whole job with DeviceSocketExchange. exchange receives 101 done, 100 refused, -1 otherwise.
uint8_t SendJobAndConfirm(const std::string& jobPath, const std::string& jobPathText, int& exchange);

// The connection of the first enabled network port, 1 before 2, whose machine is connected
// when it is taken; null when there is none. Holds the port's connection loop parked.
std::unique_ptr<DeviceLease> TakeDeviceConnection();

// Waits until a worker marks itself finished, serving the reports it waits on (a bare join
// would wait on a worker that waits on us), then joins it. timeoutMs < 0: as long as it takes.
// False on time-out, and the thread is left running.
bool WaitServingReports(std::thread& worker, const std::atomic<bool>& finished, int timeoutMs);
void RemoveFileQuietly(const std::string& path);

// The message boxes the senders' callers leave for the view.
extern const char kNoMachineText[];  // "没有设备连接，未监听到有效的设备！"
extern const char kJobSentText[];    // "文件发送成功！"

// A job file holds a page only when it has this many bytes or more (the page writer leaves
// shorter pages out).
constexpr long long kShortestJobBytes = 21;

enum class JobWriteResult { kWritten, kTooManyPages, kEmpty, kFailed };
// The output chain as Print runs it: a copy of the file's list is cleaned for output
// (PrepareOutputCopy) and the page writer writes the job at path, with the page limit. Too many
// pages: the writer has shown (5,1). Empty: the job holds no page. On anything but kWritten no
// job file is left at path.
JobWriteResult WriteJobFile(CBRHPGLFile& file, const std::string& path);

class PrintDispatch {
 public:
  // The view's document and settings; both outlive the dispatch. ui, when given, shows the wait
  // cursor while the job is written.
  PrintDispatch(CBrelunsoft1Doc& doc, const ViewSettings& settings, DocumentUi* ui = nullptr);
  // Runs the close steps when the view has not.
  ~PrintDispatch();
  PrintDispatch(const PrintDispatch&) = delete;
  PrintDispatch& operator=(const PrintDispatch&) = delete;

  // Print (57607), also run by the cycle timer: one job at a time; a Print while a job is
  // prepared or sent does nothing.
  void OnFilePrint();
  // Cycle output (32923) and normal output (32924); normal also stops a pending repeat.
  void OnOutputCircle();
  void OnOutputNormal();
  // The view's timers: IDT_CYCLEPRINT prints again while cycle output is on; IDT_AUTOSEND keeps
  // automatic mode going.
  void OnTimer(int id);

  // The close steps, before the report sinks go: stop a serial job, end automatic mode's scan
  // and wait for both threads while serving the reports they wait on.
  void StopForClose();
  // Waits for the send thread of the last job (serving reports meanwhile); true when none runs.
  // timeoutMs < 0 waits as long as it takes.
  bool WaitForSendThread(int timeoutMs = -1);
  bool SendThreadRunning() const;

  // The send thread's body, one job (public for the thread entry; not for other callers).
  void SendFileThread();

  // ---- automatic mode (AutoSend.cpp); nothing switches it on ----
  // Called when a scan starts: the view empties its job and shows the title (5,0).
  std::function<void()> onScanStart;
  // Timer IDT_AUTOSEND: the backup folder and working directory, then StartAutoSendScan.
  void OnAutoSendTimer();
  // Starts the scan thread when none runs and automatic mode is on; re-arms timer 1.
  void StartAutoSendScan();
  // The scan thread's body: passes over the working directory while automatic mode is on.
  void AutoSendScanThread();
  bool ScanThreadRunning() const;
  // Ends the scan within a second: the pass stops between files and its waits end.
  void StopAutoSendScan();
  bool WaitForScanThread(int timeoutMs = -1);

 private:
  CBrelunsoft1Doc& doc_;
  const ViewSettings& settings_;
  DocumentUi* ui_;
  std::thread sendThread_;
  std::atomic<bool> sendFinished_{true};
  std::thread scanThread_;
  std::atomic<bool> scanFinished_{true};
  std::atomic<bool> scanStop_{false};
};
