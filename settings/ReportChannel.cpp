// The report channel from worker threads to the view, and the queued sink that lets the
// view's thread serve waiting reports while it waits for a worker to stop.
#include "settings/ReportChannel.h"

#include <atomic>

namespace {
std::atomic<ReportSink*> g_reportSink{nullptr};
// Reports between taking the installed sink and returning from it, so a sink being retired can
// wait until nobody still holds its address.
std::atomic<int> g_reportsInFlight{0};
thread_local int t_reportsInFlight = 0;  // this thread's share (a report handled in place)
std::mutex g_pendingLock;
std::string g_pendingMessage;
}  // namespace

QueuedReportSink::QueuedReportSink() : viewThread_(std::this_thread::get_id()) {}

QueuedReportSink::~QueuedReportSink() { Close(); }

void QueuedReportSink::Report(int group, int item) {
  if (OnViewThread()) {
    if (!closed_) Handle(group, item);
    return;
  }
  long serial;
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (closed_) return;
    serial = nextSerial_++;
    queue_.push_back({group, item, serial});
    ++inside_;
  }
  Notify();
  std::unique_lock<std::mutex> lock(lock_);
  handled_.wait(lock, [&] { return closed_ || doneSerial_ >= serial; });
  if (--inside_ == 0 && closed_) handled_.notify_all();
}

void QueuedReportSink::Close(ReportSink* replacement) {
  {
    std::unique_lock<std::mutex> lock(lock_);
    closed_ = true;
    queue_.clear();
    handled_.notify_all();
    handled_.wait(lock, [&] { return inside_ == 0; });
  }
  ReportSink* self = this;
  g_reportSink.compare_exchange_strong(self, replacement);
  // A report that took this sink's address just before the exchange returns at once (closed).
  while (g_reportsInFlight.load() > t_reportsInFlight) std::this_thread::yield();
}

void QueuedReportSink::RunPending() {
  for (;;) {
    Entry entry;
    {
      std::lock_guard<std::mutex> lock(lock_);
      if (closed_ || queue_.empty()) return;
      entry = queue_.front();
      queue_.pop_front();
    }
    Handle(entry.group, entry.item);
    {
      std::lock_guard<std::mutex> lock(lock_);
      doneSerial_ = entry.serial;
    }
    handled_.notify_all();
  }
}

ReportSink* SetReportSink(ReportSink* sink) { return g_reportSink.exchange(sink); }

void ViewStatus(int group, int item) {
  ++g_reportsInFlight;
  ++t_reportsInFlight;
  if (ReportSink* sink = g_reportSink.load()) sink->Report(group, item);
  --t_reportsInFlight;
  --g_reportsInFlight;
}

void ServeWaitingReports() {
  auto* queued = dynamic_cast<QueuedReportSink*>(g_reportSink.load());
  if (queued && queued->OnViewThread()) queued->RunPending();
}

void SetPendingMessage(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_pendingLock);
  g_pendingMessage = text;
}

std::string PendingMessage() {
  std::lock_guard<std::mutex> lock(g_pendingLock);
  return g_pendingMessage;
}
