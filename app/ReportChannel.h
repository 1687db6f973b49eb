// Reports from worker threads to the view. A worker never opens a window: it passes a
// (group, item) pair and waits until the view has handled it. The pairs:
//   (0,0) re-layout the view, (0,1) refresh the status line and tray tip,
//   (2,b) enable (b = 1) or disable the frame's control bar,
//   (100,-) show the text stored beforehand with SetPendingMessage,
//   any other (g,i) show the text (g,i) of the text table.
// The application installs a sink that runs the report on the user-interface thread; tests
// install a recording fake that answers at once.
#pragma once

#include <string>

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // Called on the worker's thread; returns when the report has been handled (or dropped).
  virtual void Report(int group, int item) = 0;
};

// Returns the sink installed before. Null drops reports.
ReportSink* SetReportSink(ReportSink* sink);
// WM_VIEW_STATUS: sends (group, item) to the view and waits until it is handled.
void ViewStatus(int group, int item);
// g_pendingMessage: the text shown by a (100, 0) report.
void SetPendingMessage(const std::string& text);
std::string PendingMessage();
