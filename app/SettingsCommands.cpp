// The settings commands and the command state of the job and settings commands. A listener is
// restarted only when its own settings changed, by stopping its thread (which closes the
// listening socket and joins), so the port can be bound again at once.
#include "app/SettingsCommands.h"

#include "device/net/NetDevice.h"
#include "settings/AppGlobals.h"
#include "settings/Settings.h"

JobState CurrentJobState(bool plotLoaded) {
  return {plotLoaded, g_printState != kPrintIdle, g_deviceType};
}

CommandState JobCommandState(int id, const JobState& s) {
  const bool idle = !s.sending;
  switch (id) {
    case kCmdFileOpen:
    case kCmdFileClose:
    case kCmdFilePrint:
    case kCmdSetPara:
    case kCmdUnitCalibration:
    case kCmdTrajectoryEnglish:
    case kCmdTrajectoryChinese:
      return {idle, false};
    case kCmdFileSave:
    case kCmdFileSaveAs:
      return {s.plotLoaded, false};
    case kCmdSavePrintedFile:
      return {s.plotLoaded && idle, false};
    case kCmdToolSlots:
      return {!s.plotLoaded && idle, false};
    case kCmdCuttingMachine:
      return {!s.plotLoaded && idle, s.deviceType == 0};
    case kCmdTemplateMachine:
      return {!s.plotLoaded && idle, s.deviceType != 0};
    case kCmdOutputCycle:
    case kCmdOutputNormal:
      return {true, false};
    default:
      return {false, false};
  }
}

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
    if (before.outputType == kOutputNetwork) {
      control.Stop(1);
      control.Stop(2);
    }
    return;
  }
  const bool typeChanged = before.outputType != after.outputType;
  const bool changed[3] = {false, typeChanged || before.port1Enabled != after.port1Enabled || before.port1 != after.port1,
                           typeChanged || before.port2Enabled != after.port2Enabled || before.port2 != after.port2};
  const bool enabled[3] = {false, after.port1Enabled != 0, after.port2Enabled != 0};
  for (int port = 1; port <= 2; ++port) {
    if (!changed[port]) continue;
    control.Stop(port);
    if (enabled[port]) control.Start(port);
  }
}
