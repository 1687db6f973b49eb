// The settings commands of the view (Set Para, tool slots, unit calibration, machine type,
// trajectory dialogs) and the enable rules of the job and settings commands. The rules and the
// listener restart rule are plain functions that tests call without a window.
#pragma once

#include "app/CommandRegistry.h"

class CBrelunsoft1Doc;
struct ViewSettings;

// What the enable rules look at.
struct JobState {
  bool plotLoaded = false;  // the document's loaded flag
  bool sending = false;     // g_printState is not idle
  int deviceType = 0;       // g_deviceType
};
JobState CurrentJobState(bool plotLoaded);

// The enabled and checked state of the file commands, Print, the settings commands and the
// output commands (ids of app/MenuTables.h). Saving needs a
// file; Print stays enabled without one (it says why it cannot print); what changes the job or
// the settings waits while a job is sent; the output commands stay enabled, so cycle output can
// be switched off during a job. Other ids are reported disabled.
CommandState JobCommandState(int id, const JobState& state);
// Print is greyed while a job is sent, whichever module defines it (a CommandRegistry gate).
bool JobGateAllows(int id);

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

// After Set Para: g_pageWidth and g_pageHeight from the settings now in force. With a plot
// loaded and the size changed, the page count and the cross-page check run again as the open
// runs them ((8,2) with coordinate segmentation). True when the size changed.
bool ApplyPageSize(const ViewSettings& view, CBrelunsoft1Doc& doc);
