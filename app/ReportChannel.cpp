// The report channel from worker threads to the view.
#include "app/ReportChannel.h"

#include <atomic>
#include <mutex>

namespace {
// Atomic because workers read it while another thread may be installing a different sink.
std::atomic<ReportSink*> g_reportSink{nullptr};
std::mutex g_pendingLock;
std::string g_pendingMessage;
}  // namespace

// Handing back the earlier sink lets a caller put it back later.
ReportSink* SetReportSink(ReportSink* sink) { return g_reportSink.exchange(sink); }

void ViewStatus(int group, int item) {
  if (ReportSink* sink = g_reportSink.load()) sink->Report(group, item);
}

void SetPendingMessage(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_pendingLock);
  g_pendingMessage = text;
}

// Returns a copy made under the lock.
std::string PendingMessage() {
  std::lock_guard<std::mutex> lock(g_pendingLock);
  return g_pendingMessage;
}
