// LoadSettings and SaveSettings: every key of "Para.ini", read in the order that existing
// installations have always been read in (the order matters: "VisionFlag" looks at the machine
// type before "devicetype" is read), then the clamps that keep the values usable.
#include "settings/Settings.h"

#include <charconv>
#include <vector>

#include "settings/Messages.h"
#include "settings/ParaFile.h"

// LoadSettings fills these values from "Para.ini", and SaveSettings gathers many of them into one
// rewrite of that file. The helpers between them work on the same globals, so the order of reads
// and clamps decides the result. Until the first load, the initial values here apply.
std::atomic<int> g_netPort1Enabled{0}, g_netPort2Enabled{0};
std::atomic<int> g_netPort1{0}, g_netPort2{0};
int g_cutter3Compen = 0, g_radius1Compen = 0, g_angle3Compen = 0, g_angle4Compen = 0, g_length1Compen = 0;
int g_cutter1Compen = 0, g_cutter2Compen = 0, g_radiusCompen = 0, g_angle5Compen = 0, g_angle6Compen = 0;
int g_lengthCompen = 0, g_cutter4Compen = 0, g_cutter5DeleteDuplicate = 0, g_cutterDirection = 0;
int g_length2Compen = 0, g_angleCompen = 0;
uint8_t g_pathOpt = 0, g_autoSetCutPoint = 0;
int g_halfCutType = 0;
int g_printType = 0;
int g_visionFlag = 0;
int g_combineLine = 0, g_lineLength = 0, g_lineAngle = 0;
// Starts at the value ClampKnifeValues substitutes for 0, so the dash length is non-zero before
// the first load too.
int g_dashLength = 2;
int g_deepCutCheck = 0, g_deepCutP = 0;
int g_juli = 0;
int g_knifeCom = 0, g_buLen = 0, g_minLen = 0, g_checkMinLen = 0, g_angle1 = 0, g_angle2 = 0, g_checkAngleRange = 0;
std::string g_outFilePath;
float g_viewScaleX = 0.025f, g_viewScaleY = 0.025f;
std::atomic<int> g_spType{0};
std::atomic<int> g_deviceType{0};

namespace {

constexpr float kNominalUnit = 0.025f;
constexpr float kMinUnit = 0.0025f;
constexpr float kMaxUnit = 0.25f;
constexpr float kDefaultLength = 1500.0f;
constexpr float kDefaultWidth = 1200.0f;

int Num(const char* key) { return ReadParaValue(key); }

// The code is the port number minus one, and last is exclusive: with last = 4, "COM2" to "COM4"
// give 1 to 3. "COM1", a missing key and unknown text all give 0, which SaveSettings writes back
// as "COM1".
int ComCode(const std::string& text, int last) {
  for (int code = 1; code < last; ++code)
    if (text == "COM" + std::to_string(code + 1)) return code;
  return 0;
}

// Values outside the unit bounds, a missing key (0) and anything that is not a number fall back
// to the nominal factor. The bounds are compared in single precision, as they always were.
float UnitFactor(const char* key) {
  const float v = ParseLeadingFloat(ReadParaString(key));
  // NaN fails both comparisons and so gets the nominal factor; testing for "below or above"
  // instead would let it through.
  return (v >= kMinUnit && v <= kMaxUnit) ? v : kNominalUnit;
}

// Truncates, never rounds: 1500 mm gives 60000 units, and 100.04 mm (4001.6 units) gives 4001.
int ToUnits(float mm) { return static_cast<int>(static_cast<double>(mm) / 0.025); }

void LoadDevices(ViewSettings& view) {
  int namesCut = 0;
  const bool opened = ReadDeviceList(namesCut);
  // The operator gets one message for each name that ReadDeviceList reports as cut.
  for (int i = 0; i < namesCut; ++i) ShowMessage(9, 23);
  if (opened && g_deviceCount > 0) {
    int index = Num("outputdevice");
    // An index that no longer fits the list selects the first machine. This includes the -1 that
    // is saved after a run without a usable list.
    if (index < 0 || index >= g_deviceCount) index = 0;
    view.m_outputDevice = index;
    view.m_deviceLength = g_devices[index].length;
    view.m_deviceWidth = g_devices[index].width;
  } else {
    // -1 marks that no listed machine is selected; the default size still gives the unit values
    // below something to work with.
    view.m_outputDevice = -1;
    view.m_deviceLength = kDefaultLength;
    view.m_deviceWidth = kDefaultWidth;
  }
  g_deviceLengthUnits = ToUnits(view.m_deviceLength);
  g_deviceWidthUnits = ToUnits(view.m_deviceWidth);
}

// The range checks apply only while g_knifeCom is on, and those for the minimum length and the
// angles also need their own switch. Values of a switched-off check stay as read.
void ClampKnifeValues() {
  if (g_knifeCom != 0) {
    // g_buLen is settled first because g_minLen is compared with it and derived from it: bulen 300
    // becomes 5000, and a minlen of 6000 then becomes 2500.
    if (g_buLen < 500 || g_buLen > 5000) g_buLen = 5000;
    if (g_checkMinLen != 0 && (g_minLen < 1 || g_minLen > 5000 || g_minLen >= g_buLen)) g_minLen = g_buLen / 2;
    // The cast turns a negative angle into a huge number, so one comparison covers both ends of 0
    // to 180. Equal angles are rejected too, and both are replaced together so that they stay in
    // order.
    if (g_checkAngleRange != 0 && (static_cast<unsigned>(g_angle1) > 180u || static_cast<unsigned>(g_angle2) > 180u ||
                                   g_angle1 >= g_angle2)) {
      g_angle1 = 160;
      g_angle2 = 180;
    }
  }
  if (g_dashLength == 0) g_dashLength = 2;
}

void LoadToolSlots() {
  for (uint8_t& count : g_spTypeCount) count = 0;
  for (int n = 1; n <= 8; ++n) {
    // A missing key reads as 0, a kiss-cut slot. Only the low byte counts: 256 becomes 0, while -1
    // becomes 255 and then the pen.
    uint8_t type = static_cast<uint8_t>(Num(("sp" + std::to_string(n)).c_str()) & 0xFF);
    if (type > 3) type = 1;  // an unknown tool type is taken as the pen
    g_spSlotType[n] = type;
    ++g_spTypeCount[type];
  }
  // One cut slot is enough to keep the whole table as read; the defaults below replace all eight
  // slots, not just the missing one.
  if (g_spTypeCount[2] != 0) return;
  // The counts cover all eight slots, including SP5 to SP8, which are set to draw below: two draws
  // among the first four plus four more make 6. Change a slot table and its counts together.
  static const uint8_t kCuttingSlots[4] = {1, 0, 2, 1}, kCuttingCounts[4] = {1, 6, 1, 0};
  static const uint8_t kTemplateSlots[4] = {1, 0, 2, 3}, kTemplateCounts[4] = {1, 5, 1, 1};
  const uint8_t* slots;
  const uint8_t* counts;
  if (g_deviceType == 0) {
    slots = kCuttingSlots;
    counts = kCuttingCounts;
  } else if (g_spTypeCount[3] == 0) {
    slots = kTemplateSlots;
    counts = kTemplateCounts;
  } else {
    return;  // a template machine with a deep-cut slot cuts with that
  }
  for (int n = 1; n <= 4; ++n) g_spSlotType[n] = slots[n - 1];
  for (int n = 5; n <= 8; ++n) g_spSlotType[n] = 1;
  for (int t = 0; t < 4; ++t) g_spTypeCount[t] = counts[t];
}

}  // namespace

std::string FormatFixed6(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  // The buffer holds any finite float in this format, but a very large double does not fit and
  // yields the zero text.
  if (result.ec != std::errc()) return "0.000000";
  return std::string(buffer, result.ptr);
}

// Reads the number at the start and ignores what follows, so "0.025mm" gives 0.025. Text without a
// number, or a number out of range, gives 0, which UnitFactor turns into the nominal factor.
float ParseLeadingFloat(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  // from_chars takes a '-' but no '+'.
  if (i < text.size() && text[i] == '+') {
    ++i;
    // Without this test "+-1" would be read as -1, since the plus has already been skipped.
    if (i < text.size() && text[i] == '-') return 0.0f;
  }
  float value = 0.0f;
  const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
  return result.ec == std::errc() ? value : 0.0f;
}

void LoadSettings(ViewSettings& view) {
  const std::string port = ReadParaString("outputport");
  // Only the exact texts "SERIAL" and "USB" select those outputs; a missing key or other text
  // means network.
  view.m_outputType = port == "SERIAL" ? kOutputSerial : port == "USB" ? kOutputUsb : kOutputNetwork;
  view.m_wirelessNum = ComCode(ReadParaString("wirelessnum"), 4);
  view.m_wirelessBaud = Num("wirelessbaud");
  LoadDevices(view);
  view.m_serialPortCode = ComCode(ReadParaString("serialport"), 6);
  g_netPort1Enabled = Num("port1compen");
  g_netPort2Enabled = Num("port2compen");
  g_netPort1 = Num("port1numcompen");
  g_netPort2 = Num("port2numcompen");
  g_cutter3Compen = Num("cutter3compen");
  g_radius1Compen = Num("radius1compen");
  g_angle3Compen = Num("angle3compen");
  g_angle4Compen = Num("angle4compen");
  g_length1Compen = Num("length1compen");
  g_cutter1Compen = Num("cutter1compen");
  g_cutter2Compen = Num("cutter2compen");
  g_radiusCompen = Num("radiuscompen");
  g_angle5Compen = Num("angle5compen");
  g_angle6Compen = Num("angle6compen");
  g_lengthCompen = Num("lengthcompen");
  // Reduced to 0 or 1 before being stored, because the variable is a single byte and a plain 256
  // would be cut to 0.
  g_pathOpt = Num("pathopt") > 0 ? 1 : 0;
  g_autoSetCutPoint = Num("autosetcutpoint") > 0 ? 1 : 0;
  g_cutter4Compen = Num("cutter4compen");
  g_cutter5DeleteDuplicate = Num("cutter5deleteduplicate");
  g_cutterDirection = Num("cutterdirection");
  g_length2Compen = Num("length2compen");
  g_angleCompen = Num("anglecompen");
  g_halfCutType = Num("halfcuttype");
  g_printType = Num("printtype");
  g_visionFlag = Num("VisionFlag");
  // The machine type is the one held now: "devicetype" is only read further down.
  if (g_deviceType == 0 && g_printType != 1) g_printType = 0;
  g_combineLine = Num("combineline");
  g_dashLength = Num("dashlength");
  g_deepCutCheck = Num("deepcutcheck");
  g_deepCutP = Num("deepcutp");
  g_lineAngle = Num("lineangle");
  g_lineLength = Num("linelength");
  g_juli = Num("juli");
  g_buLen = Num("bulen");
  g_minLen = Num("minlen");
  g_angle1 = Num("angle1");
  g_angle2 = Num("angle2");
  g_knifeCom = Num("knifecom");
  g_checkMinLen = Num("checkminlen");
  g_checkAngleRange = Num("checkanglerange");
  // Must come after the reads from "dashlength" to "checkanglerange", since it checks those values
  // against each other.
  ClampKnifeValues();
  view.m_baudRate = Num("baud");
  g_outFilePath = ReadParaString("outfilepath");
  g_viewScaleX = UnitFactor("xunit");
  g_viewScaleY = UnitFactor("yunit");
  g_spType = Num("spType");
  // Any other language would leave every text of the program blank.
  const int language = Num("language");
  g_language = (language == 0 || language == 1) ? language : 0;
  g_deviceType = Num("devicetype");
  // Needs the machine type stored just above, which picks the default slots when no slot is set up
  // for cutting.
  LoadToolSlots();
}

// Writes no entries for the tool slots or the cutter, radius and angle compensation values,
// although LoadSettings reads them.
bool SaveSettings(const ViewSettings& view, const std::string& deviceIp1, const std::string& deviceIp2) {
  std::vector<ParaEntry> e;
  auto num = [&e](const char* key, int value) { e.push_back({key, std::to_string(value)}); };
  auto text = [&e](const char* key, const std::string& value) { e.push_back({key, value}); };
  text("outputport", view.m_outputType == kOutputSerial ? "SERIAL" : "SOCKET");
  num("port1compen", g_netPort1Enabled);
  num("port2compen", g_netPort2Enabled);
  num("port1numcompen", g_netPort1);
  num("port2numcompen", g_netPort2);
  text("ipaddress1compen", deviceIp1);
  text("ipaddress2compen", deviceIp2);
  // Reverses ComCode: code 3 is stored as "COM4" and read back as 3.
  text("wirelessnum", "COM" + std::to_string(view.m_wirelessNum + 1));
  num("wirelessbaud", view.m_wirelessBaud);
  num("outputdevice", view.m_outputDevice);
  text("serialport", "COM" + std::to_string(view.m_serialPortCode + 1));
  num("halfcuttype", g_halfCutType);
  num("printtype", g_printType);
  num("pathopt", g_pathOpt ? 1 : 0);
  num("combineline", g_combineLine);
  num("linelength", g_lineLength);
  num("lineangle", g_lineAngle);
  num("juli", g_juli);
  num("bulen", g_buLen);
  num("minlen", g_minLen);
  num("angle1", g_angle1);
  num("angle2", g_angle2);
  num("knifecom", g_knifeCom);
  num("checkminlen", g_checkMinLen);
  num("checkanglerange", g_checkAngleRange);
  num("dashlength", g_dashLength);
  num("deepcutcheck", g_deepCutCheck);
  num("deepcutp", g_deepCutP);
  num("baud", view.m_baudRate);
  text("outfilepath", g_outFilePath);
  // Six decimals keep the nominal factor intact: 0.025 is stored as "0.025000", which UnitFactor
  // reads back as the same float.
  text("xunit", FormatFixed6(g_viewScaleX));
  text("yunit", FormatFixed6(g_viewScaleY));
  num("spType", g_spType);
  num("language", g_language);
  num("devicetype", g_deviceType);
  // False also when just one key has no line in the file, or a text such as the working directory
  // holds a line break; the other entries may have been stored all the same.
  return WriteParaEntries(e);
}
