// Loading and saving of every settings key of "Para.ini" with its rules, defaults and clamps,
// and the reader of the machine list "deviceList.txt". No window is involved: the view owns a
// ViewSettings and calls these from its constructor and its commands.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "settings/AppGlobals.h"

enum OutputType : int { kOutputSerial = 0, kOutputNetwork = 1, kOutputUsb = 2 };

// The settings that belong to the view. The senders read the port values from their threads.
struct ViewSettings {
  std::atomic<int> m_outputType{kOutputNetwork};
  std::atomic<int> m_wirelessNum{0};     // wireless module's port code 0..3 = COM1..COM4
  std::atomic<int> m_wirelessBaud{0};
  std::atomic<int> m_serialPortCode{0};  // 0..5 = COM1..COM6
  std::atomic<int> m_baudRate{0};        // bits per second
  int m_outputDevice = -1;               // index into g_devices, -1 when none is selected
  float m_deviceLength = 1500.0f;        // selected machine's working size in mm
  float m_deviceWidth = 1200.0f;
};

// Reads every key into the view's members and the program-wide values. A device name that had
// to be shortened is reported with message (9,23).
void LoadSettings(ViewSettings& view);
// Writes the keys of the parameter sheet in one rewrite of "Para.ini". deviceIp1/2 are the
// addresses of the machines last connected on network ports 1 and 2 ("0.0.0.0" when none).
// False when some key could not be stored (see WriteParaEntries).
bool SaveSettings(const ViewSettings& view, const std::string& deviceIp1, const std::string& deviceIp2);

// ---- machine list ----
constexpr std::size_t kDeviceNameBytes = 60;
// Working sizes outside (0, kMaxDeviceSize] mm, or below one plotter unit, are refused.
constexpr float kMaxDeviceSize = 10000.0f;

// The records of the bytes of a "deviceList.txt" (lines "name,length,width;"), at most
// kMaxDevices of them, into records[]; returns how many. namesCut counts the names that were
// longer than kDeviceNameBytes and had to be shortened.
int ParseDeviceList(std::string_view bytes, DeviceRecord* records, int& namesCut);
// "deviceList.txt" of g_currentDir into g_devices and g_deviceCount. False (and no records)
// when the file cannot be read.
bool ReadDeviceList(int& namesCut);
// The name cut to at most kDeviceNameBytes bytes without splitting a character: UTF-8 when the
// name is valid UTF-8, else GBK double-byte codes as the Windows program wrote them.
std::string CutDeviceName(std::string_view name);
// True when the bytes are valid UTF-8 (names that are not come from GBK lists).
bool IsValidUtf8(std::string_view bytes);

// "%f" of a unit factor, whatever the process locale: 0.025 gives "0.025000".
std::string FormatFixed6(double value);
// A unit factor as the program always read it: leading blanks, then the longest decimal number
// at the start of the text; 0 when there is none.
float ParseLeadingFloat(std::string_view text);
