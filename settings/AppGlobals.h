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
// Loaded by LoadSettings (app/Settings.h) from "Para.ini"; the keys are named beside each value.
// The listeners read the network values from their own threads.
extern std::atomic<int> g_netPort1Enabled, g_netPort2Enabled;  // "port1compen", "port2compen"
extern std::atomic<int> g_netPort1, g_netPort2;                // "port1numcompen", "port2numcompen"
extern int g_cutter3Compen, g_radius1Compen, g_angle3Compen, g_angle4Compen, g_length1Compen;
extern int g_cutter1Compen, g_cutter2Compen, g_radiusCompen, g_angle5Compen, g_angle6Compen;
extern int g_lengthCompen, g_cutter4Compen, g_cutter5DeleteDuplicate, g_cutterDirection;
extern int g_length2Compen, g_angleCompen;
extern uint8_t g_pathOpt, g_autoSetCutPoint;  // 0 or 1
extern int g_halfCutType;   // 0 solid, 1 dashed
extern int g_printType;     // output order
extern int g_visionFlag;    // width type of the page split ("VisionFlag")
extern int g_combineLine, g_lineLength, g_lineAngle;
extern int g_dashLength;    // never 0 after loading
extern int g_deepCutCheck, g_deepCutP;
extern int g_juli;          // "Delete Close Point" distance
extern int g_knifeCom, g_buLen, g_minLen, g_checkMinLen, g_angle1, g_angle2, g_checkAngleRange;
extern std::string g_outFilePath;          // working directory of automatic mode
extern float g_viewScaleX, g_viewScaleY;   // "xunit", "yunit": mm per plotter unit, nominal 0.025
extern std::atomic<int> g_spType;          // 0 coordinate segmentation, 1 hard segmentation
extern std::atomic<int> g_deviceType;      // 0 cutting machine, other template machine
// The machine list "deviceList.txt" (at most kMaxDevices records) and the selected machine's
// working size in plotter units (millimetres / 0.025, truncated).
constexpr int kMaxDevices = 15;
struct DeviceRecord {
  std::string name;     // at most 60 bytes, never a split character
  float length = 0.0f;  // mm
  float width = 0.0f;   // mm
};
extern DeviceRecord g_devices[kMaxDevices];
extern int g_deviceCount;
extern std::atomic<int> g_deviceLengthUnits, g_deviceWidthUnits;

// ---- job sending, shared by the senders, the Print command and the status line (AppGlobals.cpp) ----
enum PrintState : int { kPrintIdle = 0, kPrintFilePrinting = 1, kPrintWaiting = 2, kPrintFileReading = 3 };
extern std::atomic<int> g_printState;
extern std::atomic<int> g_sending;       // 1 while a sender owns a device socket
extern std::atomic<int> g_autoSendMode;  // automatic mode; nothing switches it on
extern std::atomic<int> g_waitingFiles;  // plot files waiting in the working directory
extern std::atomic<int> g_cycleOutput;   // cycle output mode on
extern std::atomic<int> g_cycleRepeat;   // the running cycle job is to be sent again
extern std::atomic<int> g_jobActive;     // a Print job is being prepared or sent
// The working directory of the automatic-mode pass that runs; empty while none runs.
void SetAutoSendPassFolder(const std::string& folder);
std::string AutoSendPassFolder();
// "unPrintedFile", where the senders keep what could not be sent: under the working directory
// while an automatic-mode pass runs, else in the program's folder.
std::string UnprintedFolder();
