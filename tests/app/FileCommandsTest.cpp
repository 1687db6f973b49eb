// The file commands on a real document in a folder of the test's own, with the dialogs, the
// view and the automatic-mode timer faked: the save question, the DXF save, Close while
// sending, the automatic-mode branch, Save Printed File and the base name.
#include "app/FileCommands.h"

#include "app/FileFilters.h"
#include "app/PlotJob.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "model/document/DocGlobals.h"
#include "model/document/Document.h"
#include "model/pages/PageGlobals.h"
#include "model/plot/ModelGlobals.h"
#include "settings/AppGlobals.h"
#include "settings/TextTable.h"
#include "tests/app/FakePrompter.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempFolder.h"

namespace {

// Drives the file commands against a host that keeps a real document and view list but answers
// file dialogs from preset values. A test loads a job, scripts the answers to the questions, runs
// one command, then compares the host's records, the globals and the files on disk. The title,
// print state and page settings are process globals, so the fixture gives the ones it depends on
// known values before each test. The two jobs differ only in size, 400 and 800 units, so that a
// replaced job can be told from the first.
const char kSquare[] = "IN;SP1;PU0,0;PD400,0,400,400,0,400,0,0;PU;\n";
const char kOther[] = "IN;SP1;PU0,0;PD800,0,800,800,0,800,0,0;PU;\n";

// The commands see the application through this host. An empty openAnswer or saveAnswer plays a
// cancelled dialog: the call returns false and leaves the caller's path alone.
class FakeHost : public FileCommandHost {
 public:
  FakeHost() { Reset(); }
  // Replaces the document only; the view list, flags and counters keep their values. The open
  // delay is set to zero so that loading does not slow the tests.
  void Reset() {
    doc = std::make_unique<CBrelunsoft1Doc>();
    doc->m_openDelay = std::chrono::milliseconds(0);
  }
  CBrelunsoft1Doc& Document() override { return *doc; }
  bool ViewEdited() const override { return edited; }
  void SetViewEdited(bool e) override { edited = e; }
  bool AutoTimerRunning() const override { return timerRunning; }
  void StopAutoTimer() override { timerRunning = false; }
  // Keeps every interval, because timerRunning alone could not tell a timer that was restarted
  // from one that was left running.
  void StartAutoTimer(int ms) override {
    timerRunning = true;
    timerStarts.push_back(ms);
  }
  bool AskOpenPath(const std::string& filter, std::string& path) override {
    ++openDialogs;
    openFilter = filter;
    if (!openAnswer) return false;
    path = *openAnswer;
    return true;
  }
  bool AskSavePath(const std::string& title, const std::string& filter, const std::string& defaultName,
                   std::string& path) override {
    saveAsked.push_back(title + "|" + filter + "|" + defaultName);
    if (!saveAnswer) return false;
    path = *saveAnswer;
    return true;
  }
  // The application's own open and closed state.
  bool OpenPlotFile(const std::string& path) override {
    // Recorded before the open is tried, so a failed open counts as well.
    opened.push_back(path);
    return OpenPlotJob(*doc, viewList, settings, nullptr, path);
  }
  void CloseJob() override {
    // Counts up over the whole test and is not cleared by Load, so a test with several rounds has
    // to compare differences.
    ++closed;
    ClearJob(*doc, viewList);
  }
  void SetTitle(const std::string& t) override { g_title = t; }

  std::unique_ptr<CBrelunsoft1Doc> doc;
  bool edited = false;
  bool timerRunning = false;
  std::vector<int> timerStarts;
  std::optional<std::string> openAnswer, saveAnswer;
  int openDialogs = 0;
  std::string openFilter;
  std::vector<std::string> saveAsked;
  std::vector<std::string> opened;
  int closed = 0;
  PatternList viewList;
  ViewSettings settings;
};

// The commands object is built from host, so host must stay declared before it. The prompter
// installs itself when it is constructed and puts the previous one back when destroyed, so
// questions reach the script without further setup.
class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current folder is global, so it is kept here for TearDown. The device length is saved
    // earlier, by the initializer of savedLength_, before a test can change it.
    savedDir_ = g_currentDir;
    g_currentDir = folder.path();
    g_language = 0;
    g_pageWidth = 60000;
    g_visionFlag = 0;
    g_spType = 1;
    g_printType = 0;
    g_printState = kPrintIdle;
    g_autoSendMode = 0;
    g_outputBaseName = "before";
  }
  void TearDown() override {
    g_currentDir = savedDir_;
    g_deviceLengthUnits = savedLength_;
    g_printState = kPrintIdle;
    g_outputBaseName.clear();
  }
  // A machine of this working length selected.
  void UsePageWidth(int units) {
    // Tests call this before Load, so that the pages are worked out with the new length when the
    // job opens.
    host.settings.m_outputDevice = 0;
    g_deviceLengthUnits = units;
  }
  // Opens the square as the loaded job.
  void Load(const std::string& name = "job.plt", const std::string& bytes = kSquare) {
    folder.Write(name, bytes);
    // A failed ASSERT here leaves only this helper, not the calling test, although the test is
    // still marked as failed.
    ASSERT_TRUE(host.OpenPlotFile(folder.File(name)));
    // Forgets the open made for the setup, so that the tests count just the opens their command
    // makes.
    host.opened.clear();
  }

  TempFolder folder;
  FakeHost host;
  FileCommands commands{host};
  FakePrompter prompter;
  RecordingMessages messages;
  std::string savedDir_;
  int savedLength_ = g_deviceLengthUnits;
};

// The point is looked for in the file name and not in the folders: "/x.y/noext" gives "noext". In
// "/x/.hidden" the only point comes first, so the base is empty.
TEST(BaseName, IsTheNameBeforeItsLastPoint) {
  const struct {
    const char* path;
    const char* base;
  } cases[] = {
      {"/a.b/part.plt", "part"}, {"/x/y.v2.plt", "y.v2"}, {"/x/noext", "noext"},
      {"/x.y/noext", "noext"},  {"plain.PLT", "plain"},  {"/x/.hidden", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OutputBaseName(c.path), c.base) << c.path;
}

TEST(OpenFilter, KeepsItsNamesAndMatchesBothCases) {
  // Both cases of each extension are listed, because name matching can be case-sensitive. The
  // pattern for all files becomes "*", which also takes names that have no point.
  EXPECT_EQ(QtFileFilter(kOpenFileFilter),
            "HPGL Files (*.plt;*.hpg;*.HP2) (*.plt *.PLT *.hpg *.HPG *.HP2 *.hp2);;AUTOCAD Files (*.dxf) (*.dxf "
            "*.DXF);;All Files (*.*) (*)");
}

// modified x edited x answer x command x file-dialog result.
TEST_F(FileCommandsTest, SaveQuestionTable) {
  enum class Command { Open, Close };
  for (Command command : {Command::Open, Command::Close})
    for (bool modified : {false, true})
      for (bool edited : {false, true})
        for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Cancel})
          for (bool dialogOk : {true, false}) {
            // Close opens no file dialog, so its cancelled rounds would repeat others. That leaves
            // 24 rounds for Open and 12 for Close.
            if (command == Command::Close && !dialogOk) continue;
            SCOPED_TRACE(testing::Message() << "command " << int(command) << " modified " << modified << " edited "
                                            << edited << " answer " << int(answer) << " dialog " << dialogOk);
            // Writes and opens the job afresh, since the round before may have saved over the
            // file, replaced the job or closed it.
            Load();
            folder.Write("next.plt", kOther);
            host.doc->SetModifiedFlag(modified);
            host.edited = edited;
            host.openAnswer = dialogOk ? std::optional<std::string>(folder.File("next.plt")) : std::nullopt;
            prompter.asked.clear();
            // An answer is queued only when a question is expected. An unused one would stay in
            // the script and answer the question of a later round.
            if (modified || edited) prompter.Script({answer});
            const int closedBefore = host.closed;

            if (command == Command::Open) commands.FileOpen();
            else commands.FileClose();

            const bool asked = modified || edited;
            const bool saved = asked && answer == PromptAnswer::Yes;
            // Yes and No both let the command go on; only Cancel stops it. For Open, the job is
            // replaced only if the file dialog is then accepted too.
            const bool goesOn = !asked || answer != PromptAnswer::Cancel;
            const bool replaced = command == Command::Open && goesOn && dialogOk;
            const bool closed = command == Command::Close && goesOn;

            ASSERT_EQ(prompter.asked.size(), asked ? 1u : 0u);
            if (asked) {
              EXPECT_EQ(prompter.asked[0].text, GetUIText(9, 22));
            }
            // The save writes the program's own form of the job, which differs from the bytes of
            // kSquare, so a changed file shows that it ran.
            EXPECT_EQ(folder.Read("job.plt") != kSquare, saved);
            EXPECT_EQ(host.openDialogs > 0, command == Command::Open && goesOn);
            EXPECT_EQ(host.opened.size(), replaced ? 1u : 0u);
            EXPECT_EQ(host.closed - closedBefore, closed ? 1 : 0);
            // Three outcomes set the title: the new file's path, the program's closed title, or
            // the old path when the job stays.
            const std::string title =
                replaced ? folder.File("next.plt") : closed ? GetUIText(5, 0) : folder.File("job.plt");
            EXPECT_EQ(g_title, title);
            EXPECT_EQ(host.doc->GetPlotFile().m_patterns.empty(), closed);
            // The edits go only with the job: saved, replaced or closed.
            const bool forgotten = saved || replaced || closed;
            // Example: an edited job, Open, No, then a cancelled file dialog gives saved, replaced
            // and closed all false, so the job stays open and still counts as edited.
            EXPECT_EQ(host.edited, forgotten ? false : edited);
            EXPECT_EQ(host.doc->IsModified(), forgotten ? false : modified);

            host.openDialogs = 0;
            host.opened.clear();
            prompter.asked.clear();
          }
}

// The result says whether the caller may go on: false for Cancel, true for No. Called directly, No
// clears the edited flag at once, unlike FileOpen, where the flag survives if the file dialog is
// cancelled afterwards.
TEST_F(FileCommandsTest, ConfirmDiscardForgetsTheEditsOnNoAndKeepsThemOnCancel) {
  Load();
  host.edited = true;
  prompter.Script({PromptAnswer::Cancel, PromptAnswer::No});
  EXPECT_FALSE(commands.ConfirmDiscard());
  EXPECT_TRUE(host.edited);
  EXPECT_TRUE(commands.ConfirmDiscard());
  EXPECT_FALSE(host.edited);
  EXPECT_EQ(folder.Read("job.plt"), kSquare);
  EXPECT_TRUE(commands.ConfirmDiscard());  // nothing left to ask
  // The prompter would answer a third question with Yes by itself, so the count is what proves
  // that none was asked.
  EXPECT_EQ(prompter.asked.size(), 2u);
}

// A drawing can be opened but is not written back, so Yes has to ask for a plot file name first.
// The steps share one job, and each relies on the state the one before left behind.
TEST_F(FileCommandsTest, DxfJobIsSavedAsANewPlotFileBesideTheDrawing) {
  // A DXF drawing of one line.
  const std::string dxf =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n100.0\n21\n50.0\n31\n0.0\n"
      "0\nENDSEC\n0\nEOF\n";
  folder.Write("drawing.dxf", dxf);
  ASSERT_TRUE(host.OpenPlotFile(folder.File("drawing.dxf")));
  host.edited = true;

  // A cancelled dialog ends the question with Cancel and keeps everything.
  prompter.Script({PromptAnswer::Yes});
  host.saveAnswer.reset();
  EXPECT_FALSE(commands.ConfirmDiscard());
  ASSERT_EQ(host.saveAsked.size(), 1u);
  // The suggested name is the drawing's full path with its extension changed to plt. The filter
  // ends in a bar itself, hence the two bars in the joined text.
  EXPECT_EQ(host.saveAsked[0], "Save PLT File|PLT Files(*.plt)||" + folder.File("drawing.plt"));
  EXPECT_TRUE(host.edited);

  // A save that fails keeps the job as it was.
  prompter.Script({PromptAnswer::Yes});
  // The folder does not exist, so the file cannot be created and the save fails after the dialog
  // was accepted.
  host.saveAnswer = folder.File("missing-folder/drawing.plt");
  EXPECT_FALSE(commands.ConfirmDiscard());
  EXPECT_EQ(prompter.asked.back().text, GetUIText(6, 2));  // told, not taken for saved
  EXPECT_TRUE(host.edited);
  EXPECT_EQ(g_title, folder.File("drawing.dxf"));
  // The path must still name the drawing, or a later Save would take the job for a plot file that
  // was never written.
  EXPECT_EQ(host.doc->GetPathName(), folder.File("drawing.dxf"));

  // The drawing's own name chosen: the plot goes beside it, the drawing is not written.
  prompter.Script({PromptAnswer::Yes});
  host.saveAnswer = folder.File("drawing.dxf");
  EXPECT_TRUE(commands.ConfirmDiscard());
  EXPECT_EQ(folder.Read("drawing.dxf"), dxf);
  // The extension is added to the chosen name, not swapped: "drawing.dxf" becomes
  // "drawing.dxf.plt".
  EXPECT_TRUE(std::filesystem::exists(folder.File("drawing.dxf.plt")));
  // A successful save turns the job into a plot file, so the drawing is opened again to get a DXF
  // job for the next step.
  ASSERT_TRUE(host.OpenPlotFile(folder.File("drawing.dxf")));
  host.edited = true;

  // Yes with a name: the job goes to the new plot file, the drawing stays byte for byte.
  prompter.Script({PromptAnswer::Yes});
  host.saveAnswer = folder.File("drawing");  // typed without the extension
  EXPECT_TRUE(commands.ConfirmDiscard());
  EXPECT_EQ(folder.Read("drawing.dxf"), dxf);
  const std::string written = folder.Read("drawing.plt");
  EXPECT_NE(written.find("PD"), std::string::npos);
  EXPECT_EQ(host.doc->GetPathName(), folder.File("drawing.plt"));
  EXPECT_EQ(g_title, folder.File("drawing.plt"));
  EXPECT_FALSE(host.edited);

  // A later Save writes the new plot file without asking.
  std::filesystem::remove(folder.File("drawing.plt"));
  host.saveAsked.clear();
  EXPECT_TRUE(commands.FileSave());
  EXPECT_TRUE(host.saveAsked.empty());
  // The file was removed before the save, so finding the same bytes again proves that they were
  // written anew.
  EXPECT_EQ(folder.Read("drawing.plt"), written);
  EXPECT_EQ(folder.Read("drawing.dxf"), dxf);
}

// The job is marked edited, yet the save question must not appear: the print state is checked
// before anything is asked. The job has to stay loaded while it is being sent.
TEST_F(FileCommandsTest, CloseWhileSendingDoesNothing) {
  Load();
  host.edited = true;
  g_printState = kPrintFilePrinting;
  commands.FileClose();
  EXPECT_TRUE(prompter.asked.empty());
  EXPECT_EQ(host.closed, 0);
  EXPECT_FALSE(host.doc->GetPlotFile().m_patterns.empty());
}

// The old job is given up even though the new file cannot be read, so title, document and patterns
// show the closed state. The output base name is the exception and still names the last job that
// was opened.
TEST_F(FileCommandsTest, FailedOpenShowsTheClosedStateAndKeepsTheBaseName) {
  Load();
  g_outputBaseName = "job";
  host.openAnswer = folder.File("absent.plt");
  commands.FileOpen();
  EXPECT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(g_title, GetUIText(5, 0));
  EXPECT_FALSE(host.doc->CanSave());
  EXPECT_TRUE(host.doc->GetPlotFile().m_patterns.empty());
  EXPECT_EQ(g_outputBaseName, "job");
}

TEST_F(FileCommandsTest, AutomaticModeBranch) {
  // No: the timer runs again at 1000 ms and nothing opens.
  host.timerRunning = true;
  g_autoSendMode = 1;
  // Set so that a dialog opened by mistake would succeed and be noticed; the file itself is
  // written only for the second half.
  host.openAnswer = folder.File("x.plt");
  prompter.Script({PromptAnswer::No});
  commands.FileOpen();
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(prompter.asked[0].text, GetUIText(9, 28));
  EXPECT_EQ(prompter.asked[0].buttons, PromptButtons::YesNoCancel);
  EXPECT_TRUE(host.timerRunning);
  // The recorded start shows that the timer was started again, which the running flag alone would
  // not.
  EXPECT_EQ(host.timerStarts, std::vector<int>{1000});
  EXPECT_EQ(host.openDialogs, 0);
  EXPECT_EQ(g_autoSendMode, 1);

  // Yes: the mode ends and the open goes on.
  folder.Write("x.plt", kSquare);
  // One answer is enough, because no edited job is loaded and the save question does not follow.
  prompter.Script({PromptAnswer::Yes});
  commands.FileOpen();
  EXPECT_FALSE(host.timerRunning);
  // Still the single start from the No round: after Yes the timer stays stopped.
  EXPECT_EQ(host.timerStarts.size(), 1u);
  EXPECT_EQ(g_autoSendMode, 0);
  EXPECT_EQ(host.opened, std::vector<std::string>{folder.File("x.plt")});
  EXPECT_EQ(host.openFilter, kOpenFileFilter);
  g_autoSendMode = 0;
}

TEST_F(FileCommandsTest, SavePrintedFileWritesTheJobWithItsPagesAndCancelWritesNothing) {
  // Three pages of 1000 units.
  UsePageWidth(1000);
  // The job is 2900 units wide on pages of 1000, which makes two full pages and one of 900.
  Load("wide.plt", "IN;SP1;PU0,0;PD2900,0,2900,300,0,300,0,0;PU;\n");
  ASSERT_EQ(g_pageCount, 3);
  // A value that the three-page job would not produce, so the check after the save shows that the
  // command leaves the global as it found it.
  g_pagesToSend = 7;

  host.saveAnswer.reset();
  EXPECT_FALSE(commands.SavePrintedFile());
  ASSERT_EQ(host.saveAsked.size(), 1u);
  EXPECT_EQ(host.saveAsked[0], "Save Printed File|PLT Files(*.plt)||wide.plt");
  EXPECT_FALSE(std::filesystem::exists(folder.File("out")));

  // The target folder has to exist beforehand, while the "Pieces" folder inside it is made by the
  // command.
  std::filesystem::create_directory(folder.File("out"));
  host.saveAnswer = folder.File("out/printed.plt");
  EXPECT_TRUE(commands.SavePrintedFile());
  EXPECT_TRUE(std::filesystem::exists(folder.File("out/printed.plt")));
  // The page files are numbered from 0, so three pages give printed_0 to printed_2 and no
  // printed_3.
  for (int page = 0; page < 3; ++page)
    EXPECT_TRUE(std::filesystem::exists(folder.File("out/Pieces/printed_" + std::to_string(page) + ".plt"))) << page;
  EXPECT_FALSE(std::filesystem::exists(folder.File("out/Pieces/printed_3.plt")));
  EXPECT_EQ(g_pagesToSend, 7);
  // The job in the file is the one Print sends: three pages, each ending in "PG;".
  const std::string job = folder.Read("out/printed.plt");
  std::size_t pages = 0;
  for (std::size_t at = job.find("PG;"); at != std::string::npos; at = job.find("PG;", at + 1)) ++pages;
  EXPECT_EQ(pages, 3u);
  EXPECT_EQ(folder.Read("wide.plt"), "IN;SP1;PU0,0;PD2900,0,2900,300,0,300,0,0;PU;\n");

  // Not while a job is being sent.
  g_printState = kPrintFilePrinting;
  host.saveAsked.clear();
  EXPECT_FALSE(commands.SavePrintedFile());
  EXPECT_TRUE(host.saveAsked.empty());
}

// A width of 995 units on pages of 10 gives 99.5, rounded up to 100 pages. The job loads normally;
// the refusal comes with the save, which shows a message and leaves no file.
TEST_F(FileCommandsTest, SavePrintedFileRefusesAHundredPages) {
  UsePageWidth(10);
  Load("long.plt", "IN;SP1;PU0,0;PD995,0,995,5,0,5,0,0;PU;\n");
  ASSERT_EQ(g_pageCount, 100);
  host.saveAnswer = folder.File("many.plt");
  EXPECT_FALSE(commands.SavePrintedFile());
  EXPECT_FALSE(std::filesystem::exists(folder.File("many.plt")));
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.back(), std::make_pair(5, 1));
}

}  // namespace
