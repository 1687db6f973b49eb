// The view's report channel with real threads and no window: a sink whose Notify wakes the
// test's thread, which plays the view. Runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "app/WorkerMessages.h"
#include "settings/ReportChannel.h"

namespace {
class WakingSink : public QueuedReportSink {
 public:
  WakingSink() { previous_ = SetReportSink(this); }
  ~WakingSink() override {
    Remove();
    Close();
  }
  void Remove() {
    if (installed_) SetReportSink(previous_);
    installed_ = false;
  }
  // Plays the view's event loop until n reports have been handled.
  void ServeUntil(std::size_t n) {
    std::unique_lock<std::mutex> lock(m_);
    while (handled.size() < n) {
      wake_.wait(lock, [&] { return woken_; });
      woken_ = false;
      lock.unlock();
      RunPending();
      lock.lock();
    }
  }
  std::vector<std::string> handled;  // read after the workers are joined
  std::atomic<bool>* workerDone = nullptr;
  bool workerRanAhead = false;

 protected:
  void Handle(int group, int item) override {
    if (workerDone && *workerDone) workerRanAhead = true;
    std::string text = group == 100 ? PendingMessage() : std::to_string(group) + "," + std::to_string(item);
    std::lock_guard<std::mutex> lock(m_);
    handled.push_back(text);
  }
  void Notify() override {
    std::lock_guard<std::mutex> lock(m_);
    woken_ = true;
    wake_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable wake_;
  bool woken_ = false;
  ReportSink* previous_ = nullptr;
  bool installed_ = true;
};
}  // namespace

TEST(ReportThreads, WorkersWaitForTheirReportEachMessageKeepsItsTextAndLateReportsAreDropped) {
  WakingSink sink;
  std::atomic<bool> done{false};
  sink.workerDone = &done;
  std::thread worker([&] {
    ViewStatus(9, 21);
    done = true;
  });
  sink.ServeUntil(1);
  worker.join();
  EXPECT_FALSE(sink.workerRanAhead);
  sink.workerDone = nullptr;

  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([w] {
      for (int i = 0; i < 25; ++i) ReportMessageFromWorker("worker " + std::to_string(w) + " message " + std::to_string(i));
    });
  sink.ServeUntil(101);
  for (auto& t : workers) t.join();
  ASSERT_EQ(sink.handled.size(), 101u);
  std::vector<std::string> texts(sink.handled.begin() + 1, sink.handled.end());
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end());  // no box showed another's text

  // The view has gone: a late report returns at once and reaches nobody.
  sink.Remove();
  std::thread late([] { ViewStatus(9, 21); });
  late.join();
  EXPECT_EQ(sink.handled.size(), 101u);
}

// A listener may report while its sink is taken down (a machine leaves as the test or the window
// ends): the report is dropped and the listener goes on, instead of waiting on a queue that
// nobody will serve again.
TEST(ReportChannel, ClosingTheSinkReleasesAWaitingWorkerAndDropsLaterReports) {
  std::atomic<bool> reported{false};
  std::thread worker;
  {
    WakingSink sink;
    worker = std::thread([&] {
      ViewStatus(0, 1);  // waits: nobody serves the queue
      reported = true;
      ViewStatus(0, 1);  // the sink is gone or closed: returns at once
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the worker queue its report
    sink.Remove();
    sink.Close();
    EXPECT_TRUE(sink.handled.empty());
  }
  worker.join();
  EXPECT_TRUE(reported);
}
