/*
 * Keeps one log file open behind a mutex that every public function takes. Each line is flushed at
 * once, so it has left the program's buffer if the program ends abruptly.
 */
#include "app/RunLog.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace {
std::mutex g_logLock;
std::FILE* g_log = nullptr;

// The caller must hold g_logLock and have checked that g_log is not null.
void WriteLine(const std::string& text) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::fprintf(g_log, "%s\t%s\r\n", stamp, text.c_str());
  std::fflush(g_log);
}
}  // namespace

bool OpenRunLog(const std::string& path) {
  std::lock_guard<std::mutex> hold(g_logLock);
  if (g_log) std::fclose(g_log);
  g_log = std::fopen(path.c_str(), "wb");
  if (!g_log) return false;
  WriteLine("  Cutting Program Start Running!");
  return true;
}

void AppendRunLog(const std::string& text) {
  std::lock_guard<std::mutex> hold(g_logLock);
  if (g_log) WriteLine(text);
}

void CloseRunLog() {
  std::lock_guard<std::mutex> hold(g_logLock);
  if (g_log) std::fclose(g_log);
  g_log = nullptr;
}
