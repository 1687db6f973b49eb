// Reports from worker threads to the view. A worker never opens a window: it passes a
// (group, item) pair and waits until the view has handled it. The pairs:
//   (0,0) re-layout the view, (0,1) refresh the status line and tray tip,
//   (2,b) enable (b = 1) or disable the frame's control bar,
//   (100,-) show the text stored beforehand with SetPendingMessage,
//   any other (g,i) show the text (g,i) of the text table.
// The application installs a sink that runs the report on the user-interface thread; tests
// install a recording fake that answers at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // Called on the worker's thread; returns when the report has been handled (or dropped).
  virtual void Report(int group, int item) = 0;
};

// A sink for a view that lives on one thread (the thread that creates the sink). A worker's
// report is queued and the worker waits until the view's thread has run it; a report made on
// the view's thread runs at once. Because the queue is ours, a stop issued on the view's thread
// can run the waiting reports itself while it waits for a worker (ServeWaitingReports), so the
// two never wait on each other.
class QueuedReportSink : public ReportSink {
 public:
  QueuedReportSink();
  // Drops what still waits (see Close) before the sink goes.
  ~QueuedReportSink() override;
  void Report(int group, int item) override;
  // Retires the sink: reports that wait are released unhandled, later ones return at once, the
  // channel gets `replacement` if this sink is still the installed one, and the call returns
  // when no report is on its way into this sink any more. A thread such as a listener may still
  // report while the sink is being taken down; it must not be left waiting on a queue nobody
  // serves. A subclass closes in its own destructor, before its part goes, since a worker inside
  // Report still calls Notify.
  void Close(ReportSink* replacement = nullptr);
  // Runs the reports that wait; call on the view's thread (when Notify has asked for it).
  void RunPending();
  bool OnViewThread() const { return std::this_thread::get_id() == viewThread_; }

 protected:
  // Runs one report on the view's thread.
  virtual void Handle(int group, int item) = 0;
  // Asks the view's thread to call RunPending soon (e.g. posts an event); called on a worker.
  virtual void Notify() {}

 private:
  struct Entry {
    int group, item;
    long serial;
  };
  std::thread::id viewThread_;
  std::mutex lock_;
  std::condition_variable handled_;
  std::deque<Entry> queue_;
  long nextSerial_ = 0, doneSerial_ = -1;
  std::atomic<bool> closed_{false};
  int inside_ = 0;  // workers inside Report
};

// Returns the sink installed before. Null drops reports.
ReportSink* SetReportSink(ReportSink* sink);
// WM_VIEW_STATUS: sends (group, item) to the view and waits until it is handled.
void ViewStatus(int group, int item);
// Runs the reports that workers wait on, when called on the view's thread of an installed
// QueuedReportSink; does nothing elsewhere. Anything on the view's thread that waits for a
// worker calls it while it waits.
void ServeWaitingReports();
// g_pendingMessage: the text shown by a (100, 0) report.
void SetPendingMessage(const std::string& text);
std::string PendingMessage();
