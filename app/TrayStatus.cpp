// Status line: mode, job state (with the waiting-file count in automatic mode), output port,
// each enabled network port's machine, and the output mode with the page size. The tray tip
// is the state and the machines only, short enough for a tip.
#include "app/TrayStatus.h"

#include <charconv>

#include "device/net/NetDevice.h"
#include "settings/AppGlobals.h"
#include "settings/TextTable.h"

// Composes the status line and the tray tip from table texts and the shared job state.
// UpdateTrayStatus reads the globals, picks items of text group 9 for each part and joins the
// parts at the end. FormatTableText fills the placeholders for it, keeps no state between calls
// and takes all numbers as doubles.
std::string FormatTableText(const std::string& format, const std::string* texts, int textCount,
                            const double* numbers, int numberCount) {
  std::string out;
  int t = 0, n = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    std::size_t j = i + 1;
    // A precision of -1 means none was given; "%7.4f" gives width 7 and precision 4.
    int width = 0, precision = -1;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') width = width * 10 + (format[j++] - '0');
    if (j < format.size() && format[j] == '.') {
      precision = 0;
      ++j;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9')
        precision = precision * 10 + (format[j++] - '0');
    }
    if (j >= format.size()) {
      // A placeholder cut off by the end of the text, such as "%7.", is copied as it stands.
      out += format.substr(i);
      break;
    }
    char kind = format[j];
    std::string piece;
    char buffer[64];
    if (kind == 's') {
      // A missing text leaves the place empty, whereas a missing number leaves the placeholder
      // itself visible through the last branch.
      piece = t < textCount ? texts[t++] : std::string();
    } else if ((kind == 'd' || kind == 'f') && n < numberCount) {
      double v = numbers[n++];
      // "%d" drops the fraction, so 3.9 gives "3"; "%f" without a precision gets six decimals.
      // to_chars writes no terminator, hence the end pointer in the assign below.
      auto r = kind == 'd' ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(v))
                           : std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed,
                                           precision < 0 ? 6 : precision);
      piece.assign(buffer, r.ptr);
    } else if (kind == '%') {
      piece = "%";
    } else {
      piece = format.substr(i, j - i + 1);
    }
    // Pads on the left and never cuts: 5.5 under "%7.4f" is "5.5000", six characters, and gets one
    // space.
    if (static_cast<int>(piece.size()) < width) piece.insert(0, width - piece.size(), ' ');
    out += piece;
    // Leaves i on the kind letter; the loop's own step then moves past it.
    i = j;
  }
  return out;
}

TrayTexts UpdateTrayStatus(const TrayInputs& view) {
  int state = g_printState.load();
  // The state serves as an index into a four-entry table below, so an unknown value is turned into
  // idle first.
  if (state < kPrintIdle || state > kPrintFileReading) state = kPrintIdle;
  bool automatic = g_autoSendMode != 0;

  std::string mode = GetUIText(9, automatic ? 6 : 8);
  std::string job;
  if (automatic) {
    static const int kWaitingTexts[4] = {16, 13, 14, 15};  // idle, printing, waiting, reading
    double count = g_waitingFiles.load();
    job = GetUIText(9, kWaitingTexts[state]) + FormatTableText("%d", nullptr, 0, &count, 1);
  } else {
    job = GetUIText(9, 1 + state);
  }

  std::string port, devices;
  // For any other output type, port and devices stay empty.
  if (view.outputType == 0) {
    double values[2] = {static_cast<double>(view.serialPort), static_cast<double>(view.baudRate)};
    port = FormatTableText(GetUIText(9, 9), nullptr, 0, values, 2);
  } else if (view.outputType == 1) {
    port = GetUIText(9, 10);
    auto device = [&devices](bool online, const SharedText& ip) {
      devices += GetUIText(9, online ? 52 : 51) + ip.Get();
    };
    if (g_netPort1Enabled) device(g_deviceOnline1 != 0, g_deviceIp1);
    if (g_netPort2Enabled) device(g_deviceOnline2 != 0, g_deviceIp2);
  }

  double size[2] = {view.pageXmm, view.pageYmm};
  std::string cycle = FormatTableText(GetUIText(9, g_cycleOutput ? 53 : 11), nullptr, 0, size, 2);

  TrayTexts texts;
  texts.status = mode + "  " + job + "  " + port + devices + "  " + cycle;
  texts.tip = job + devices;
  return texts;
}
