#include "app/WorkerMessages.h"

#include <mutex>

#include "settings/ReportChannel.h"

void ReportMessageFromWorker(const std::string& text) {
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  SetPendingMessage(text);
  ViewStatus(100, 0);
}
