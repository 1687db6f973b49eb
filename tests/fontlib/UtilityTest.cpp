// The path, file and system utilities, with HOME, XDG_STATE_HOME and XDG_RUNTIME_DIR in
// temporary folders. Nothing here ends a session: this binary puts a recording runner in place
// before any test runs, and the tests that call EixtWin check that it is still there.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fontlib/SystemSeams.h"
#include "fontlib/Tesmar.h"
#include "fontlib/TesmarKeys.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using namespace tesmar;

namespace {

std::vector<std::vector<std::string>> g_ran;
int g_runnerResult = 0;
int Record(const std::vector<std::string>& argv) {
  g_ran.push_back(argv);
  return g_runnerResult;
}
const bool g_runnerSet = (SetCommandRunner(&Record), true);

std::string g_boot = "boot-A";
std::string Boot() { return g_boot; }

std::vector<std::string> g_drives;
std::vector<std::string> Drives() { return g_drives; }

// Everything under a folder: path, kind, mode and size.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> all;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    struct stat st{};
    ::lstat(it->path().c_str(), &st);
    all[it->path().string()] = std::to_string(st.st_mode) + "/" + std::to_string(st.st_size);
  }
  return all;
}

class Utilities : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
      const char* v = std::getenv(name);
      saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    fs::create_directories(home.path() + "/user");
    ::setenv("HOME", (home.path() + "/user").c_str(), 1);
    ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    SetBootIdSource(&Boot);
    SetDriveLister(&Drives);
    g_ran.clear();
    g_runnerResult = 0;
  }
  void TearDown() override {
    for (const auto& [name, v] : saved_) {
      if (v) ::setenv(name.c_str(), v->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    SetBootIdSource(nullptr);
    SetDriveLister(nullptr);
  }

  TempFolder home, state, runtime, work;

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(Utilities, EveryExportRefusesAWrongKeyAndTouchesNothing) {
  ASSERT_TRUE(g_runnerSet);
  ASSERT_EQ(GetCommandRunner(), &Record);
  work.Write("file.txt", "x");
  fs::create_directories(work.File("sub/deeper"));
  ::chmod(work.File("file.txt").c_str(), 0444);
  const std::string f = work.File("file.txt"), sub = work.File("sub"), made = work.File("new/dir");
  const std::string self = fs::read_symlink("/proc/self/exe").filename().string();

  using Refuses = std::function<bool(const char* key)>;
  struct Export {
    const char* name;
    const char* key;  // its own
    Refuses refuses;
  };
  const std::vector<Export> exports = {
      {"GetExecFilePath", kTesmarPathKey, [](const char* k) { return GetExecFilePath(k) == nullptr; }},
      {"GetExecPath", kTesmarPathKey, [](const char* k) { return GetExecPath(k) == nullptr; }},
      {"GetExePthNm", kTesmarPathKey, [](const char* k) { return GetExePthNm(k) == nullptr; }},
      {"GetExePath", kTesmarPathKey, [](const char* k) { return GetExePath(k) == nullptr; }},
      {"GetCDSerNum", kTesmarPathKey, [](const char* k) { return GetCDSerNum(k) == nullptr; }},
      {"IsDirExist", kTesmarPathKey, [&](const char* k) { return !IsDirExist(sub.c_str(), k); }},
      {"IsFileExist", kTesmarPathKey, [&](const char* k) { return !IsFileExist(f.c_str(), k); }},
      {"CreateDirEx", kTesmarPathKey, [&](const char* k) { return !CreateDirEx(made.c_str(), k); }},
      {"RemoveDirEx", kTesmarPathKey, [&](const char* k) { return !RemoveDirEx(sub.c_str(), k); }},
      {"RemoveMyFile", kTesmarPathKey, [&](const char* k) { return !RemoveMyFile(f.c_str(), k); }},
      {"SetFileStatus", kTesmarPathKey, [&](const char* k) { return !SetFileStatus(f.c_str(), k, 0); }},
      {"IsWin98", kTesmarPathKey, [](const char* k) { return !IsWin98(k); }},
      {"IsWinNT", kTesmarPathKey, [](const char* k) { return !IsWinNT(k); }},
      {"EixtWin", kExitKey, [](const char* k) { return EixtWin(2, k) == kRefusedKey; }},
      {"DelSpeFile_AfReboot", kRebootKey, [&](const char* k) { return DelSpeFile_AfReboot(f.c_str(), k), true; }},
      {"_rud_Check_InstaceName", kModuleNameKey,
       [&](const char* k) { return !_rud_Check_InstaceName(self.c_str(), nullptr, k); }},
      {"SingleProcess", kTesmarPathKey, [](const char* k) { return !SingleProcess(k); }},
  };
  ASSERT_EQ(exports.size(), 17u);
  const auto before = Snapshot(work.path());
  // Every other export's key, one byte short, one byte long, empty and none.
  const std::string path = kTesmarPathKey, shorter = path.substr(0, 8), longer = path + "!";
  for (const char* wrong : {kTesmarPathKey, kModuleNameKey, kExitKey, kRebootKey, kMailboxKey, shorter.c_str(),
                            longer.c_str(), "", (const char*)nullptr})
    for (const Export& e : exports) {
      if (wrong && std::strcmp(wrong, e.key) == 0) continue;
      EXPECT_TRUE(e.refuses(wrong)) << e.name << " with " << (wrong ? wrong : "null");
    }
  EXPECT_EQ(Snapshot(work.path()), before);
  EXPECT_TRUE(g_ran.empty());
  EXPECT_TRUE(fs::is_empty(state.path()));
  EXPECT_TRUE(fs::is_empty(runtime.path()));
}

TEST_F(Utilities, ProgramPathsAndModuleNames) {
  const std::string exe = fs::canonical("/proc/self/exe").string();
  EXPECT_EQ(std::string(GetExecFilePath(kTesmarPathKey)), exe);
  EXPECT_EQ(std::string(GetExePthNm(kTesmarPathKey)), exe);
  EXPECT_EQ(std::string(GetExecPath(kTesmarPathKey)), fs::path(exe).parent_path().string());
  EXPECT_FALSE(IsWin98(kTesmarPathKey));
  EXPECT_FALSE(IsWinNT(kTesmarPathKey));

  const std::string name = fs::path(exe).filename().string();
  EXPECT_TRUE(_rud_Check_InstaceName(name.c_str(), nullptr, kModuleNameKey));
  std::string upper = name;
  upper[0] = char(std::toupper(upper[0]));
  EXPECT_FALSE(_rud_Check_InstaceName(upper.c_str(), nullptr, kModuleNameKey));
  void* libc = ::dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(libc, nullptr);
  EXPECT_TRUE(_rud_Check_InstaceName("libc.so.6", libc, kModuleNameKey));
  EXPECT_FALSE(_rud_Check_InstaceName(name.c_str(), libc, kModuleNameKey));
  ::dlclose(libc);
}

TEST_F(Utilities, FoldersFilesAndWildcards) {
  const std::string nested = work.File("a/b/c");
  EXPECT_TRUE(CreateDirEx((nested + "/").c_str(), kTesmarPathKey));
  EXPECT_FALSE(CreateDirEx(nested.c_str(), kTesmarPathKey));  // it is there already
  EXPECT_TRUE(IsDirExist(nested.c_str(), kTesmarPathKey));
  EXPECT_TRUE(IsDirExist((nested + "/").c_str(), kTesmarPathKey));
  EXPECT_FALSE(IsDirExist(work.File("a/none").c_str(), kTesmarPathKey));

  // The first match in name order decides: "a1.txt" is a folder.
  fs::create_directories(work.File("w/a1.txt"));
  work.Write("w/b.txt", "b");
  EXPECT_FALSE(IsFileExist(work.File("w/*.txt").c_str(), kTesmarPathKey));
  EXPECT_TRUE(IsFileExist(work.File("w/b?txt").c_str(), kTesmarPathKey));
  EXPECT_TRUE(IsFileExist(work.File("w/b.txt").c_str(), kTesmarPathKey));
  EXPECT_FALSE(IsFileExist(work.File("w/c*").c_str(), kTesmarPathKey));
  EXPECT_FALSE(IsFileExist(work.File("w/[b].txt").c_str(), kTesmarPathKey));  // no brackets

  // Read-only takes every write bit; clearing it gives the owner's back.
  const std::string b = work.File("w/b.txt");
  ::chmod(b.c_str(), 0666);
  EXPECT_TRUE(SetFileStatus(work.File("w/*").c_str(), kTesmarPathKey, 1 | 0x20));
  EXPECT_EQ(fs::status(b).permissions() & fs::perms::all, fs::perms(0444));
  EXPECT_TRUE(SetFileStatus(b.c_str(), kTesmarPathKey, 0));
  EXPECT_EQ(fs::status(b).permissions() & fs::perms::all, fs::perms(0644));
  EXPECT_FALSE(SetFileStatus(work.File("w/a1.txt").c_str(), kTesmarPathKey, 1));  // a folder
  ::chmod(b.c_str(), 0444);
  EXPECT_TRUE(RemoveMyFile(b.c_str(), kTesmarPathKey));
  EXPECT_FALSE(fs::exists(b));
  EXPECT_FALSE(RemoveMyFile(b.c_str(), kTesmarPathKey));
}

TEST_F(Utilities, RemoveDirExKeepsWhatLinksPointAtAndRefusesProtectedFolders) {
  TempFolder outside;
  outside.Write("keep.txt", "keep");
  fs::create_directories(outside.File("keepdir"));
  outside.Write("keepdir/inner.txt", "inner");
  const std::string doomed = work.File("doomed");
  fs::create_directories(doomed + "/sub/deeper");
  work.Write("doomed/sub/deeper/f.txt", "f");
  work.Write("doomed/ro.txt", "r");
  ::chmod((doomed + "/ro.txt").c_str(), 0444);
  fs::create_symlink(outside.File("keep.txt"), doomed + "/file-link");
  fs::create_directory_symlink(outside.File("keepdir"), doomed + "/sub/dir-link");
  EXPECT_TRUE(RemoveDirEx(doomed.c_str(), kTesmarPathKey));
  EXPECT_FALSE(fs::exists(doomed));
  EXPECT_EQ(outside.Read("keep.txt"), "keep");
  EXPECT_EQ(outside.Read("keepdir/inner.txt"), "inner");

  // A link to a folder is refused as a whole.
  fs::create_directory_symlink(outside.path(), work.File("link"));
  EXPECT_FALSE(RemoveDirEx(work.File("link").c_str(), kTesmarPathKey));
  EXPECT_TRUE(fs::exists(outside.File("keep.txt")));
  // A dot name stays, and with it the folder.
  fs::create_directories(work.File("dotted"));
  work.Write("dotted/.hidden", "h");
  work.Write("dotted/plain", "p");
  EXPECT_FALSE(RemoveDirEx(work.File("dotted").c_str(), kTesmarPathKey));
  EXPECT_TRUE(fs::exists(work.File("dotted/.hidden")));

  fs::create_directories(home.path() + "/user/documents");
  const std::string userHome = home.path() + "/user";
  for (const std::string& p : {std::string("/"), std::string("/usr"), std::string("/usr/"),
                               std::string("/tmp"), std::string("/a"), userHome, userHome + "/",
                               home.path()})
    EXPECT_FALSE(RemoveDirEx(p.c_str(), kTesmarPathKey)) << p;
  EXPECT_TRUE(fs::exists(userHome + "/documents"));
}

TEST_F(Utilities, EixtWinAsksTheSystemThroughTheRunner) {
  ASSERT_EQ(GetCommandRunner(), &Record);
  const std::vector<std::pair<int, std::vector<std::string>>> modes = {
      {4, {"loginctl", "--no-ask-password", "terminate-session", ""}},
      {5, {"systemctl", "--no-ask-password", "halt"}},
      {6, {"systemctl", "--no-ask-password", "reboot"}},
      {12, {"systemctl", "--no-ask-password", "poweroff"}},
  };
  for (std::uint32_t mode = 0; mode < 4; ++mode) {
    g_ran.clear();
    EXPECT_EQ(EixtWin(mode, kExitKey), modes[mode].first);
    ASSERT_EQ(g_ran.size(), 1u);
    EXPECT_EQ(g_ran[0], modes[mode].second);
  }
  g_ran.clear();
  EXPECT_EQ(EixtWin(7, kExitKey), -1);
  EXPECT_TRUE(g_ran.empty());
  g_runnerResult = 1;  // refused, or no such program
  EXPECT_EQ(EixtWin(2, kExitKey), -1);
  EXPECT_EQ(g_ran.size(), 1u);
}

TEST_F(Utilities, SingleProcessHoldsItsLockUntilTheHolderDies) {
  int ready[2], hold[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const char got = SingleProcess(kTesmarPathKey) ? '1' : '0';
    (void)!::write(ready[1], &got, 1);
    char c;
    (void)!::read(hold[0], &c, 1);  // until killed
    ::_exit(0);
  }
  char got = 0;
  ASSERT_EQ(::read(ready[0], &got, 1), 1);
  EXPECT_EQ(got, '1');
  EXPECT_FALSE(SingleProcess(kTesmarPathKey));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(SingleProcess(kTesmarPathKey));
  EXPECT_TRUE(SingleProcess(kTesmarPathKey));  // still ours
  for (const auto& e : fs::directory_iterator(runtime.path()))
    EXPECT_EQ(e.status().permissions() & fs::perms::all, fs::perms(0600));
  EXPECT_FALSE(fs::is_empty(runtime.path()));
  for (int fd : {ready[0], ready[1], hold[0], hold[1]}) ::close(fd);
}

TEST_F(Utilities, CdSerialNumbersFromSixteenthSectors) {
  // Sector 16: type 1, "CD001", then zeros, and 0xFF in the last four bytes to wrap each lane.
  std::string image(17 * 2048, '\0');
  std::string sector = std::string("\x01" "CD001", 6);
  sector.resize(2048, '\0');
  for (int i = 2044; i < 2048; ++i) sector[std::size_t(i)] = char(0xFF);
  image.replace(16 * 2048, 2048, sector);
  work.Write("sr0", image);
  std::string other = image;
  other[16 * 2048 + 7] = char(0x10);  // lane 3 of the second drive: 0x2F + 0x10
  work.Write("sr1", other);
  work.Write("sr2", std::string(4096, '\0'));  // no medium to read
  g_drives = {work.File("sr0"), work.File("sr2"), work.File("missing"), work.File("sr1")};
  std::uint32_t* numbers = GetCDSerNum(kTesmarPathKey);
  ASSERT_NE(numbers, nullptr);
  // Lane 0: 1 + '0' + 0xFF, lane 1: 'C' + '1' + 0xFF, lane 2: 'D' + 0xFF, lane 3: '0' + 0xFF.
  EXPECT_EQ(numbers[0], 0x3073432Fu);
  EXPECT_EQ(numbers[1], 0x3073433Fu);
  EXPECT_EQ(numbers[2], 0u);
  std::free(numbers);
  g_drives.clear();
  numbers = GetCDSerNum(kTesmarPathKey);
  ASSERT_NE(numbers, nullptr);
  EXPECT_EQ(numbers[0], 0u);
  std::free(numbers);
}

TEST_F(Utilities, FilesListedForTheNextBootGoThenAndOnlyThen) {
  TempFolder outside;
  outside.Write("target.txt", "t");
  work.Write("old.log", "o");
  fs::create_symlink(outside.File("target.txt"), work.File("link"));
  fs::create_directories(work.File("folder"));
  fs::create_directory_symlink(outside.path(), work.File("via"));
  for (const char* name : {"old.log", "link", "folder", "via/target.txt"})
    DelSpeFile_AfReboot(work.File(name).c_str(), kRebootKey);
  ASSERT_TRUE(fs::exists(RebootListPath()));
  EXPECT_EQ(RebootListPath(), state.path() + "/tesmar/delete-at-boot");

  RunRebootDeletions();  // the same boot: nothing goes
  EXPECT_TRUE(fs::exists(work.File("old.log")));
  EXPECT_TRUE(fs::is_symlink(work.File("link")));

  g_boot = "boot-B";
  RunRebootDeletions();
  EXPECT_FALSE(fs::exists(work.File("old.log")));
  EXPECT_FALSE(fs::is_symlink(work.File("link")));
  EXPECT_TRUE(fs::exists(outside.File("target.txt")));  // neither through the link nor the folder
  EXPECT_TRUE(fs::is_directory(work.File("folder")));
  std::ifstream list(RebootListPath());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(list), {}), "");
  g_boot = "boot-A";
}

}  // namespace
