// The settings commands' plain logic: speed codes, the listener restart rule on a fake listener
// control, the enable table, the machine-type commands, the tool-slot choice and the unit
// calibration arithmetic, with "Para.ini" in a folder of the test's own.
#include "app/SettingsCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MenuTables.h"
#include "app/PrintSettings.h"
#include "app/ToolSlots.h"
#include "app/UnitCalibration.h"
#include "model/document/Document.h"
#include "model/pages/PageGlobals.h"
#include "model/plot/ModelGlobals.h"
#include "settings/AppGlobals.h"
#include "settings/ParaFile.h"
#include "settings/Settings.h"
#include "settings/TextTable.h"
#include "tests/app/FakeListeners.h"
#include "tests/app/FakePrompter.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempFolder.h"

namespace {

class SlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDir_ = g_currentDir;
    g_currentDir = folder.path();
    g_language = 0;
    folder.Write("Para.ini", "language=0\r\nsp1=1\r\nsp2=0\r\nsp3=3\r\nsp4=2\r\nsp5=1\r\nsp6=3\r\nsp7=1\r\nsp8=1\r\n");
    const uint8_t slots[9] = {0, 1, 0, 3, 2, 1, 3, 1, 1};
    for (int n = 0; n < 9; ++n) g_spSlotType[n] = slots[n];
    CountSlotTypes();
    g_deviceType = 1;
  }
  void TearDown() override {
    g_currentDir = savedDir_;
    g_deviceType = 0;
  }
  TempFolder folder;
  FakePrompter prompter;
  std::string savedDir_;
};

TEST(SpeedCodes, MainAndWirelessRates) {
  const int main[] = {115200, 57600, 14400, 19200, 9600, 4800, 115200};
  for (int code = 0; code <= 6; ++code) {
    EXPECT_EQ(BaudRateFromCode(code), main[code]) << code;
    // And back: the sheet shows each rate at its own entry (0 and 6 both give 115200, entry 0).
    EXPECT_EQ(BaudRateCode(main[code]), code == 6 ? 0 : code) << code;
  }
  EXPECT_EQ(BaudRateFromCode(-1), 115200);
  EXPECT_EQ(WirelessBaudFromCode(0), 4800);
  EXPECT_EQ(WirelessBaudFromCode(1), 9600);
  EXPECT_EQ(WirelessBaudFromCode(7), 9600);
}

TEST(ListenerRestart, StopsAndStartsOnlyThePortsWhoseSettingsChanged) {
  const ListenerConfig net1{kOutputNetwork, 1, 0, 9001, 9002};
  const struct {
    const char* what;
    ListenerConfig after;
    std::vector<std::string> calls;
  } cases[] = {
      {"unchanged", net1, {}},
      {"port 1 number", {kOutputNetwork, 1, 0, 9100, 9002}, {"stop1", "start1"}},
      {"port 2 number only, port 2 off", {kOutputNetwork, 1, 0, 9001, 9200}, {"stop2"}},
      {"switched to port 2", {kOutputNetwork, 0, 1, 9001, 9002}, {"stop1", "stop2", "start2"}},
      {"both off", {kOutputNetwork, 0, 0, 9001, 9002}, {"stop1"}},
      {"to serial", {kOutputSerial, 1, 0, 9001, 9002}, {"stop1", "stop2"}},
      {"to serial, ports changed too", {kOutputSerial, 0, 1, 1, 2}, {"stop1", "stop2"}},
  };
  for (const auto& c : cases) {
    FakeListeners fake;
    RestartChangedListeners(net1, c.after, fake);
    EXPECT_EQ(fake.calls, c.calls) << c.what;
  }
  // From serial: the enabled port starts; port changes while serial stays serial do nothing.
  const ListenerConfig serial{kOutputSerial, 1, 0, 9001, 9002};
  FakeListeners fromSerial;
  RestartChangedListeners(serial, net1, fromSerial);
  EXPECT_EQ(fromSerial.calls, (std::vector<std::string>{"stop1", "start1", "stop2"}));
  FakeListeners staySerial;
  RestartChangedListeners(serial, {kOutputSerial, 0, 1, 1, 2}, staySerial);
  EXPECT_TRUE(staySerial.calls.empty());
}

TEST(CommandStateTable, FileLoadedAndSending) {
  struct Row {
    int id;
    bool emptyIdle, loadedIdle, emptySending, loadedSending;
  };
  const Row rows[] = {
      {cmd::kFileOpen, true, true, false, false},        {cmd::kFileClose, true, true, false, false},
      {cmd::kFileSave, false, true, false, true},        {cmd::kFileSavePlt, false, true, false, true},
      {cmd::kFileSavePrinted, false, true, false, false}, {cmd::kFilePrint, true, true, false, false},
      {cmd::kSetPara, true, true, false, false},         {cmd::kToolSlots, true, false, false, false},
      {cmd::kMachineCutting, true, false, false, false}, {cmd::kMachineTemplate, true, false, false, false},
      {cmd::kUnitCalibration, true, true, false, false}, {cmd::kTrajectoryEnglish, true, true, false, false},
      {cmd::kOutputCircle, true, true, true, true},       {cmd::kOutputNormal, true, true, true, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(JobCommandState(r.id, {false, false, 0}).enabled, r.emptyIdle) << r.id;
    EXPECT_EQ(JobCommandState(r.id, {true, false, 0}).enabled, r.loadedIdle) << r.id;
    EXPECT_EQ(JobCommandState(r.id, {false, true, 0}).enabled, r.emptySending) << r.id;
    EXPECT_EQ(JobCommandState(r.id, {true, true, 0}).enabled, r.loadedSending) << r.id;
  }
  EXPECT_TRUE(JobCommandState(cmd::kMachineCutting, {false, false, 0}).checked);
  EXPECT_FALSE(JobCommandState(cmd::kMachineTemplate, {false, false, 0}).checked);
  EXPECT_FALSE(JobCommandState(cmd::kMachineCutting, {true, false, 1}).checked);
  EXPECT_TRUE(JobCommandState(cmd::kMachineTemplate, {true, false, 2}).checked);
}

TEST_F(SlotsTest, CuttingTurnsDeepCutIntoDrawInMemoryAndInPara) {
  EXPECT_EQ(SetCuttingMachine(), 2);
  EXPECT_EQ(g_deviceType, 0);
  const uint8_t expected[9] = {0, 1, 0, 1, 2, 1, 1, 1, 1};
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(g_spSlotType[n], expected[n]) << n;
  EXPECT_EQ(g_spTypeCount[3], 0);
  EXPECT_EQ(g_spTypeCount[1], 6);
  EXPECT_EQ(ReadParaValue("sp3"), 1);
  EXPECT_EQ(ReadParaValue("sp6"), 1);
  EXPECT_EQ(ReadParaValue("sp4"), 2);
  // Nothing left to change: the file is not rewritten.
  const std::string before = folder.Read("Para.ini");
  EXPECT_EQ(SetCuttingMachine(), 0);
  EXPECT_EQ(folder.Read("Para.ini"), before);
}

TEST_F(SlotsTest, TemplateChangesNoSlot) {
  g_deviceType = 0;
  const std::string before = folder.Read("Para.ini");
  SetTemplateMachine();
  EXPECT_EQ(g_deviceType, 1);
  EXPECT_EQ(g_spSlotType[3], 3);
  EXPECT_EQ(folder.Read("Para.ini"), before);
}

TEST_F(SlotsTest, ToolSlotChoiceClaimsRefusesWithoutKnifeAndStoresUnclaimedAsDraw) {
  ToolSlotChoice choice = ToolSlotChoice::FromProgram();
  // Slot 2 is kiss cut: disabled while Cut is edited, enabled and ticked for kiss cut.
  EXPECT_FALSE(choice.Enabled(2, kToolCut));
  EXPECT_TRUE(choice.Checked(2, kToolKissCut));
  choice.Toggle(2, kToolCut, true);  // taken by another type: left alone
  EXPECT_EQ(choice.Type(2), kToolKissCut);

  // Without a Cut or Deep Cut slot, OK is refused with (12,4) and nothing is stored.
  const std::string before = folder.Read("Para.ini");
  choice.Toggle(3, kToolDeepCut, false);
  choice.Toggle(4, kToolCut, false);
  choice.Toggle(6, kToolDeepCut, false);
  EXPECT_FALSE(choice.HasKnife());
  EXPECT_FALSE(choice.Accept());
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(prompter.asked[0].text, GetUIText(12, 4));
  EXPECT_EQ(g_spSlotType[3], 3);
  EXPECT_EQ(folder.Read("Para.ini"), before);

  // Slot 3 freed, now cut; slots 4 and 6 stay unclaimed and are stored as Draw.
  EXPECT_TRUE(choice.Enabled(3, kToolCut));
  choice.Toggle(3, kToolCut, true);
  EXPECT_TRUE(choice.Accept());
  const uint8_t expected[9] = {0, 1, 0, 2, 1, 1, 1, 1, 1};
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(g_spSlotType[n], expected[n]) << n;
    EXPECT_EQ(ReadParaValue("sp" + std::to_string(n)), expected[n]) << n;
  }
  EXPECT_EQ(g_spTypeCount[0], 1);
  EXPECT_EQ(g_spTypeCount[1], 6);
  EXPECT_EQ(g_spTypeCount[2], 1);
  EXPECT_EQ(g_spTypeCount[3], 0);
}

TEST(UnitCalibration, FactorsFromSizesAndTheRange) {
  // A job of 40000 x 20000 units (1000 x 500 mm at 0.025) that should measure 1010 x 495 mm.
  const CalibrationArea job = CalibrationAreaFor(true, 40000, 20000, 60000, 48000);
  EXPECT_EQ(job.unitsX, 40000);
  EXPECT_DOUBLE_EQ(CalibrationSizeMm(job.unitsX, 0.025), 1000.0);
  float fx = 0, fy = 0;
  ASSERT_TRUE(FactorForSize(job.unitsX, 1010.0, fx));
  ASSERT_TRUE(FactorForSize(job.unitsY, 495.0, fy));
  EXPECT_FLOAT_EQ(fx, 0.02525f);
  EXPECT_FLOAT_EQ(fy, 0.02475f);
  // Out of range: refused, the factor untouched.
  float f = 0.5f;
  EXPECT_FALSE(FactorForSize(40000, 40000 * 0.26, f));
  EXPECT_FALSE(FactorForSize(40000, 40000 * 0.002, f));
  EXPECT_FALSE(FactorForSize(0, 100.0, f));
  EXPECT_FLOAT_EQ(f, 0.5f);
  // The bounds themselves are taken.
  EXPECT_TRUE(FactorForSize(40000, MinAdjustedSizeMm(40000), f));
  EXPECT_TRUE(FactorForSize(40000, MaxAdjustedSizeMm(40000), f));
  EXPECT_DOUBLE_EQ(MinAdjustedSizeMm(40000), 100.0);
  EXPECT_DOUBLE_EQ(MaxAdjustedSizeMm(40000), 10000.0);
  // Without a job, or along a flat axis, the machine's working size is the area.
  const CalibrationArea none = CalibrationAreaFor(false, 40000, 20000, 60000, 48000);
  EXPECT_EQ(none.unitsX, 60000);
  EXPECT_EQ(none.unitsY, 48000);
  const CalibrationArea flat = CalibrationAreaFor(true, 40000, 0, 60000, 48000);
  EXPECT_EQ(flat.unitsX, 40000);
  EXPECT_EQ(flat.unitsY, 48000);
}

}  // namespace

namespace {

TEST(PageSizeAfterSetPara, AnotherMachineGivesTheNewPageWidthAndPageCount) {
  TempFolder folder;
  RecordingMessages messages;
  const std::string savedDir = g_currentDir;
  const int savedLength = g_deviceLengthUnits, savedWidth = g_deviceWidthUnits;
  g_currentDir = folder.path();
  g_visionFlag = 0;
  g_spType = 0;
  ViewSettings view;
  view.m_outputDevice = -1;
  CBrelunsoft1Doc doc;
  doc.m_openDelay = std::chrono::milliseconds(0);
  folder.Write("wide.plt", "IN;SP1;PU0,0;PD2900,0,2900,300,0,300,0,0;PU;\n");
  g_pageWidth = 60000;
  g_pageHeight = 48000;
  ASSERT_TRUE(doc.OnOpenDocument(folder.File("wide.plt")));
  EXPECT_EQ(g_pageCount, 1);
  EXPECT_FALSE(ApplyPageSize(view, doc));  // the same machine: nothing runs again
  EXPECT_TRUE(messages.shown.empty());

  view.m_outputDevice = 0;
  g_deviceLengthUnits = 1000;
  g_deviceWidthUnits = 800;
  EXPECT_TRUE(ApplyPageSize(view, doc));
  EXPECT_EQ(g_pageWidth, 1000);
  EXPECT_EQ(g_pageHeight, 800);
  EXPECT_EQ(g_pageCount, 3);
  EXPECT_EQ(g_pagesToSend, 3);
  // The outline crosses the new page borders: told as the open tells it.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], std::make_pair(8, 2));
  EXPECT_NE(messages.texts[0].find(folder.File("wide.plt")), std::string::npos);

  // Without a plot only the size changes.
  CBrelunsoft1Doc empty;
  view.m_outputDevice = -1;
  EXPECT_TRUE(ApplyPageSize(view, empty));
  EXPECT_EQ(g_pageWidth, 60000);
  EXPECT_EQ(g_pageCount, 3);
  EXPECT_EQ(messages.shown.size(), 1u);

  g_currentDir = savedDir;
  g_deviceLengthUnits = savedLength;
  g_deviceWidthUnits = savedWidth;
  g_spType = 0;
}

}  // namespace
