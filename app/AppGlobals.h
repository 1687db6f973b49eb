// Program-wide values of the application: the program's folder, the settings' run-time homes,
// the device list and the state that the worker threads share with the user-interface thread.
// Values that threads share are atomic. Each area keeps its values in its own section; the
// definitions live in the source file of the area that owns them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// ---- program folder (AppGlobals.cpp) ----
// The process's current directory at start, recorded once; base of "Para.ini", "temp.plt",
// the run log and "deviceList.txt". Tests set it to a folder of their own.
extern std::string g_currentDir;
// Records the current directory when g_currentDir is still empty.
void InitCurrentDir();
// g_currentDir joined with a file name.
std::string InCurrentDir(const std::string& name);

// ---- settings model (Settings*.cpp) ----
// Tool type of tool slots SP1..SP8 (index 1..8): 0 kiss cut, 1 draw, 2 cut, 3 deep cut.
extern uint8_t g_spSlotType[9];
extern uint8_t g_spTypeCount[4];
extern std::atomic<int> g_language;  // 0 English, 1 Chinese

// ---- job sending, shared by the senders, the Print command and the status line (AppGlobals.cpp) ----
enum PrintState : int { kPrintIdle = 0, kPrintFilePrinting = 1, kPrintWaiting = 2, kPrintFileReading = 3 };
extern std::atomic<int> g_printState;
extern std::atomic<int> g_sending;       // 1 while a sender owns a device socket
extern std::atomic<int> g_autoSendMode;  // automatic mode; nothing switches it on
extern std::atomic<int> g_waitingFiles;  // plot files waiting in the working directory
extern std::atomic<int> g_cycleOutput;   // cycle output mode on
extern std::atomic<int> g_cycleRepeat;   // the running cycle job is to be sent again

// ---- network devices (Net*.cpp, Socket*.cpp) ----

// ---- serial line (Serial*.cpp) ----
