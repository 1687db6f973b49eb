// The settings commands and the command state of the job and settings commands. A listener is
// restarted only when its own settings changed, by stopping its thread (which closes the
// listening socket and joins), so the port can be bound again at once.
#include "app/SettingsCommands.h"

#include "app/MenuTables.h"
#include "app/PlotJob.h"
#include "device/net/NetDevice.h"
#include "model/document/DocGlobals.h"
#include "model/document/Document.h"
#include "model/plot/ModelGlobals.h"
#include "settings/Messages.h"
#include "settings/TextTable.h"
#include "settings/AppGlobals.h"
#include "settings/Settings.h"

// Reads the globals afresh on each call, so the result is a snapshot and must not be kept across a
// job's start or end.
JobState CurrentJobState(bool plotLoaded) {
  return {plotLoaded, g_printState != kPrintIdle, g_deviceType};
}

CommandState JobCommandState(int id, const JobState& s) {
  const bool idle = !s.sending;
  switch (id) {
    case cmd::kFileOpen:
    case cmd::kFileClose:
    case cmd::kFilePrint:
    case cmd::kSetPara:
    case cmd::kUnitCalibration:
    case cmd::kTrajectoryEnglish:
    case cmd::kTrajectoryChinese:
      return {idle, false};
    case cmd::kFileSave:
    case cmd::kFileSavePlt:
      return {s.plotLoaded, false};
    case cmd::kFileSavePrinted:
      return {s.plotLoaded && idle, false};
    case cmd::kToolSlots:
      return {!s.plotLoaded && idle, false};
    case cmd::kMachineCutting:
      // The two machine commands share one enable rule, and the check mark goes to exactly one of
      // them: device type 0 marks cutting, any other value marks template.
      return {!s.plotLoaded && idle, s.deviceType == 0};
    case cmd::kMachineTemplate:
      return {!s.plotLoaded && idle, s.deviceType != 0};
    case cmd::kOutputCircle:
    case cmd::kOutputNormal:
      return {true, false};
    default:
      return {false, false};
  }
}

// Only Print can be refused here; every other id passes.
bool JobGateAllows(int id) { return !(id == cmd::kFilePrint && g_printState != kPrintIdle); }

// The codes do not follow the order of the speeds. Code 0 has no case of its own and gets 115200
// through the default, as does a code out of range.
int BaudRateFromCode(int code) {
  switch (code) {
    case 1: return 57600;
    case 2: return 14400;
    case 3: return 19200;
    case 4: return 9600;
    case 5: return 4800;
    default: return 115200;
  }
}

int WirelessBaudFromCode(int code) { return code == 0 ? 4800 : 9600; }

ListenerConfig CurrentListenerConfig(int outputType) {
  return {outputType, g_netPort1Enabled, g_netPort2Enabled, g_netPort1, g_netPort2};
}

namespace {

class RealListeners : public ListenerControl {
 public:
  void Stop(int port) override { StopDeviceListener(port); }
  void Start(int port) override { StartDeviceListener(port); }
};

}  // namespace

ListenerControl& DeviceListeners() {
  static RealListeners listeners;
  return listeners;
}

void RestartChangedListeners(const ListenerConfig& before, const ListenerConfig& after, ListenerControl& control) {
  if (before == after) return;
  if (after.outputType != kOutputNetwork) {
    // Coming from a non-network output there is nothing to stop.
    if (before.outputType == kOutputNetwork) {
      control.Stop(1);
      control.Stop(2);
    }
    return;
  }
  const bool typeChanged = before.outputType != after.outputType;
  // Slot 0 is unused so that the port numbers 1 and 2 serve as indexes. If only port1 goes from
  // 5000 to 5001, the array is {false, true, false}: port 1 is stopped and started, and port 2
  // keeps its connections.
  const bool changed[3] = {false, typeChanged || before.port1Enabled != after.port1Enabled || before.port1 != after.port1,
                           typeChanged || before.port2Enabled != after.port2Enabled || before.port2 != after.port2};
  const bool enabled[3] = {false, after.port1Enabled != 0, after.port2Enabled != 0};
  for (int port = 1; port <= 2; ++port) {
    if (!changed[port]) continue;
    // Stop comes first even for a port that is to run again, since the old socket must be closed
    // before the new bind.
    control.Stop(port);
    if (enabled[port]) control.Start(port);
  }
}

bool ApplyPageSize(const ViewSettings& view, CBrelunsoft1Doc& doc) {
  int width = 0, height = 0;
  GetPageSize(view, width, height);
  // An unchanged size ends here, which spares a loaded plot the recount and the user a repeated
  // message.
  if (width == g_pageWidth && height == g_pageHeight) return false;
  g_pageWidth = width;
  g_pageHeight = height;
  if (doc.m_fileLoaded) {
    // The flag is refreshed for either value of g_spType; only the message depends on it.
    g_hasCrossPageLines = doc.UpdateModelExtents() ? 1 : 0;
    if (g_hasCrossPageLines && g_spType == 0)
      ShowMessageText(8, 2, FormatText(GetUIText(8, 2), doc.GetPathName()));
  }
  return true;
}
