// The values the parameter sheet edits, as the Set Para command hands them in and takes them
// back: one member per setting the sheet's pages carry. The command fills them from the view's
// settings and the program-wide values and, after OK, stores them again; the sheet itself writes
// only the settings that change at once (the width type, the network port switches and numbers,
// the knife compensation switches).
#pragma once

struct ParaSheetValues {
  // ---- "Target Device" ----
  float deviceLength = 1500.0f;  // mm, the selected machine's working length (m_deviceLength)
  float deviceWidth = 1200.0f;   // mm (m_deviceWidth)
  int dashLength = 2;            // g_dashLength, 1..99
  int deepCutP = 0;              // g_deepCutP, micrometres
  int deepCutCheck = 0;          // g_deepCutCheck, 0/1
  int outputDevice = -1;         // m_outputDevice: index into g_devices, -1 none
  int spType = 0;                // g_spType: 0 coordinate, 1 hard segmentation
  int halfCutType = 0;           // g_halfCutType: 0 solid, 1 dashed
  // ---- "Output Port" ----
  int outputType = 1;            // m_outputType: 0 serial, 1 network; -1 when neither is ticked
  int wirelessNum = 0;           // m_wirelessNum, carried
  int serialPortCode = 0;        // m_serialPortCode 0..5 = COM1..COM6
  int baudIndex = 0;             // index of m_baudRate in "115200","57600","14400","19200","9600","4800"
  int wirelessBaudIndex = 0;     // m_wirelessBaud as an index, carried
  // ---- "Output Mode" ----
  int printType = 0;             // g_printType, index in the order list
  int combineLine = 0;           // g_combineLine: 0 default set, 1 user set
  int lineLength = 5;            // g_lineLength, 1..1500
  int lineAngle = 5;             // g_lineAngle, 1..10
  int juli = 1;                  // g_juli, 1..20
  int buLen = 1000;              // g_buLen, micrometres, 500..5000
  int minLen = 500;              // g_minLen, micrometres, 1..5000
  int angle1 = 160;              // g_angle1, degrees 0..180
  int angle2 = 180;              // g_angle2, degrees 0..180
};
