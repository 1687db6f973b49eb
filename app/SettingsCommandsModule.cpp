// The frame's side of the settings commands. Set Para snapshots the listener settings before
// the sheet opens, because the sheet switches ports at once (Cancel included); afterwards only
// the listeners whose settings differ are restarted, and a new machine size re-runs the page
// count of a loaded job.
#include "app/SettingsCommandsModule.h"

#include "app/CommandModules.h"
#include "app/MainFrame.h"
#include "app/MenuTables.h"
#include "app/PrintSettings.h"
#include "app/SettingsCommands.h"
#include "app/ToolSlots.h"
#include "app/View.h"
#include "app/dialogs/ParaPages.h"
#include "app/dialogs/ParaSheet.h"
#include "app/dialogs/ToolSlotDialog.h"
#include "app/dialogs/TrajectoryDialog.h"
#include "app/dialogs/UnitCheck.h"
#include "device/net/NetDevice.h"
#include "model/pages/PageGlobals.h"
#include "model/plot/ModelGlobals.h"

namespace {

constexpr int kAutoTimerMs = 500;

// Millimetres to plotter units, truncated, as the settings load them.
int DeviceUnits(float mm) { return static_cast<int>(static_cast<double>(mm) / 0.025); }

// Looked up on each call, so a replacement set in the services takes effect at once.
ListenerControl& Listeners() {
  ListenerControl* control = SettingsCommandServices().listeners;
  return control ? *control : DeviceListeners();
}

bool Save(const ViewSettings& view) {
  // An empty function object tests as false, and then the real SaveSettings runs.
  const auto& save = SettingsCommandServices().saveSettings;
  return save ? save(view) : SaveSettings(view, g_deviceIp1.Get(), g_deviceIp2.Get());
}

void RunSetPara(CMainFrame& frame, CBrelunsoft1View& view) {
  if (g_autoSendTimerOn) KillAutoSendTimer();
  ViewSettings& settings = view.Settings();
  const ListenerConfig before = CurrentListenerConfig(settings.m_outputType);
  // The sheet edits this copy. On Cancel the copy is dropped, and the view's settings are not
  // overwritten from it.
  ParaSheetValues values = FillParaSheet(settings);
  const bool ok = SettingsCommandServices().paraSheet(&frame, values);
  if (ok) {
    // Storing must come before Save, the listener comparison and ApplyPageSize, because all three
    // work from the stored settings.
    StoreParaSheet(values, settings);
    g_autoSendMode = 0;
    Save(settings);
  }
  // Runs before the return for Cancel, as the ports may have been switched while the sheet was
  // open.
  RestartChangedListeners(before, CurrentListenerConfig(settings.m_outputType), Listeners());
  if (!ok) return;
  ApplyPageSize(settings, *view.GetDocument());
  // The status line shows the port and speed; a new machine size changes the layout.
  view.OnInitialUpdate();
  frame.OnJobChanged();
}

void RunUnitCalibration(CMainFrame& frame, CBrelunsoft1View& view) {
  // Remembered because the timer is stopped while the dialog is open and started again only if it
  // was running, after OK and Cancel alike.
  const bool timer = g_autoSendTimerOn != 0;
  if (timer) KillAutoSendTimer();
  CBrelunsoft1Doc& doc = *view.GetDocument();
  const CalibrationArea area =
      CalibrationAreaFor(doc.m_fileLoaded, g_modelMaxX, g_modelMaxY, g_pageWidth, g_pageHeight);
  // The dialog changes these copies; the program-wide factors take the new values only when it is
  // accepted.
  float fx = g_viewScaleX, fy = g_viewScaleY;
  if (SettingsCommandServices().unitCheck(&frame, fx, fy, area)) {
    g_viewScaleX = fx;
    g_viewScaleY = fy;
    Save(view.Settings());
    view.OnInitialUpdate();
  }
  if (timer) ArmAutoSendTimer(kAutoTimerMs);
}

}  // namespace

SettingsServices& SettingsCommandServices() {
  // Built at the first call and then shared. The null listeners and the empty save function stand
  // for the real ones, which Listeners and Save fill in. Callers get a reference, so a member they
  // replace stays replaced.
  static SettingsServices services{RunParaSheet, RunToolSlotDialog, RunUnitCheck, RunTrajectoryDialog, nullptr, {}};
  return services;
}

// The counterpart of StoreParaSheet. A value added to the sheet needs a line in both, or OK would
// store the sheet's initial value over the real setting.
ParaSheetValues FillParaSheet(const ViewSettings& view) {
  ParaSheetValues v;
  v.deviceLength = view.m_deviceLength;
  v.deviceWidth = view.m_deviceWidth;
  v.dashLength = g_dashLength;
  v.deepCutP = g_deepCutP;
  v.deepCutCheck = g_deepCutCheck;
  v.outputDevice = view.m_outputDevice;
  v.spType = g_spType;
  v.halfCutType = g_halfCutType;
  v.outputType = view.m_outputType;
  v.wirelessNum = view.m_wirelessNum;
  v.serialPortCode = view.m_serialPortCode;
  // The sheet works with list indexes while the settings hold rates. This must undo
  // BaudRateFromCode, or pressing OK without an edit would change the speed.
  v.baudIndex = BaudRateCode(view.m_baudRate);
  // Index 1 stands for 9600 and index 0 for 4800, matching WirelessBaudFromCode.
  v.wirelessBaudIndex = IsBaud9600(view.m_wirelessBaud) ? 1 : 0;
  v.printType = g_printType;
  v.combineLine = g_combineLine;
  v.lineLength = g_lineLength;
  v.lineAngle = g_lineAngle;
  v.juli = g_juli;
  v.buLen = g_buLen;
  v.minLen = g_minLen;
  v.angle1 = g_angle1;
  v.angle2 = g_angle2;
  return v;
}

void StoreParaSheet(const ParaSheetValues& v, ViewSettings& view) {
  view.m_deviceLength = v.deviceLength;
  view.m_deviceWidth = v.deviceWidth;
  // The size is kept twice, in millimetres and in plotter units of 0.025 mm, and both must be set
  // together. 10.01 mm gives 400.4, cut to 400 units.
  g_deviceLengthUnits = DeviceUnits(v.deviceLength);
  g_deviceWidthUnits = DeviceUnits(v.deviceWidth);
  g_dashLength = v.dashLength;
  g_deepCutP = v.deepCutP;
  g_deepCutCheck = v.deepCutCheck;
  view.m_outputDevice = v.outputDevice;
  g_spType = v.spType;
  g_halfCutType = v.halfCutType;
  // With neither output ticked the output stays what it was.
  if (v.outputType == kOutputSerial || v.outputType == kOutputNetwork) view.m_outputType = v.outputType;
  view.m_wirelessNum = v.wirelessNum;
  view.m_serialPortCode = v.serialPortCode;
  // The index becomes a rate again: index 3 is stored as 19200.
  view.m_baudRate = BaudRateFromCode(v.baudIndex);
  view.m_wirelessBaud = WirelessBaudFromCode(v.wirelessBaudIndex);
  g_printType = v.printType;
  g_combineLine = v.combineLine;
  g_lineLength = v.lineLength;
  g_lineAngle = v.lineAngle;
  g_juli = v.juli;
  g_buLen = v.buLen;
  g_minLen = v.minLen;
  g_angle1 = v.angle1;
  g_angle2 = v.angle2;
}

void RegisterSettingsCommands(CommandContext& c) {
  // The handlers outlive this call, so they capture the frame, view and document themselves and
  // not the context. Those three must live as long as the registry uses the handlers.
  CMainFrame& frame = c.frame;
  CBrelunsoft1View& view = c.view;
  CBrelunsoft1Doc& doc = c.doc;
  // Builds a state function for one command. The id is copied, while the document is held by
  // reference, so each query sees the loaded flag and print state of that moment.
  const auto rule = [&doc](int id) {
    return [&doc, id] { return JobCommandState(id, CurrentJobState(doc.m_fileLoaded)); };
  };
  CommandRegistry& r = c.registry;
  r.Define(cmd::kSetPara, [&frame, &view] { RunSetPara(frame, view); }, rule(cmd::kSetPara));
  // The service is fetched when the command runs, not when it is defined, so a dialog replaced
  // after registration is still used.
  r.Define(cmd::kToolSlots, [&frame] { SettingsCommandServices().toolSlots(&frame); }, rule(cmd::kToolSlots));
  r.Define(cmd::kUnitCalibration, [&frame, &view] { RunUnitCalibration(frame, view); },
           rule(cmd::kUnitCalibration));
  r.Define(cmd::kMachineCutting, [] { SetCuttingMachine(); }, rule(cmd::kMachineCutting));
  r.Define(cmd::kMachineTemplate, [] { SetTemplateMachine(); }, rule(cmd::kMachineTemplate));
  // Both trajectory commands open the same dialog; the second argument is the language, 0 for
  // English and 1 for Chinese.
  r.Define(cmd::kTrajectoryEnglish, [&frame] { SettingsCommandServices().trajectory(&frame, 0); },
           rule(cmd::kTrajectoryEnglish));
  r.Define(cmd::kTrajectoryChinese, [&frame] { SettingsCommandServices().trajectory(&frame, 1); },
           rule(cmd::kTrajectoryChinese));
}
