// The settings model: every key's rule, default and clamp on small "Para.ini" fixtures, the
// exact bytes a save writes, a load-save-load round trip, and the installed "Para.ini".
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

#include "settings/ParaFile.h"
#include "settings/Settings.h"
#include "SettingsFixture.h"

namespace {

// Every home of the settings as text, so that two loads can be compared whole.
std::string Dump(const ViewSettings& v) {
  // Most of the values are globals, so a dump shows the state at the time of the call and must be
  // taken before the next load. The int casts print byte-sized values as numbers, not as raw
  // characters. Floats go through FormatFixed6, the six-decimal form in which a save writes them.
  std::ostringstream s;
  s << v.m_outputType << ' ' << v.m_wirelessNum << ' ' << v.m_wirelessBaud << ' ' << v.m_serialPortCode << ' '
    << v.m_baudRate << ' ' << v.m_outputDevice << ' ' << FormatFixed6(v.m_deviceLength) << ' '
    << FormatFixed6(v.m_deviceWidth) << ' ' << g_deviceLengthUnits << ' ' << g_deviceWidthUnits << '|'
    << g_netPort1Enabled << ' ' << g_netPort2Enabled << ' ' << g_netPort1 << ' ' << g_netPort2 << '|'
    << g_cutter3Compen << ' ' << g_radius1Compen << ' ' << g_angle3Compen << ' ' << g_angle4Compen << ' '
    << g_length1Compen << ' ' << g_cutter1Compen << ' ' << g_cutter2Compen << ' ' << g_radiusCompen << ' '
    << g_angle5Compen << ' ' << g_angle6Compen << ' ' << g_lengthCompen << ' ' << int(g_pathOpt) << ' '
    << int(g_autoSetCutPoint) << ' ' << g_cutter4Compen << ' ' << g_cutter5DeleteDuplicate << ' '
    << g_cutterDirection << ' ' << g_length2Compen << ' ' << g_angleCompen << '|' << g_halfCutType << ' '
    << g_printType << ' ' << g_visionFlag << ' ' << g_combineLine << ' ' << g_dashLength << ' ' << g_deepCutCheck
    << ' ' << g_deepCutP << ' ' << g_lineAngle << ' ' << g_lineLength << ' ' << g_juli << ' ' << g_buLen << ' '
    << g_minLen << ' ' << g_angle1 << ' ' << g_angle2 << ' ' << g_knifeCom << ' ' << g_checkMinLen << ' '
    << g_checkAngleRange << '|' << g_outFilePath << '|' << FormatFixed6(g_viewScaleX) << ' '
    << FormatFixed6(g_viewScaleY) << ' ' << g_spType << ' ' << g_language << ' ' << g_deviceType << '|';
  // Slots count from 1, so entry 0 is left out.
  for (int n = 1; n <= 8; ++n) s << int(g_spSlotType[n]);
  s << ' ';
  for (int t = 0; t < 4; ++t) s << int(g_spTypeCount[t]);
  s << '|' << g_deviceCount;
  for (int i = 0; i < g_deviceCount; ++i)
    s << ' ' << g_devices[i].name << ',' << FormatFixed6(g_devices[i].length) << ',' << FormatFixed6(g_devices[i].width);
  return s.str();
}

// Gives the types of slots 1 to 8, a blank, then how many slots have type 0, 1, 2 and 3. "10211111
// 1610" means slot 2 has type 0, slot 3 type 2 and the other six type 1. One digit per value is
// enough, as types end at 3 and counts at 8.
std::string Slots() {
  std::string s;
  for (int n = 1; n <= 8; ++n) s += char('0' + g_spSlotType[n]);
  s += ' ';
  for (int t = 0; t < 4; ++t) s += char('0' + g_spTypeCount[t]);
  return s;
}

// Binary mode keeps the CR LF pairs that the test checks. A file that cannot be opened gives an
// empty string, so the caller has to check for that.
std::string InstalledPara() {
  std::ifstream in(std::string(BRELUN_SOURCE_DIR) + "/Para.ini", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Neither "Para.ini" nor "deviceList.txt" exists in the fresh folder, so these values come from
// the load's own defaults.
TEST_F(SettingsTest, MissingFileGivesTheWorkingDefaults) {
  ViewSettings view;
  LoadSettings(view);
  EXPECT_EQ(view.m_outputType, kOutputNetwork);
  EXPECT_EQ(view.m_serialPortCode, 0);
  EXPECT_EQ(view.m_wirelessNum, 0);
  // -1 means no machine from the list is selected; the length and width are then the built-in 1500
  // and 1200.
  EXPECT_EQ(view.m_outputDevice, -1);
  EXPECT_EQ(view.m_deviceLength, 1500.0f);
  EXPECT_EQ(view.m_deviceWidth, 1200.0f);
  // The plotter units are 40 to one unit of length: 1500 * 40 = 60000.
  EXPECT_EQ(g_deviceLengthUnits, 60000);
  EXPECT_EQ(g_deviceWidthUnits, 48000);
  EXPECT_EQ(g_viewScaleX, 0.025f);
  EXPECT_EQ(g_viewScaleY, 0.025f);
  EXPECT_EQ(g_dashLength, 2);
  // SetUp puts 1 here, so the 0 shows that the load sets the language even without a file.
  EXPECT_EQ(g_language, 0);
  EXPECT_EQ(Slots(), "10211111 1610");
  EXPECT_TRUE(sink.shown.empty());
}

TEST_F(SettingsTest, LoadRulesAndClamps) {
  struct Case {
    const char* para;
    std::function<void(const ViewSettings&)> check;
  };
  // The knife limits apply only with knifecom=1. A bulen of 499 or 99999 is replaced by 5000,
  // while 500 is accepted. With checkminlen=1, minlen must lie above 0 and below bulen: 499 passes
  // against 500, but 3000 against 3000 becomes half of it, 1500. Text values such as SERIAL must
  // match in case, and a port name outside the known range falls back to code 0.
  const Case cases[] = {
      {"outputport=USB", [](auto& v) { EXPECT_EQ(v.m_outputType, kOutputUsb); }},
      {"outputport=SERIAL", [](auto& v) { EXPECT_EQ(v.m_outputType, kOutputSerial); }},
      {"outputport=serial", [](auto& v) { EXPECT_EQ(v.m_outputType, kOutputNetwork); }},
      {"serialport=COM1", [](auto& v) { EXPECT_EQ(v.m_serialPortCode, 0); }},
      {"serialport=COM6", [](auto& v) { EXPECT_EQ(v.m_serialPortCode, 5); }},
      {"serialport=COM7", [](auto& v) { EXPECT_EQ(v.m_serialPortCode, 0); }},
      {"wirelessnum=COM4", [](auto& v) { EXPECT_EQ(v.m_wirelessNum, 3); }},
      {"wirelessnum=COM5", [](auto& v) { EXPECT_EQ(v.m_wirelessNum, 0); }},
      {"baud=115200\nwirelessbaud=9600", [](auto& v) {
         EXPECT_EQ(v.m_baudRate, 115200);
         EXPECT_EQ(v.m_wirelessBaud, 9600);
       }},
      {"xunit=0.3\nyunit=0.001", [](auto&) {
         // A scale out of range is replaced by the default 0.025, not moved to the nearest limit.
         EXPECT_EQ(g_viewScaleX, 0.025f);
         EXPECT_EQ(g_viewScaleY, 0.025f);
       }},
      {"xunit=0.0025\nyunit=0.25", [](auto&) {
         // Both of these values are still accepted.
         EXPECT_EQ(g_viewScaleX, 0.0025f);
         EXPECT_EQ(g_viewScaleY, 0.25f);
       }},
      {"xunit= 0.0251mm\nyunit=nan", [](auto&) {
         // The number may have a blank before it and text after it. A nan must not get through, so
         // it takes the default.
         EXPECT_EQ(g_viewScaleX, 0.0251f);
         EXPECT_EQ(g_viewScaleY, 0.025f);
       }},
      {"knifecom=0\nbulen=99999", [](auto&) { EXPECT_EQ(g_buLen, 99999); }},
      {"knifecom=1\nbulen=99999", [](auto&) { EXPECT_EQ(g_buLen, 5000); }},
      {"knifecom=1\nbulen=499", [](auto&) { EXPECT_EQ(g_buLen, 5000); }},
      {"knifecom=1\nbulen=500\ncheckminlen=1\nminlen=499", [](auto&) { EXPECT_EQ(g_minLen, 499); }},
      {"knifecom=1\nbulen=3000\ncheckminlen=1\nminlen=3000", [](auto&) { EXPECT_EQ(g_minLen, 1500); }},
      {"knifecom=1\nbulen=3000\ncheckminlen=1\nminlen=0", [](auto&) { EXPECT_EQ(g_minLen, 1500); }},
      {"knifecom=1\nbulen=3000\ncheckminlen=0\nminlen=0", [](auto&) { EXPECT_EQ(g_minLen, 0); }},
      {"knifecom=1\ncheckanglerange=1\nangle1=170\nangle2=170", [](auto&) {
         // The two angles are judged as a pair, and equal angles are refused.
         EXPECT_EQ(g_angle1, 160);
         EXPECT_EQ(g_angle2, 180);
       }},
      {"knifecom=1\ncheckanglerange=1\nangle1=-5\nangle2=90", [](auto&) {
         // 90 alone would be a possible angle, but the bad partner -5 makes both go back to 160
         // and 180.
         EXPECT_EQ(g_angle1, 160);
         EXPECT_EQ(g_angle2, 180);
       }},
      {"knifecom=1\ncheckanglerange=1\nangle1=0\nangle2=180", [](auto&) {
         // The full range from 0 to 180 is allowed, both ends included.
         EXPECT_EQ(g_angle1, 0);
         EXPECT_EQ(g_angle2, 180);
       }},
      {"knifecom=0\ncheckanglerange=1\nangle1=170\nangle2=170", [](auto&) { EXPECT_EQ(g_angle1, 170); }},
      {"printtype=2", [](auto&) { EXPECT_EQ(g_printType, 0); }},
      {"printtype=1", [](auto&) { EXPECT_EQ(g_printType, 1); }},
      // The machine type is read after the output order, so a template machine's order 2 is
      // still reset at start-up.
      {"printtype=2\ndevicetype=1", [](auto&) {
         EXPECT_EQ(g_printType, 0);
         EXPECT_EQ(g_deviceType, 1);
       }},
      {"dashlength=0", [](auto&) { EXPECT_EQ(g_dashLength, 2); }},
      {"dashlength=-3", [](auto&) { EXPECT_EQ(g_dashLength, -3); }},
      {"pathopt=5\nautosetcutpoint=-1", [](auto&) {
         // These are on/off values: 5 is taken as 1, and -1 as 0.
         EXPECT_EQ(g_pathOpt, 1);
         EXPECT_EQ(g_autoSetCutPoint, 0);
       }},
      {"language=1", [](auto&) { EXPECT_EQ(g_language, 1); }},
      {"language=2", [](auto&) { EXPECT_EQ(g_language, 0); }},
      {"language=-1", [](auto&) { EXPECT_EQ(g_language, 0); }},
      {"port1compen=1\nport2compen=0\nport1numcompen=9001\nport2numcompen=9002", [](auto&) {
         EXPECT_EQ(g_netPort1Enabled, 1);
         EXPECT_EQ(g_netPort2Enabled, 0);
         EXPECT_EQ(g_netPort1, 9001);
         EXPECT_EQ(g_netPort2, 9002);
       }},
      {"outfilepath=D:\\样片\r", [](auto&) { EXPECT_EQ(g_outFilePath, "D:\\样片"); }},
      {"cutterdirection=2\nlength2compen=1500\nanglecompen=30\ncutter5deleteduplicate=1", [](auto&) {
         EXPECT_EQ(g_cutterDirection, 2);
         EXPECT_EQ(g_length2Compen, 1500);
         EXPECT_EQ(g_angleCompen, 30);
         EXPECT_EQ(g_cutter5DeleteDuplicate, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.para);
    // The globals outlast a row. A machine type of 1 left by an earlier row would still be in
    // force when the next row's printtype is judged, so each row starts from type 0.
    g_deviceType = 0;
    WritePara(c.para);
    ViewSettings view;
    LoadSettings(view);
    c.check(view);
  }
}

// The slots need a cutting tool that fits the machine: type 2 on machine type 0, type 3 on machine
// type 1. If there is none, the whole table is replaced by the default, not just one slot.
TEST_F(SettingsTest, ToolSlots) {
  struct Case {
    int deviceType;
    const char* slots;  // values of sp1..sp8
    const char* expected;
  };
  // In the row "2 2 0 1 3 1 1 1" a cut slot is present, so the types stay as given and the counts
  // are one 0, four 1s, two 2s and one 3. In the last row only the low byte counts: 258 is 0x102
  // and gives 2, while 300 gives 44, which is no known type and becomes 1.
  const Case cases[] = {
      {0, "0 0 0 0 0 0 0 0", "10211111 1610"},      // no cut slot on a cutting machine
      {1, "0 0 0 0 0 0 0 0", "10231111 1511"},      // nor a deep-cut slot on a template machine
      {1, "3 1 1 1 1 1 1 1", "31111111 0701"},      // a template machine cuts with its deep-cut slot
      {0, "3 1 1 1 1 1 1 1", "10211111 1610"},
      {0, "2 2 0 1 3 1 1 1", "22013111 1421"},
      {0, "7 300 258 -1 1 1 1 1", "11211111 0710"},  // unknown types are the pen; 258 has low byte 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slots);
    std::istringstream values(c.slots);
    std::string para = "devicetype=" + std::to_string(c.deviceType) + "\r\n";
    for (int n = 1; n <= 8; ++n) {
      int v;
      // The value is read as an int and written out in full, so 300, 258 and -1 reach the file
      // unchanged and the load has to reduce them.
      values >> v;
      para += "sp" + std::to_string(n) + "=" + std::to_string(v) + "\r\n";
    }
    WritePara(para);
    ViewSettings view;
    LoadSettings(view);
    EXPECT_EQ(Slots(), c.expected);
  }
}

// A selection outside the list, such as 7 or -1 with three machines, falls back to the first one.
// Only an empty list gives -1 and the default size. With sixteen records the last is dropped,
// which makes 14 the highest index that can be selected.
TEST_F(SettingsTest, DeviceListSelection) {
  struct Case {
    int records;
    const char* outputdevice;
    int selected;
    float length;
  };
  const Case cases[] = {
      {0, "0", -1, 1500.0f}, {1, "0", 0, 1000.0f}, {3, "7", 0, 1000.0f},
      {3, "2", 2, 1002.0f},  {3, "-1", 0, 1000.0f}, {16, "14", 14, 1014.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    std::string list;
    for (int i = 0; i < c.records; ++i)
      list += "m" + std::to_string(i) + "," + std::to_string(1000 + i) + ".000000,1200.500000;\r\n";
    // For the row with no records this writes an empty file, which counts as no machines at all.
    folder.Write("deviceList.txt", list);
    WritePara(std::string("outputdevice=") + c.outputdevice + "\r\n");
    ViewSettings view;
    LoadSettings(view);
    EXPECT_EQ(g_deviceCount, std::min(c.records, kMaxDevices));
    EXPECT_EQ(view.m_outputDevice, c.selected);
    EXPECT_EQ(view.m_deviceLength, c.length);
    EXPECT_EQ(view.m_deviceWidth, c.records ? 1200.5f : 1200.0f);
    // The units follow the selected machine: 1002 * 40 = 40080.
    EXPECT_EQ(g_deviceLengthUnits, static_cast<int>(c.length * 40));
  }
  // This relies on the last row having sixteen records; the globals still hold its fifteen
  // machines.
  EXPECT_EQ(g_devices[14].name, "m14");
  // The sink has collected over all rows: neither a bad selection nor a list that is too long
  // shows a message.
  EXPECT_TRUE(sink.shown.empty());
}

TEST_F(SettingsTest, DeviceListLinesThatGiveNoUsableMachineAreSkipped) {
  struct Case {
    const char* line;
    bool kept;
  };
  // A line needs a name, a length, a width and a ';', and what follows the ';' is ignored. Blanks,
  // a plus sign and an exponent are fine, but letters after the number are not. In
  // "a,b,1500,1200;" the length text is "b,1500", which is no number. Sizes may go up to and
  // including 10000, and 0.01 fails because 0.01 * 40 is less than one unit.
  const Case cases[] = {
      {"a,1500.000000,1200.000000;", true},
      {"a,1500,1200;trailing", true},
      {"a, 1500 ,+1200;", true},
      {"a,b,1500,1200;", false},           // the length is the text between first and last ','
      {"a,1500.000000,1200.000000", false},  // no ';'
      {"a,1500;", false},
      {"a;1500,1200", false},
      {"a,0,1200;", false},
      {"a,1500,0;", false},
      {"a,1500,-5;", false},
      {"a,1500,0.01;", false},  // below one plotter unit
      {"a,1500,inf;", false},
      {"a,nan,1200;", false},
      {"a,10000.5,1200;", false},
      {"a,10000,1200;", true},
      {"a,1e3,1200;", true},
      {"a,abc,1200;", false},
      {"a,1500x,1200;", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The parser is called directly with its own array, so neither the file nor the global machine
    // list is involved.
    DeviceRecord records[kMaxDevices];
    int cut = 0;
    EXPECT_EQ(ParseDeviceList(std::string(c.line) + "\r\n", records, cut), c.kept ? 1 : 0);
  }
  // Skipped lines do not count towards the fifteen.
  std::string list = "bad,0,0;\r\n\r\n";
  // Twenty good lines follow the two skipped ones. The first fifteen are kept, so m0 is at index 0
  // and m14 at index 14.
  for (int i = 0; i < 20; ++i) list += "m" + std::to_string(i) + ",100,100;\n";
  DeviceRecord records[kMaxDevices];
  int cut = 0;
  ASSERT_EQ(ParseDeviceList(list, records, cut), kMaxDevices);
  EXPECT_EQ(records[0].name, "m0");
  EXPECT_EQ(records[14].name, "m14");
}

TEST_F(SettingsTest, LongDeviceNamesAreCutWholeAndReported) {
  const std::string gbkChar = "\xC9\xE8";       // a GBK double-byte code
  const std::string utf8Char = "\xE8\xAE\xBE";  // a three-byte UTF-8 character
  struct Case {
    std::string name;
    std::string stored;
  };
  // The limit is 60 bytes, and a character of several bytes is kept whole or dropped. 59 letters
  // plus a two-byte code make 61 bytes, so the code goes and 59 remain; after 58 letters it ends
  // exactly at 60 and stays. Of 21 three-byte characters, 20 fit.
  const Case cases[] = {
      {std::string(60, 'a'), std::string(60, 'a')},
      {std::string(70, 'a'), std::string(60, 'a')},
      {std::string(59, 'a') + gbkChar + "b", std::string(59, 'a')},
      {std::string(58, 'a') + gbkChar + "b", std::string(58, 'a') + gbkChar},
      {[&] { std::string s; for (int i = 0; i < 21; ++i) s += utf8Char; return s; }(),
       [&] { std::string s; for (int i = 0; i < 20; ++i) s += utf8Char; return s; }()},
      {std::string(59, 'a') + utf8Char, std::string(59, 'a')},
  };
  // The six names share one list, so the order of the stored machines matches the table.
  std::string list;
  for (const Case& c : cases) list += c.name + ",1000,1000;\r\n";
  folder.Write("deviceList.txt", list);
  ViewSettings view;
  LoadSettings(view);
  ASSERT_EQ(g_deviceCount, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g_devices[i].name, cases[i].stored) << i;
  // One message per name that was too long, through the message channel.
  ASSERT_EQ(sink.shown.size(), 5u);
  // The name of exactly 60 bytes is not cut, which leaves five messages for six names, each with
  // the same pair of numbers.
  for (const auto& shown : sink.shown) EXPECT_EQ(shown, std::make_pair(9, 23));
}

TEST_F(SettingsTest, SaveWritesTheSheetKeysGolden) {
  folder.Write("deviceList.txt", "first,1000,1000;\r\nsecond,2500.5,1600;\r\n");
  // Many values here break a load rule on purpose, so the save shows the corrected ones. The blank
  // line in the middle and the bare LF at the end test the rewrite of the file's form.
  WritePara(
      "outputport=USB\r\nport1compen=1\r\nport2compen=0\r\nport1numcompen=9001\r\nport2numcompen=9002\r\n"
      "ipaddress1compen=\r\nipaddress2compen=\r\nwirelessnum=COM3\r\nwirelessbaud=4800\r\noutputdevice=1\r\n"
      "serialport=COM6\r\n\r\nhalfcuttype=1\r\nprinttype=2\r\npathopt=7\r\ncombineline=1\r\nlinelength=6\r\n"
      "lineangle=7\r\njuli=8\r\nbulen=300\r\nminlen=9000\r\nangle1=10\r\nangle2=5\r\nknifecom=1\r\n"
      "checkminlen=1\r\ncheckanglerange=1\r\ndashlength=0\r\ndeepcutcheck=1\r\ndeepcutp=250\r\nbaud=115200\r\n"
      "outfilepath=/srv/jobs\r\nxunit=0.0251\r\nyunit=0.3\r\nspType=1\r\nlanguage=1\r\ndevicetype=0\r\n"
      "sp1=0\r\ncolor0=255\n");
  ViewSettings view;
  LoadSettings(view);
  EXPECT_EQ(view.m_deviceLength, 2500.5f);
  // 2500.5 * 40 = 100020: the length is multiplied before it becomes a whole number, so the half
  // is not lost.
  EXPECT_EQ(g_deviceLengthUnits, 100020);
  // The two addresses are passed as arguments, as they are not part of ViewSettings.
  EXPECT_TRUE(SaveSettings(view, "192.168.1.20", "0.0.0.0"));
  // Corrections build on each other: bulen 300 becomes 5000 first, so minlen 9000 becomes half of
  // that, 2500. Scales are written with six decimals, and the USB output is stored as SOCKET.
  // Lines keep their order, sp1 and color0 come through with their values, the blank line is gone
  // and the last line ends with CR LF.
  const std::string golden =
      "outputport=SOCKET\r\nport1compen=1\r\nport2compen=0\r\nport1numcompen=9001\r\nport2numcompen=9002\r\n"
      "ipaddress1compen=192.168.1.20\r\nipaddress2compen=0.0.0.0\r\nwirelessnum=COM3\r\nwirelessbaud=4800\r\n"
      "outputdevice=1\r\nserialport=COM6\r\nhalfcuttype=1\r\nprinttype=0\r\npathopt=1\r\ncombineline=1\r\n"
      "linelength=6\r\nlineangle=7\r\njuli=8\r\nbulen=5000\r\nminlen=2500\r\nangle1=160\r\nangle2=180\r\n"
      "knifecom=1\r\ncheckminlen=1\r\ncheckanglerange=1\r\ndashlength=2\r\ndeepcutcheck=1\r\ndeepcutp=250\r\n"
      "baud=115200\r\noutfilepath=/srv/jobs\r\nxunit=0.025100\r\nyunit=0.025000\r\nspType=1\r\nlanguage=1\r\n"
      "devicetype=0\r\nsp1=0\r\ncolor0=255\r\n";
  EXPECT_EQ(ReadPara(), golden);

  // Loading what was saved changes only what the rules change: USB comes back as the network.
  const std::string first = Dump(view);
  ViewSettings again;
  // This load overwrites the globals that Dump reads, which is why the first dump had to be taken
  // before it.
  LoadSettings(again);
  EXPECT_EQ(again.m_outputType, kOutputNetwork);
  // The output type is the one expected difference; with it put back, the rest can be compared as
  // one text.
  again.m_outputType = kOutputUsb;
  EXPECT_EQ(Dump(again), first);
}

TEST_F(SettingsTest, InstalledParaIniRoundTripsAndHoldsEveryKey) {
  const std::string installed = InstalledPara();
  // The checks below take the last two characters of the text, which needs a text that is not
  // empty.
  ASSERT_FALSE(installed.empty());
  // CR LF everywhere, no blank line: the file looks the same after its first rewrite.
  EXPECT_EQ(installed.find("\r\n\r\n"), std::string::npos);
  // The first LF must stand directly after the first CR.
  EXPECT_EQ(installed.find('\n') - 1, installed.find('\r'));
  EXPECT_EQ(installed.substr(installed.size() - 2), "\r\n");
  WritePara(installed);

  // Keys written outside SaveSettings, and keys only read. Each needs exactly one line: a key
  // with no line is lost on every save, and a second line would never be read.
  const char* keys[] = {"cutter3compen", "radius1compen", "angle3compen", "angle4compen", "length1compen",
                        "cutter1compen", "cutter2compen", "radiuscompen", "angle5compen", "angle6compen",
                        "lengthcompen", "cutter4compen", "length2compen", "cutter5deleteduplicate",
                        "anglecompen", "pathopt", "autosetcutpoint", "cutterdirection", "VisionFlag", "sp1", "sp2",
                        "sp3", "sp4", "sp5", "sp6", "sp7", "sp8", "color0", "color1", "color2", "color3", "color4",
                        "color5", "ttycom1", "ttycom2", "ttycom3", "ttycom4", "ttycom5", "ttycom6", "outputport",
                        "wirelessnum", "wirelessbaud", "outputdevice", "serialport", "port1compen", "port2compen",
                        "port1numcompen", "port2numcompen", "ipaddress1compen", "ipaddress2compen", "halfcuttype",
                        "printtype", "combineline", "dashlength", "deepcutcheck", "deepcutp", "lineangle",
                        "linelength", "juli", "bulen", "minlen", "angle1", "angle2", "knifecom", "checkminlen",
                        "checkanglerange", "baud", "outfilepath", "xunit", "yunit", "spType", "language",
                        "devicetype"};
  std::istringstream lines(installed);
  std::vector<std::string> fileLines;
  // getline takes away the LF, and dropping the last character takes away the CR.
  for (std::string line; std::getline(lines, line);) fileLines.push_back(line.substr(0, line.size() - 1));
  for (const char* key : keys) {
    const std::string k = key;
    int owners = 0;
    // This repeats the store's own rule for which line belongs to a key: a line longer than the
    // key belongs to it if it starts with the key, whatever character follows, and a line that is
    // not longer must be equal to it. A key that began another key's line would therefore count
    // two owners.
    for (const std::string& line : fileLines)
      if (line.size() <= k.size() ? line == k : line.compare(0, k.size(), k) == 0) ++owners;
    EXPECT_EQ(owners, 1) << key;
  }
  // The start values a new machine can work with.
  ViewSettings view;
  LoadSettings(view);
  EXPECT_GT(g_netPort1, 1024);
  EXPECT_GT(g_netPort2, 1024);
  EXPECT_NE(g_netPort1, g_netPort2);
  EXPECT_EQ(g_netPort1Enabled, 1);
  EXPECT_EQ(view.m_baudRate, 9600);
  EXPECT_EQ(view.m_wirelessBaud, 9600);
  // A set keeps equal values once, so a size of 6 means that no two of the colours are the same.
  std::set<int> colours;
  for (int i = 0; i < 6; ++i) colours.insert(ReadParaValue("color" + std::to_string(i)));
  EXPECT_EQ(colours.size(), 6u);
  // These are the same slots a missing file gives.
  EXPECT_EQ(Slots(), "10211111 1610");
  EXPECT_EQ(g_spType, 1) << "hard segmentation: a marker wider than one page opens and prints";

  // Every key SaveSettings writes has its line, and a second save writes the same bytes.
  const std::string loaded = Dump(view);
  ASSERT_TRUE(SaveSettings(view, "0.0.0.0", "0.0.0.0"));
  const std::string saved = ReadPara();
  EXPECT_EQ(saved, installed);
  ViewSettings again;
  LoadSettings(again);
  EXPECT_EQ(Dump(again), loaded);
  ASSERT_TRUE(SaveSettings(again, "0.0.0.0", "0.0.0.0"));
  EXPECT_EQ(ReadPara(), saved);
}

TEST_F(SettingsTest, NumbersAreTheSameUnderACommaDecimalLocale) {
  // The locale has to be in force before the load, so that both the list and the scales are read
  // under it.
  CommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale installed";
  folder.Write("deviceList.txt", "m,1234.5,987.25;\r\n");
  // Reading "0,03" stops at the comma and gives 0, which is out of range, so the default scale
  // applies.
  WritePara("xunit=0.0305\r\nyunit=0,03\r\n");
  ViewSettings view;
  LoadSettings(view);
  EXPECT_EQ(g_viewScaleX, 0.0305f);
  EXPECT_EQ(g_viewScaleY, 0.025f);  // "0,03" reads as 0, as it always did
  // The commas in the list separate the fields and the point marks the decimals, in a comma locale
  // too.
  EXPECT_EQ(view.m_deviceLength, 1234.5f);
  EXPECT_EQ(view.m_deviceWidth, 987.25f);
  // The write also runs under the comma locale; the text read back must have a point, or the next
  // load could not read the scale.
  EXPECT_TRUE(WriteParaEntries({{"xunit", FormatFixed6(g_viewScaleX)}}));
  EXPECT_EQ(ReadParaString("xunit"), "0.030500");
}
