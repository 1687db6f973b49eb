// What the Set Para command and the file commands need from the Print side: the serial speed
// codes of the parameter sheet, the view's timers by id, and whether automatic mode's timer
// runs. The view installs a ViewTimers host; tests install a fake that records the calls.
#pragma once

#include <atomic>

// Speed code of a serial baud rate, the index the parameter sheet shows: 57600 gives 1,
// 14400 gives 2, 19200 gives 3, 9600 gives 4, 4800 gives 5 (the list's last entry), any other
// rate 0.
int BaudRateCode(int baud);
// True for 9600 only (the second rate's choice on the sheet).
bool IsBaud9600(int baud);

// The view's timers.
constexpr int IDT_AUTOSEND = 1;      // automatic mode, every 500 ms
constexpr int IDT_CYCLEPRINT = 100;  // serial cycle output: Print again, once

// The view's timer service. A timer runs until it is killed; setting a running timer again
// restarts it with the new period. May be called from any thread: the host arms and kills on
// the user-interface thread.
class ViewTimers {
 public:
  virtual ~ViewTimers() = default;
  virtual void SetTimer(int id, int periodMs) = 0;
  virtual void KillTimer(int id) = 0;
};
// Returns the host installed before. Without a host (before the view exists, after it has
// closed) timer calls do nothing.
ViewTimers* SetViewTimers(ViewTimers* host);
void SetViewTimer(int id, int periodMs);
void KillViewTimer(int id);

// The automatic-mode timer flag: 1 while timer IDT_AUTOSEND is armed. Read by the file and
// settings commands, which kill the timer and may arm it again.
extern std::atomic<int> g_autoSendTimerOn;
// Arms IDT_AUTOSEND with the period and sets the flag.
void ArmAutoSendTimer(int periodMs);
// Kills IDT_AUTOSEND and clears the flag.
void KillAutoSendTimer();
