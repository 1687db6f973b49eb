// The settings commands joined to the frame and the view: Set Para, the tool slots, the unit
// calibration, the machine type and the trajectory dialogs, with their enable rules.
#pragma once

#include <functional>

#include "app/UnitCalibration.h"
#include "app/dialogs/ParaSheetValues.h"
#include "settings/Settings.h"

class QWidget;
class ListenerControl;
struct CommandContext;

// The dialogs and services the commands use; tests replace them.
struct SettingsServices {
  std::function<bool(QWidget*, ParaSheetValues&)> paraSheet;
  std::function<bool(QWidget*)> toolSlots;
  std::function<bool(QWidget*, float& factorX, float& factorY, const CalibrationArea&)> unitCheck;
  std::function<void(QWidget*, int language)> trajectory;
  ListenerControl* listeners = nullptr;  // null: the device listeners
  std::function<bool(const ViewSettings&)> saveSettings;  // SaveSettings with the machines' addresses
};
SettingsServices& SettingsCommandServices();

// The sheet's values from the view's settings and the program-wide values, and back after OK
// (speed codes turned into rates, the machine's size into plotter units).
ParaSheetValues FillParaSheet(const ViewSettings& view);
void StoreParaSheet(const ParaSheetValues& values, ViewSettings& view);

void RegisterSettingsCommands(CommandContext& context);
