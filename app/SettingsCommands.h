// The settings commands of the view (Set Para, tool slots, unit calibration, machine type,
// trajectory dialogs) and the enable rules of the job and settings commands. The rules and the
// listener restart rule are plain functions that tests call without a window.
#pragma once

#include "app/CommandRegistry.h"

// Command ids of the menus, tool bar and keys.
enum CommandId : int {
  kCmdFileOpen = 57601,
  kCmdFileClose = 57602,
  kCmdFileSave = 57603,
  kCmdFileSaveAs = 57604,
  kCmdFilePrint = 57607,
  kCmdSavePrintedFile = 32803,
  kCmdSetPara = 32772,
  kCmdToolSlots = 32807,
  kCmdUnitCalibration = 32797,
  kCmdCuttingMachine = 32849,
  kCmdTemplateMachine = 32850,
  kCmdTrajectoryEnglish = 241,
  kCmdTrajectoryChinese = 239,
  kCmdOutputCycle = 32923,
  kCmdOutputNormal = 32924,
};

// What the enable rules look at.
struct JobState {
  bool plotLoaded = false;  // the document's loaded flag
  bool sending = false;     // g_printState is not idle
  int deviceType = 0;       // g_deviceType
};
JobState CurrentJobState(bool plotLoaded);

// The enabled and checked state of the file, print and settings commands above. Saving needs a
// file; Print stays enabled without one (it says why it cannot print); what changes the job or
// the settings waits while a job is sent; the output commands stay enabled, so cycle output can
// be switched off during a job. Ids not in the list above are reported disabled.
CommandState JobCommandState(int id, const JobState& state);

// ---- Set Para ----
// Serial speed list index (0..5: "115200", "57600", "14400", "19200", "9600", "4800") to bits
// per second; an index outside the list gives 115200.
int BaudRateFromCode(int code);
// The wireless module's speed: code 0 gives 4800, any other 9600.
int WirelessBaudFromCode(int code);

// The values that decide which network listeners run.
struct ListenerConfig {
  int outputType = 0;
  int port1Enabled = 0, port2Enabled = 0;
  int port1 = 0, port2 = 0;
  bool operator==(const ListenerConfig&) const = default;
};
// Snapshot of the view's output type and the network port settings.
ListenerConfig CurrentListenerConfig(int outputType);

class ListenerControl {
 public:
  virtual ~ListenerControl() = default;
  virtual void Stop(int port) = 0;
  virtual void Start(int port) = 0;
};
// The real listeners (StopDeviceListener / StartDeviceListener).
ListenerControl& DeviceListeners();

// After the parameter sheet (OK or Cancel): nothing when nothing differs. Output switched to
// serial stops both listeners. With network output, a port whose switch, number or the output
// type changed is stopped, then started again when it is now enabled.
void RestartChangedListeners(const ListenerConfig& before, const ListenerConfig& after, ListenerControl& control);
