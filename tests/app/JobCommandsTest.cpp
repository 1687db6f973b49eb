// The file and settings commands through the real frame, offscreen: the file dialogs, the sheet,
// the calibration and the listeners faked; "Para.ini" in the test's own program folder.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/EditSession.h"
#include "app/FileCommandsModule.h"
#include "app/MenuTables.h"
#include "app/PlotJob.h"
#include "app/PrintSettings.h"
#include "app/SettingsCommands.h"
#include "app/SettingsCommandsModule.h"
#include "app/dialogs/DialogSupport.h"
#include "device/net/NetDevice.h"
#include "model/pages/PageGlobals.h"
#include "model/plot/ModelGlobals.h"
#include "settings/ParaFile.h"
#include "settings/TextTable.h"
#include "tests/app/FakeListeners.h"
#include "tests/app/FrameFixture.h"
#include "tests/app/ShotSupport.h"

namespace {

// Runs commands by id through the real frame, so that the registry's enable rules, the command
// code, the globals and "Para.ini" are tested together. The dialogs and listeners are reached
// through shared service tables, which SetUp copies and then overwrites with fakes that read and
// write the fixture's members. TearDown must put the tables back, since the fakes point into the
// fixture and would outlive it. The base SetUp has to run first, as it saves the language and
// folder that are changed afterwards, and the base TearDown runs last.
class JobCommandsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    savedFiles_ = FileCommandDialogs();
    savedSettings_ = SettingsCommandServices();
    FileCommandDialogs().open = [this](QWidget*, const std::string&, std::string& path) {
      ++openDialogs;
      // An empty answer plays a cancelled dialog.
      if (openAnswer.empty()) return false;
      path = openAnswer;
      return true;
    };
    SettingsCommandServices().listeners = &listeners;
    SettingsCommandServices().paraSheet = [this](QWidget*, ParaSheetValues& v) {
      // Copied before sheetEdit runs, so a test can check what the sheet was given rather than
      // what it returned.
      sheetIn = v;
      if (sheetEdit) sheetEdit(v);
      return sheetOk;
    };
    // The order matters: TearDown restores these four by index.
    ports_ = {g_netPort1Enabled, g_netPort2Enabled, g_netPort1, g_netPort2};
    g_language = 0;
  }
  void TearDown() override {
    FileCommandDialogs() = savedFiles_;
    SettingsCommandServices() = savedSettings_;
    g_netPort1Enabled = ports_[0];
    g_netPort2Enabled = ports_[1];
    g_netPort1 = ports_[2];
    g_netPort2 = ports_[3];
    g_autoSendTimerOn = 0;
    g_viewScaleX = g_viewScaleY = 0.025f;
    FrameTest::TearDown();
  }

  std::string openAnswer;
  int openDialogs = 0;
  FakeListeners listeners;
  ParaSheetValues sheetIn;
  std::function<void(ParaSheetValues&)> sheetEdit;
  bool sheetOk = true;

 private:
  FileDialogs savedFiles_;
  SettingsServices savedSettings_;
  std::array<int, 4> ports_{};
};

TEST_F(JobCommandsTest, SetParaRestartsOnlyChangedListenersAfterOkAndCancelAndSavesOnOk) {
  CMainFrame& f = MakeFrame();
  // Starts with network output and port 1 alone enabled; the listener calls expected below are the
  // difference from this state.
  View().Settings().m_outputType = kOutputNetwork;
  g_netPort1Enabled = 1;
  g_netPort2Enabled = 0;
  g_netPort1 = 9001;
  const std::string para = folder.Read("Para.ini");

  // Nothing changed, Cancel: no listener touched, the file byte-equal.
  sheetOk = false;
  // The result says that the command ran, not that the sheet was accepted, so it is true after
  // Cancel too.
  EXPECT_TRUE(f.RunCommand(cmd::kSetPara));
  EXPECT_TRUE(listeners.calls.empty());
  EXPECT_EQ(folder.Read("Para.ini"), para);

  // Cancel after the sheet switched to port 2 at once: the listeners follow all the same.
  sheetEdit = [](ParaSheetValues&) {
    g_netPort1Enabled = 0;
    g_netPort2Enabled = 1;
  };
  EXPECT_TRUE(f.RunCommand(cmd::kSetPara));
  // Both ports are stopped before the enabled one is started. Port 1 is now off, so it gets no
  // start.
  EXPECT_EQ(listeners.calls, (std::vector<std::string>{"stop1", "stop2", "start2"}));
  EXPECT_EQ(folder.Read("Para.ini"), para);

  // OK with serial output and 4800: both stop, the file holds the new values.
  listeners.calls.clear();
  sheetOk = true;
  // Index 5 of the one baud list and index 0 of the other both mean 4800, so the two indexes are
  // not interchangeable.
  sheetEdit = [](ParaSheetValues& v) {
    v.outputType = kOutputSerial;
    v.baudIndex = 5;
    v.wirelessBaudIndex = 0;
  };
  g_autoSendMode = 0;
  EXPECT_TRUE(f.RunCommand(cmd::kSetPara));
  // Port 2 is still enabled from the step before, but serial output needs no listener, so nothing
  // is started again.
  EXPECT_EQ(listeners.calls, (std::vector<std::string>{"stop1", "stop2"}));
  EXPECT_EQ(View().Settings().m_baudRate, 4800);
  EXPECT_EQ(View().Settings().m_wirelessBaud, 4800);
  EXPECT_EQ(ReadParaString("outputport"), "SERIAL");
  EXPECT_EQ(ReadParaValue("baud"), 4800);
  EXPECT_EQ(ReadParaValue("port2compen"), 1);

  // The sheet shows the stored 4800 as the list's last entry; an unchanged OK restarts nothing.
  listeners.calls.clear();
  sheetEdit = nullptr;
  EXPECT_TRUE(f.RunCommand(cmd::kSetPara));
  // The stored rate is turned back into its list index, so pressing OK without an edit writes the
  // same rate again.
  EXPECT_EQ(sheetIn.baudIndex, 5);
  EXPECT_EQ(sheetIn.outputType, kOutputSerial);
  EXPECT_TRUE(listeners.calls.empty());
  EXPECT_EQ(g_autoSendMode, 0);
}

TEST_F(JobCommandsTest, SetParaWithAnotherMachineGivesALoadedJobTheNewPages) {
  CMainFrame& f = MakeFrame();
  g_visionFlag = 0;
  g_spType = 1;
  folder.Write("wide.plt", "IN;SP1;PU0,0;PD2900,0,2900,300,0,300,0,0;PU;\n");
  ASSERT_TRUE(View().OpenPlotFile(folder.File("wide.plt")));
  // With the machine set at the start, the 2900 units fit on one page.
  EXPECT_EQ(g_pageCount, 1);
  // The operator picks a machine 25 mm long (1000 units) on the sheet.
  sheetEdit = [](ParaSheetValues& v) {
    // At 40 units per millimetre, 25 mm gives 1000 units and 20 mm gives 800. The loaded job, 2900
    // units wide, is then split into three pages without being opened again.
    v.outputDevice = 0;
    v.deviceLength = 25.0f;
    v.deviceWidth = 20.0f;
  };
  EXPECT_TRUE(f.RunCommand(cmd::kSetPara));
  EXPECT_EQ(g_pageWidth, 1000);
  EXPECT_EQ(g_pageHeight, 800);
  EXPECT_EQ(g_pageCount, 3);
}

TEST_F(JobCommandsTest, EnableTableThroughTheFrame) {
  CMainFrame& f = MakeFrame();
  // Print as the Print module defines it: its own rule says enabled.
  f.Registry().Define(cmd::kFilePrint, [] {});
  // Empty handlers are enough here, since just the enabled state is checked.
  f.Registry().Define(cmd::kOutputCircle, [] {});
  // Asks the registry directly, so the rules are worked out afresh and need no refresh, unlike the
  // actions.
  const auto enabled = [&f](int id) { return f.Registry().State(id).enabled; };
  EXPECT_TRUE(enabled(cmd::kFilePrint));
  EXPECT_FALSE(enabled(cmd::kFileSave));
  EXPECT_FALSE(enabled(cmd::kFileSavePrinted));
  EXPECT_TRUE(enabled(cmd::kToolSlots));
  EXPECT_TRUE(enabled(cmd::kMachineTemplate));
  // Device type 0 ticks the cutting entry, other values the template entry.
  EXPECT_TRUE(f.Registry().State(g_deviceType == 0 ? cmd::kMachineCutting : cmd::kMachineTemplate).checked);

  folder.Write("a.plt", "IN;SP1;PU0,0;PD400,0,400,400;PU;\n");
  ASSERT_TRUE(View().OpenPlotFile(folder.File("a.plt")));
  EXPECT_TRUE(enabled(cmd::kFileSave));
  EXPECT_TRUE(enabled(cmd::kFileSavePrinted));
  // With a job loaded, the tool slots and the machine type can no longer be changed.
  EXPECT_FALSE(enabled(cmd::kToolSlots));
  EXPECT_FALSE(enabled(cmd::kMachineCutting));

  g_printState = kPrintFilePrinting;
  // The actions keep the state of the last refresh, so this must come before the check on the
  // Print action.
  f.RefreshCommandStates();
  for (int id : {cmd::kFileOpen, cmd::kFileClose, cmd::kFilePrint, cmd::kSetPara, cmd::kFileSavePrinted})
    EXPECT_FALSE(enabled(id)) << id;
  // Print's own rule says enabled, but the rule for a running job overrides it.
  EXPECT_FALSE(f.Action(cmd::kFilePrint)->isEnabled());
  EXPECT_TRUE(enabled(cmd::kFileSave));
  EXPECT_TRUE(enabled(cmd::kOutputCircle));
  // A disabled command is refused even when it is called by id: it returns false and the job stays
  // loaded.
  EXPECT_FALSE(f.RunCommand(cmd::kFileClose));
  EXPECT_TRUE(View().GetDocument()->m_fileLoaded);
  g_printState = kPrintIdle;
}

// The first open succeeds, so the second has a real job to lose. The command returns true both
// times, because a file that cannot be opened is not a refused command. The title and view fall
// back to the closed state while the base name stays "a".
TEST_F(JobCommandsTest, FailedOpenShowsTheClosedStateWithTheProgramTitle) {
  CMainFrame& f = MakeFrame();
  folder.Write("a.plt", "IN;SP1;PU0,0;PD400,0,400,400;PU;\n");
  openAnswer = folder.File("a.plt");
  EXPECT_TRUE(f.RunCommand(cmd::kFileOpen));
  EXPECT_EQ(f.windowTitle().toStdString(), folder.File("a.plt"));
  EXPECT_EQ(g_outputBaseName, "a");

  openAnswer = folder.File("gone.plt");
  EXPECT_TRUE(f.RunCommand(cmd::kFileOpen));
  EXPECT_EQ(openDialogs, 2);
  EXPECT_EQ(f.windowTitle(), Utf8(GetUIText(5, 0)));
  EXPECT_FALSE(View().GetDocument()->m_fileLoaded);
  EXPECT_TRUE(View().ViewList().empty());
  EXPECT_EQ(g_outputBaseName, "a");
}

// The view's own OpenPlotFile asks the question, so callers that do not go through the Open
// command are covered as well. It returns false on Cancel, and the old path shows that the job was
// kept.
TEST_F(JobCommandsTest, EveryRouteThatReplacesAnEditedJobAsksTheSaveQuestion) {
  MakeFrame();
  folder.Write("a.plt", "IN;SP1;PU0,0;PD400,0,400,400;PU;\n");
  folder.Write("b.plt", "IN;SP1;PU0,0;PD800,0,800,800;PU;\n");
  ASSERT_TRUE(View().OpenPlotFile(folder.File("a.plt")));
  View().GetDocument()->SetModifiedFlag(true);
  // A dropped file (or the recent list): Cancel keeps the job.
  prompter.Script({PromptAnswer::Cancel});
  EXPECT_FALSE(View().OpenPlotFile(folder.File("b.plt")));
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(prompter.asked[0].text, GetUIText(9, 22));
  EXPECT_EQ(View().GetDocument()->GetPathName(), folder.File("a.plt"));
  // No: replaced, nothing saved.
  prompter.Script({PromptAnswer::No});
  EXPECT_TRUE(View().OpenPlotFile(folder.File("b.plt")));
  EXPECT_EQ(folder.Read("a.plt"), "IN;SP1;PU0,0;PD400,0,400,400;PU;\n");
  EXPECT_FALSE(View().GetDocument()->IsModified());
}

TEST_F(JobCommandsTest, KnifeEditsCountAsUnsavedForFileClose) {
  CMainFrame& f = MakeFrame();
  folder.Write("a.plt", "IN;SP1;PU0,0;PD400,0,400,400;PU;\n");
  ASSERT_TRUE(View().OpenPlotFile(folder.File("a.plt")));
  // Only the view's flag is set here, not the document's modified flag, so the question must look
  // at both.
  g_viewEdited = 1;
  // One answer for each of the two closes: the first keeps the job and its flag, the second drops
  // both.
  prompter.Script({PromptAnswer::Cancel, PromptAnswer::No});
  EXPECT_TRUE(f.RunCommand(cmd::kFileClose));
  EXPECT_TRUE(View().GetDocument()->m_fileLoaded);
  EXPECT_EQ(g_viewEdited, 1);
  EXPECT_TRUE(f.RunCommand(cmd::kFileClose));
  EXPECT_EQ(prompter.asked.size(), 2u);
  EXPECT_FALSE(View().GetDocument()->m_fileLoaded);
  EXPECT_EQ(g_viewEdited, 0);
  EXPECT_EQ(f.windowTitle(), Utf8(GetUIText(5, 0)));
}

TEST_F(JobCommandsTest, CalibrationSavesTheFactorsAndTheTimerComesBack) {
  CMainFrame& f = MakeFrame();
  // The calibration is in no menu or bar; the command exists by its id.
  EXPECT_EQ(f.Action(cmd::kUnitCalibration), nullptr);
  CalibrationArea given;
  SettingsCommandServices().unitCheck = [&given](QWidget*, float& fx, float& fy, const CalibrationArea& area) {
    // Keeps the area the command passes in, so the test can compare it with the page width.
    given = area;
    fx = 0.02525f;
    fy = 0.02475f;
    return true;
  };
  g_autoSendTimerOn = 1;
  EXPECT_TRUE(f.RunCommand(cmd::kUnitCalibration));
  EXPECT_EQ(given.unitsX, g_pageWidth.load());
  EXPECT_FLOAT_EQ(g_viewScaleX, 0.02525f);
  // The factors are written with six decimals, so 0.02525 becomes "0.025250".
  EXPECT_EQ(ReadParaString("xunit"), "0.025250");
  EXPECT_EQ(ReadParaString("yunit"), "0.024750");
  // The flag was set before the command ran and must be set again once the calibration ends.
  EXPECT_EQ(g_autoSendTimerOn, 1);

  // Cancel changes nothing.
  const std::string para = folder.Read("Para.ini");
  SettingsCommandServices().unitCheck = [](QWidget*, float&, float&, const CalibrationArea&) { return false; };
  EXPECT_TRUE(f.RunCommand(cmd::kUnitCalibration));
  EXPECT_EQ(folder.Read("Para.ini"), para);
}

TEST_F(JobCommandsTest, TrajectoryCommandsRunTheirLanguagesDialogAndToolSlotsAreInTheSettingsMenu) {
  CMainFrame& f = MakeFrame();
  std::vector<int> languages;
  SettingsCommandServices().trajectory = [&languages](QWidget*, int language) { languages.push_back(language); };
  EXPECT_TRUE(f.RunCommand(cmd::kTrajectoryEnglish));
  EXPECT_TRUE(f.RunCommand(cmd::kTrajectoryChinese));
  // The English command passes language 0 and the Chinese one 1, whatever language the program
  // itself is using.
  EXPECT_EQ(languages, (std::vector<int>{0, 1}));
  EXPECT_EQ(f.Action(cmd::kToolSlots)->text(), Utf8(GetUIText(12, 10)));
  // The menu is found by the action it contains, not by its title, which changes with the
  // language.
  for (QAction* bar : f.menuBar()->actions())
    if (bar->menu() && bar->menu()->actions().contains(f.Action(cmd::kToolSlots))) {
      f.RefreshCommandStates();
      SaveShot(*bar->menu(), "19-settings-menu");
    }
  // Changing the language gives the existing actions new text, so the frame need not be built
  // again.
  f.SetLanguage(1);
  EXPECT_EQ(f.Action(cmd::kToolSlots)->text(), Utf8(GetUIText(12, 10, 1)));
  f.SetLanguage(0);
}

}  // namespace
