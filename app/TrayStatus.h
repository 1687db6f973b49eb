// The status line and tray tip texts, composed from the shared job state, the mode, the output
// port and the machines' state, as plain logic the view only has to display.
#pragma once

#include <string>

// The view's own values the texts need.
struct TrayInputs {
  int outputType = 1;    // 0 serial, 1 network, 2 "USB"
  int serialPort = 1;    // COM number
  int baudRate = 9600;
  double pageXmm = 0.0;  // page size in millimetres
  double pageYmm = 0.0;
};

struct TrayTexts {
  std::string status;  // the status line
  std::string tip;     // the tray icon's tip
};

// Reads g_printState, g_autoSendMode, g_waitingFiles, g_cycleOutput, the port enables and the
// machines' online flags and addresses, in the current language.
TrayTexts UpdateTrayStatus(const TrayInputs& view);

// Fills a table text's "%d", "%s" and "%7.4f" in order (numbers never depend on the locale).
std::string FormatTableText(const std::string& format, const std::string* texts, int textCount,
                            const double* numbers, int numberCount);
