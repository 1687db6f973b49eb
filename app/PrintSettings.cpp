// The serial speed codes and the view's timer service, kept apart from the Print command so
// the settings commands can use them without the dispatch.
#include "app/PrintSettings.h"

#include <mutex>

int BaudRateCode(int baud) {
  switch (baud) {
    case 9600: return 4;
    case 14400: return 2;
    case 19200: return 3;
    case 57600: return 1;
    case 4800: return 5;
    default: return 0;
  }
}

bool IsBaud9600(int baud) { return baud == 9600; }

std::atomic<int> g_autoSendTimerOn{0};

namespace {
// Held while a timer call runs, so a host being removed is never called afterwards.
std::mutex g_timerLock;
ViewTimers* g_timers = nullptr;
}  // namespace

ViewTimers* SetViewTimers(ViewTimers* host) {
  std::lock_guard<std::mutex> lock(g_timerLock);
  ViewTimers* before = g_timers;
  g_timers = host;
  return before;
}

void SetViewTimer(int id, int periodMs) {
  std::lock_guard<std::mutex> lock(g_timerLock);
  if (g_timers) g_timers->SetTimer(id, periodMs);
}

void KillViewTimer(int id) {
  std::lock_guard<std::mutex> lock(g_timerLock);
  if (g_timers) g_timers->KillTimer(id);
}

void ArmAutoSendTimer(int periodMs) {
  SetViewTimer(IDT_AUTOSEND, periodMs);
  g_autoSendTimerOn = 1;
}

void KillAutoSendTimer() {
  KillViewTimer(IDT_AUTOSEND);
  g_autoSendTimerOn = 0;
}
