// Helpers of the Print tests: plot files of a given page count, a document opened the way the
// view opens it, timers that a test fires by hand, and a queued report sink served by the test's
// own thread as the view's is by the window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/JobDispatch.h"
#include "app/PrintSettings.h"
#include "device/serial/SerialSender.h"
#include "model/document/DocGlobals.h"
#include "model/pages/PageGlobals.h"
#include "model/plot/ModelGlobals.h"
#include "settings/AppGlobals.h"
#include "settings/ReportChannel.h"

// Page width of the tests' jobs, in plotter units.
constexpr int kTestPageWidth = 2000;

// A knife square on each of `pages` pages of kTestPageWidth, and a drawn line on the first.
inline std::string PlotOfPages(int pages) {
  std::string text = "IN;SP1;PU50,50;PD150,150;SP3;";
  for (int p = 0; p < pages; ++p) {
    const int x = p * kTestPageWidth + 300;
    const std::string a = std::to_string(x), b = std::to_string(x + 400);
    text += "PU" + a + ",300;PD" + b + ",300," + b + ",700," + a + ",700," + a + ",300;";
  }
  return text;
}

// The page values and options a test job is written with.
inline void SetTestPageValues() {
  g_pageWidth = kTestPageWidth;
  g_visionFlag = 0;
  g_printType = 0;
  g_pathOpt = 0;
  g_outputBaseName = "job";
}

// Opens the file the way the view does, without the file server's wait.
inline bool OpenTestPlot(CBrelunsoft1Doc& doc, const std::string& path) {
  SetTestPageValues();
  doc.m_openDelay = std::chrono::milliseconds(0);
  return doc.OnOpenDocument(path);
}

// The job as Print writes it for the document, without sending it.
inline std::string ExpectedJob(CBrelunsoft1Doc& doc, const std::string& folder) {
  const std::string path = folder + "/expected.plt";
  if (WriteJobFile(doc.GetPlotFile(), path) != JobWriteResult::kWritten) return {};
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  RemoveFileQuietly(path);
  return bytes;
}

// Each page of a job up to and including its "PG;".
inline std::vector<std::string> JobPages(const std::string& job) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t at = job.find("PG;"); at != std::string::npos; at = job.find("PG;", at + 3)) {
    pages.push_back(job.substr(start, at + 3 - start));
    start = at + 3;
  }
  if (start < job.size()) pages.push_back(job.substr(start));
  return pages;
}

// The view's timers, armed and killed as the dispatch asks; a test fires one by hand.
class FakeTimers : public ViewTimers {
 public:
  FakeTimers() : previous_(SetViewTimers(this)) {}
  ~FakeTimers() override { SetViewTimers(previous_); }
  void SetTimer(int id, int periodMs) override {
    std::lock_guard<std::mutex> lock(lock_);
    armed_[id] = periodMs;
  }
  void KillTimer(int id) override {
    std::lock_guard<std::mutex> lock(lock_);
    armed_.erase(id);
  }
  // The period of an armed timer, 0 when it is not armed.
  int Period(int id) const {
    std::lock_guard<std::mutex> lock(lock_);
    auto it = armed_.find(id);
    return it == armed_.end() ? 0 : it->second;
  }

 private:
  mutable std::mutex lock_;
  std::map<int, int> armed_;
  ViewTimers* previous_;
};

// The view's report queue without a window: worker reports wait until the test thread runs
// them (RunPending, or ServeWaitingReports inside the dispatch's waits).
class TestQueuedSink : public QueuedReportSink {
 public:
  TestQueuedSink() : previous_(SetReportSink(this)) {}
  // The fixture's listeners outlive the sink: close it while this part stands, giving the
  // channel back.
  ~TestQueuedSink() override { Close(previous_); }
  std::vector<std::pair<int, int>> Handled() {
    std::lock_guard<std::mutex> lock(lock_);
    return handled_;
  }
  int Count(int group, int item) {
    std::lock_guard<std::mutex> lock(lock_);
    return static_cast<int>(std::count(handled_.begin(), handled_.end(), std::make_pair(group, item)));
  }

 protected:
  void Handle(int group, int item) override {
    std::lock_guard<std::mutex> lock(lock_);
    handled_.emplace_back(group, item);
  }

 private:
  std::mutex lock_;
  std::vector<std::pair<int, int>> handled_;
  ReportSink* previous_;
};

// The job flags at rest, as a test leaves them.
inline void ResetJobFlags() {
  g_jobActive = 0;
  g_printState = kPrintIdle;
  g_waitingFiles = 0;
  g_cycleOutput = 0;
  g_cycleRepeat = 0;
  g_cyclePending = 0;
  g_autoSendMode = 0;
}
