// The window-free start logic: the command-line scan and switches, the desktop registration,
// the recent-file list, the view's fit and zoom, the menu tables and the file-dialog filters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/AppStart.h"
#include "app/FileFilters.h"
#include "app/MenuTables.h"
#include "app/RecentFiles.h"
#include "app/Registration.h"
#include "app/ViewMapping.h"
#include "platform/FileReplace.h"
#include "settings/AppGlobals.h"
#include "tests/support/MarkerGenerator.h"
#include "tests/support/TempFolder.h"

namespace {
// Stands in for the desktop registration: it only counts calls and answers with ok, so the
// switches can be tested without writing desktop files.
struct FakeRegistrar : Registrar {
  bool Register() override {
    ++registers;
    return ok;
  }
  bool Unregister() override {
    ++unregisters;
    return ok;
  }
  int registers = 0, unregisters = 0;
  // The result of both operations. With false the two failing cases expect exit code 1 instead of
  // 0.
  bool ok = true;
};
}  // namespace

// Every case runs with a new registrar, so its counters start at 0 and show exactly which
// operation that command line caused. The mixed-case spellings show that case does not matter, and
// both "-" and "/" introduce a switch.
TEST(StartArgs, SwitchesEndWithoutAWindowAndEverythingElseIsAFile) {
  struct Case {
    std::vector<std::string> args;
    bool registrarOk;
    int registers, unregisters, exitCode;  // exitCode -1: the window opens
    std::string file;
  };
  const Case cases[] = {
      {{"/regserver"}, true, 1, 0, 0, ""},
      {{"-UNREGSERVER"}, true, 0, 1, 0, ""},
      {{"/tmp/a.plt"}, true, 0, 0, -1, "/tmp/a.plt"},
      // An embedded or automated start gets its window like any other.
      {{"-Embedding"}, true, 0, 0, -1, ""},
      {{"/Automation", "b.plt"}, true, 0, 0, -1, "b.plt"},
      {{}, true, 0, 0, -1, ""},
      {{"-RegServer"}, false, 1, 0, 1, ""},
      {{"/UnregServer"}, false, 0, 1, 1, ""},
      // The first switch decides; the last file named is the file.
      {{"-regserver", "/unregserver", "x.plt"}, true, 1, 0, 0, "x.plt"},
      {{"a.plt", "-", "c.plt"}, true, 0, 0, -1, "c.plt"},
  };
  for (const Case& c : cases) {
    FakeRegistrar registrar;
    registrar.ok = c.registrarOk;
    // The scan gets no registrar and so can only record what was asked for; the registration
    // itself happens in RunRegistrationSwitch.
    const StartArgs args = ScanCommandLine(c.args);
    EXPECT_EQ(RunRegistrationSwitch(args, registrar), c.exitCode) << ::testing::PrintToString(c.args);
    EXPECT_EQ(registrar.registers, c.registers) << ::testing::PrintToString(c.args);
    EXPECT_EQ(registrar.unregisters, c.unregisters) << ::testing::PrintToString(c.args);
    // A registration switch ends the program before a file would be opened, so the file is
    // compared only when the window opens.
    if (c.exitCode < 0) {
      EXPECT_EQ(args.file, c.file) << ::testing::PrintToString(c.args);
    }
  }
}

TEST(Registration, WrittenOnceNotRewrittenAndRemovedByUnregister) {
  TempFolder home;
  RegistrationPaths paths;
  // The blank in the path is deliberate: without quotes the Exec line below would split it into
  // two arguments.
  paths.program = "/opt/brelun soft/brelunsoft";
  paths.currentDir = "/home/op/cut";
  paths.dataHome = home.File("data");
  paths.configHome = home.File("config");
  paths.iconPng = "PNG";
  paths.runTools = false;
  XdgRegistrar registrar(paths);

  ASSERT_TRUE(registrar.Register());
  // Changes() belongs to the latest Register() and is no running total: it is 4 here and 0 after
  // the second call.
  EXPECT_EQ(registrar.Changes(), 4);  // desktop entry, MIME package, icon, default application
  std::string entry, mime, apps;
  ASSERT_TRUE(ReadFileBytes(registrar.DesktopFile(), entry));
  // The quotes enclose the program alone. %f is the desktop entry's placeholder for one file and
  // has to stay outside them to be replaced.
  EXPECT_NE(entry.find("Exec=\"/opt/brelun soft/brelunsoft\" %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Path=/home/op/cut\n"), std::string::npos);
  EXPECT_NE(entry.find("MimeType=application/vnd.hp-hpgl;\n"), std::string::npos);
  EXPECT_NE(entry.find("Icon="), std::string::npos);
  EXPECT_EQ(entry.find("Print"), std::string::npos);
  ASSERT_TRUE(ReadFileBytes(registrar.MimePackageFile(), mime));
  for (const char* glob : {"*.plt", "*.hpg", "*.hp2"}) EXPECT_NE(mime.find(glob), std::string::npos) << glob;
  ASSERT_TRUE(ReadFileBytes(registrar.MimeAppsFile(), apps));
  // The whole file is compared, which works because the config folder is new and no other defaults
  // can be in it.
  EXPECT_EQ(apps, "[Default Applications]\napplication/vnd.hp-hpgl=brelunsoft.desktop\n");

  // The next start finds everything as it should be and writes nothing.
  ASSERT_TRUE(registrar.Register());
  EXPECT_EQ(registrar.Changes(), 0);

  ASSERT_TRUE(registrar.Unregister());
  EXPECT_FALSE(std::filesystem::exists(registrar.DesktopFile()));
  EXPECT_FALSE(std::filesystem::exists(registrar.MimePackageFile()));
  EXPECT_FALSE(std::filesystem::exists(registrar.IconFile()));
  // Unregister takes out the program's line but leaves the file itself, since the user's other
  // defaults live there; this read would fail if the file were gone.
  ASSERT_TRUE(ReadFileBytes(registrar.MimeAppsFile(), apps));
  EXPECT_EQ(apps.find("brelunsoft"), std::string::npos);
}

TEST(Registration, ADefaultTheUserChoseStaysAndExecPathsAreQuotedSafely) {
  TempFolder home;
  RegistrationPaths paths;
  paths.program = "/bin/brelunsoft";
  paths.dataHome = home.File("data");
  paths.configHome = home.File("config");
  paths.runTools = false;
  std::filesystem::create_directories(paths.configHome);
  // Another application already owns the type. Register must not take it over, and Unregister must
  // not drop a line that it did not write, so the list has to come back byte for byte.
  const std::string chosen = "[Default Applications]\napplication/vnd.hp-hpgl=other.desktop\n";
  home.Write("config/mimeapps.list", chosen);
  XdgRegistrar registrar(paths);
  ASSERT_TRUE(registrar.Register());
  ASSERT_TRUE(registrar.Unregister());
  std::string apps;
  ASSERT_TRUE(ReadFileBytes(home.File("config/mimeapps.list"), apps));
  EXPECT_EQ(apps, chosen);

  // A default of the system's lists counts too: the user's list gets no line.
  TempFolder other;
  // With a new config folder the user has no list of their own, so the only default that can be
  // found is the one in system.list.
  paths.configHome = other.File("config");
  // The first path is never written, so a missing list must be passed over and the search must go
  // on to the next one.
  paths.otherDefaultLists = {home.File("none.list"), home.File("system.list")};
  home.Write("system.list", "[Default Applications]\napplication/vnd.hp-hpgl=cad.desktop;\n");
  XdgRegistrar second(paths);
  ASSERT_TRUE(second.Register());
  EXPECT_FALSE(std::filesystem::exists(second.MimeAppsFile()));

  // A name with the characters a desktop entry's Exec gives meaning to stays one argument.
  EXPECT_EQ(DesktopExecQuote("/a/$HOME`x`\"q\\"), "\"/a/\\\\$HOME\\\\`x\\\\`\\\\\"q\\\\\\\\\"");
}

TEST(RecentFiles, FiveOpensKeepFourNewestFirstAndTheProfileKeepsThem) {
  TempFolder folder;
  const std::string profile = folder.File("Brelunsoft V1.0/brelunsoft.ini");
  RecentFileList recent(profile);
  // Each Add goes to the front and the list holds four, so the fifth pushes out "/a.plt", the
  // oldest.
  for (const char* p : {"/a.plt", "/b.plt", "/c.plt", "/d.plt", "/e.plt"}) recent.Add(p);
  EXPECT_EQ(recent.Entries(), (std::vector<std::string>{"/e.plt", "/d.plt", "/c.plt", "/b.plt"}));
  // A path already in the list moves to the front instead of appearing twice, so nothing drops off
  // the end.
  recent.Add("/c.plt");
  EXPECT_EQ(recent.Entries(), (std::vector<std::string>{"/c.plt", "/e.plt", "/d.plt", "/b.plt"}));
  recent.Remove("/e.plt");

  // A second list on the same profile plays the next start. No save is called before it, so Add
  // and Remove must have written the profile themselves.
  RecentFileList again(profile);
  again.Load();
  EXPECT_EQ(again.Entries(), (std::vector<std::string>{"/c.plt", "/d.plt", "/b.plt"}));
  std::string text;
  ASSERT_TRUE(ReadFileBytes(profile, text));
  // The numbers are given anew from File1 at each write, so removing an entry leaves no gap.
  EXPECT_EQ(text, "[Recent File List]\nFile1=/c.plt\nFile2=/d.plt\nFile3=/b.plt\n");
}

TEST(ViewMapping, FitAndZoomLevels) {
  const FitScale fit = FitModel(60000, 48000);
  EXPECT_NEAR(fit.x, 50.5f, 1e-3);
  EXPECT_NEAR(fit.y, 62.1538f, 1e-3);
  // The larger divisor is the one that makes both directions fit: 60000 / 62.15 is about 965 and
  // 48000 / 62.15 about 772. Dividing by 50.5 would make the height too big.
  EXPECT_FLOAT_EQ(fit.Larger(), fit.y);
  // Nothing to fit: 1, so the copy divided by it stays finite.
  EXPECT_FLOAT_EQ(FitModel(0, 0).Larger(), 1.0f);
  // A negative extent counts as empty, just like zero.
  EXPECT_FLOAT_EQ(FitModel(-5, 0).Larger(), 1.0f);

  // Levels run from 1 to 30, and 0 and 31 are clamped to the ends. The samples fit a doubling per
  // level up to 6 and a step of 1 per level above it, so level 30 gives 30 - 5 = 25.
  struct Level {
    int level;
    float factor;
  };
  for (Level l : {Level{1, 1.0f / 32}, Level{5, 0.5f}, Level{6, 1.0f}, Level{7, 2.0f}, Level{30, 25.0f},
                  Level{0, 1.0f / 32}, Level{31, 25.0f}}) {
    EXPECT_FLOAT_EQ(ZoomFactor(l.level), l.factor) << l.level;
    // Zooming in makes the divisor smaller: level 7 has factor 2, so 62.15 becomes about 31.08
    // model units per pixel.
    EXPECT_NEAR(MapView(60000, 48000, l.level).divisor, fit.y / l.factor, 1e-3) << l.level;
  }

  // The content is the drawing with its margins, at least the viewport.
  const ViewMapping m = MapView(60000, 48000, 6);
  const ScrollSize small = ContentSize(m, 60000, 48000, 1600, 900);
  // At level 6 the drawing takes about 965 x 772 pixels, which with its margins is still less than
  // the viewport, so the viewport's size wins.
  EXPECT_EQ(small.width, 1600);
  EXPECT_EQ(small.height, 900);
  const ScrollSize zoomed = ContentSize(MapView(60000, 48000, 7), 60000, 48000, 800, 600);
  // 60000 / 31.077 is 1930.7 and 48000 / 31.077 is 1544.6, rounded to 1931 and 1545. The margin is
  // added on both sides and is not scaled by the zoom.
  EXPECT_EQ(zoomed.width, 1931 + 2 * kViewMargin);
  EXPECT_EQ(zoomed.height, 1545 + 2 * kViewMargin);
  EXPECT_NEAR(m.ToModelX(m.ToDeviceX(12345)), 12345, 1e-2);
}

TEST(MenuTables, ContextMenusLanguagesAndTheChineseOnlyColour) {
  EXPECT_EQ(contextMenuId(0, true), 236);
  EXPECT_EQ(contextMenuId(1, true), 235);
  EXPECT_EQ(contextMenuId(0, false), 238);
  EXPECT_EQ(contextMenuId(1, false), 237);
  // Only 0 and 1 have menus; any other first argument gives 0 instead of a neighbouring id.
  EXPECT_EQ(contextMenuId(2, false), 0);
  EXPECT_EQ(contextMenuId(-1, true), 0);

  EXPECT_TRUE(InMainMenu(cmd::kSelectedColor, 1));
  EXPECT_FALSE(InMainMenu(cmd::kSelectedColor, 0));
  EXPECT_TRUE(InMainMenu(cmd::kTrajectoryEnglish, 0));
  EXPECT_FALSE(InMainMenu(cmd::kTrajectoryEnglish, 1));
  EXPECT_TRUE(InMainMenu(cmd::kTrajectoryChinese, 1));
  // Every other command of one menu is in the other.
  for (int id : AllCommandIds()) {
    if (id == cmd::kSelectedColor || id == cmd::kTrajectoryEnglish || id == cmd::kTrajectoryChinese) continue;
    // Only equality is asked for, so a command that is in neither main menu passes as well.
    EXPECT_EQ(InMainMenu(id, 0), InMainMenu(id, 1)) << id;
  }
  EXPECT_EQ(CommandText(cmd::kSetPara, 0), "Set Para");
  EXPECT_EQ(CommandText(cmd::kSetPara, 1), "参数设置");
  EXPECT_EQ(CommandText(cmd::kTrayExit, 0), "Exit");
  EXPECT_EQ(CommandText(cmd::kBarCut, 1), "切割");
  EXPECT_EQ(CommandShortcut(cmd::kZoomOut), "Ctrl+L");
}

// The input is a list of name|patterns pairs closed by "||". Each glob keeps its written spelling
// first and gets the other case after it, so "*.HP2" gives "*.HP2 *.hp2". "*.*" becomes "*",
// because otherwise a file name without a dot would not match.
TEST(FileFilters, BarFiltersBecomeQtFiltersWithUpperCaseGlobs) {
  EXPECT_EQ(QtFileFilter("HPGL Files (*.plt;*.hpg;*.HP2)|*.plt; *.hpg;*.HP2|AUTOCAD Files (*.dxf)|*.dxf|"
                         "All Files (*.*)|*.*||"),
            "HPGL Files (*.plt;*.hpg;*.HP2) (*.plt *.PLT *.hpg *.HPG *.HP2 *.hp2);;"
            "AUTOCAD Files (*.dxf) (*.dxf *.DXF);;All Files (*.*) (*)");
  EXPECT_EQ(QtFileFilter(""), "");
}

TEST(SampleMarker, TheShippedSampleIsTheGeneratorsKnifeOutlineMarker) {
  std::string shipped;
  ASSERT_TRUE(ReadFileBytes(std::string(BRELUN_SOURCE_DIR) + "/samples/marker.plt", shipped));
  // Compared with == inside EXPECT_TRUE so that a difference does not print two whole plot files.
  EXPECT_TRUE(shipped == GenerateMarkerHpgl(SampleMarkerOptions()))
      << "regenerate with: sample-marker samples/marker.plt";
  // Checks that pen 3 is really selected, which the comparison alone would not show if the
  // generator's options changed.
  EXPECT_NE(shipped.find("SP3;PU"), std::string::npos);
}
